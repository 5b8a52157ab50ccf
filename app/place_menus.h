// SPDX-License-Identifier: GPL-2.0-or-later
// The place menus of the main menu's "Pick a location for predictions": the
// county groups and the coastal area, their areas or regions, and their
// towns or tide stations, side by side.
#pragma once

#include "app/session.h"

namespace tw {

// Place selection: the region, area and place menus; redraws the heading itself.
void choose_place(Session& session);

}  // namespace tw
