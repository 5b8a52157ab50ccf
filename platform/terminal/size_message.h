// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal shows instead of the screen while it is smaller than
// 80 x 25: the need and the terminal's own size, in lines that fit its width.
#pragma once

#include <string>
#include <vector>

namespace tw::platform {

// "Tidewicker needs a terminal of at least 80 x 25 characters." and "This
// one has COLUMNS x ROWS: please make it larger.", each wrapped between
// words to at most `columns` characters a line (a size such as "80 x 25"
// stays on one line; a word longer than a line is cut).
std::vector<std::string> size_message_lines(int columns, int rows);

}  // namespace tw::platform
