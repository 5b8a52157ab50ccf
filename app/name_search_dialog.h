// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu's search of the gazetteer by a sound-alike name: the prompt
// and the menu of the places found.
#pragma once

#include "app/session.h"

namespace tw {

// The search of the gazetteer by a sound-alike name.
void search_by_name(Session& session);

}  // namespace tw
