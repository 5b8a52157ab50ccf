// SPDX-License-Identifier: GPL-2.0-or-later
// Text from outside (an argument, a path, a name, a line of a script) as a
// one-line message shows it: nothing in it may end the line or reach the
// user's terminal as a command.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform {

// `text` with every control character (C0, DEL, and C1 whether as a byte or
// encoded in UTF-8) and every byte that is not part of valid UTF-8 shown as
// '?'.  Printable UTF-8 passes unchanged.
std::string shown_in_message(std::string_view text);

}  // namespace tw::platform
