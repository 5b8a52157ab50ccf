// SPDX-License-Identifier: GPL-2.0-or-later
// The direction arrows of cascading menus: drawn on a menu's bottom frame,
// under the footer "   More   ", bright where another menu or page exists in
// that direction.
#pragma once

#include "ui/text_ui.h"

namespace tw {

enum class MenuChainPosition { first = 0, middle = 1, last = 2 };

// A left arrow (character 27) at (row, col) and a right arrow (26) at
// (row, col + 7): in attribute 0xEE where the chain goes on in that
// direction, else 0x6F.
void draw_menu_arrows(TextUi& ui, int col, int row, MenuChainPosition position);

}  // namespace tw
