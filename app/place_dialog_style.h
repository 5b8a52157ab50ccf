// SPDX-License-Identifier: GPL-2.0-or-later
// What the name search and the special places editor share: their colours
// and the one-line entry window they type into.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/text_ui.h"

namespace tw {

// Menus and windows of these dialogs: black on light grey, frames bright
// white on cyan, the bar yellow on red.  The main menu puts its own colours
// back afterwards.
inline constexpr std::uint8_t DIALOG_ITEM_ATTR = 0x70;
inline constexpr std::uint8_t DIALOG_FRAME_ATTR = 0x3F;
inline constexpr std::uint8_t DIALOG_BAR_ATTR = 0x4E;

inline void set_dialog_colours(TextUi& ui) {
  ui.set_menu_colours(DIALOG_ITEM_ATTR, DIALOG_FRAME_ATTR, DIALOG_BAR_ATTR);
  ui.set_window_colours(DIALOG_ITEM_ATTR, DIALOG_FRAME_ATTR);
}

// The entry window: rows 11 to 13, columns 10 to 70, one inside line that
// holds every prompt and field.
inline constexpr int ENTRY_TOP = 11;
inline constexpr int ENTRY_LEFT = 10;
inline constexpr int ENTRY_BOTTOM = 13;
inline constexpr int ENTRY_RIGHT = 70;
inline constexpr int ENTRY_ROW = 0;
inline constexpr int PROMPT_COL = 1;

inline WindowHandle open_entry_window(TextUi& ui) {
  return ui.open_window(ENTRY_TOP, ENTRY_LEFT, ENTRY_BOTTOM, ENTRY_RIGHT, FRAME_DOUBLE_HORIZONTAL);
}

// The template of the 20-character name fields.
inline constexpr std::string_view NAME_FIELD_TEMPLATE = "....................";
inline constexpr int NAME_FIELD_WIDTH = 20;

}  // namespace tw
