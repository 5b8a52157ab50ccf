// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/menu_arrows.h"

namespace tw {

namespace {
constexpr std::uint8_t MORE_THAT_WAY = 0xEE;
constexpr std::uint8_t NOTHING_THAT_WAY = 0x6F;
constexpr std::uint8_t LEFT_ARROW = 27;
constexpr std::uint8_t RIGHT_ARROW = 26;
}  // namespace

void draw_menu_arrows(TextUi& ui, int col, int row, MenuChainPosition position) {
  ui.set_cursor(row, col);
  ui.write_cell(LEFT_ARROW, position != MenuChainPosition::first ? MORE_THAT_WAY : NOTHING_THAT_WAY);
  ui.set_cursor(row, col + 7);
  ui.write_cell(RIGHT_ARROW, position != MenuChainPosition::last ? MORE_THAT_WAY : NOTHING_THAT_WAY);
}

}  // namespace tw
