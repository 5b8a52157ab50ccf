// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu's editor of the user's special places: adding one by
// coordinates or by miles from another place, and deleting one.
#pragma once

#include "app/session.h"

namespace tw {

// The editor of the user's special places.
void edit_special_places(Session& session);

}  // namespace tw
