// SPDX-License-Identifier: GPL-2.0-or-later
// The one-page information about the program, from the main menu.
#pragma once

#include <array>
#include <string_view>

#include "app/session.h"

namespace tw {

// The information text, printed line by line into the window.
extern const std::array<std::string_view, 12> info_text;

// Shows the text in a framed window over the screen until a key or a click.
void show_info_screen(Session& session);

}  // namespace tw
