// SPDX-License-Identifier: GPL-2.0-or-later
// Pop-up list menus: a shadowed window with one lettered line per item and a
// highlight bar moved by the arrow keys or the mouse.
#include <algorithm>

#include "ui/text_ui.h"

namespace tw {

namespace {

constexpr int IMMEDIATE_START = 25;  // start values from here on choose an item at once
constexpr int LETTER_COUNT = 25;     // immediate mode tries the letters 'A' + 0 to 'A' + 24

bool is_separator(std::string_view text, int frame_style) {
  return frame_style != FRAME_NONE && !text.empty() && text.front() == '-';
}

bool is_disabled(std::string_view text) { return !text.empty() && text.front() == '#'; }

int upper_case(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

}  // namespace

void TextUi::set_menu_colours(std::uint8_t item_attr, std::uint8_t frame_attr, std::uint8_t bar_attr) {
  menu_item_attr_ = item_attr;
  menu_frame_attr_ = frame_attr;
  menu_bar_attr_ = bar_attr;
}

MenuWindow TextUi::open_menu(int row, int col, std::string_view title, std::span<const std::string_view> items,
                             int frame_style) {
  const int count = static_cast<int>(items.size());
  if (count < 1 || count > MENU_MAX_ITEMS) return NO_MENU;
  MenuWindow id = 0;
  while (id < MENU_SLOTS && menus_[static_cast<std::size_t>(id)].item_count != 0) ++id;
  if (id == MENU_SLOTS) return NO_MENU;

  // The width of an item line: the longest text (as given) + 5, at least 20.
  std::size_t longest = 0;
  for (const std::string_view text : items) longest = std::max(longest, text.size());
  const int width = std::max(static_cast<int>(longest) + 5, MENU_MIN_WIDTH);

  MenuSlot built;
  built.width = width;
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    std::string_view text = items[index];
    const char letter = static_cast<char>('A' + i);
    built.select_key[index] = letter;
    if (is_separator(text, frame_style)) {
      built.select_key[index] = NOT_SELECTABLE;
      built.separator_row[index] = true;
      built.item_text[index] = std::string(text);
      continue;
    }
    if (is_disabled(text)) {
      text.remove_prefix(1);
      built.select_key[index] = NOT_SELECTABLE;
    }
    built.item_text[index] = std::string{' ', letter, '.', ' '} + pad_text(text, width - 4);
  }

  set_window_colours(menu_item_attr_, menu_frame_attr_);
  const bool framed = frame_style != FRAME_NONE;
  const int bottom = framed ? row + count + 1 : row + count - 1;
  const int right = framed ? col + width + 1 : col + width - 1;
  const WindowHandle h = open_shadowed_window(row, col, bottom, right, frame_style);
  if (h == NO_WINDOW) return NO_MENU;
  if (framed && !title.empty()) window_title(h, title, 0);

  MenuSlot& menu = slot(id);
  menu = std::move(built);
  menu.window = h;
  menu.item_count = count;
  menu.current = menu.previous = 0;
  for (int i = 0; i < count; ++i) {
    if (menu.separator_row[static_cast<std::size_t>(i)])
      window_hline(h, i);
    else
      paint_menu_item(id, i, menu_item_attr_);
  }
  return id;
}

void TextUi::paint_menu_item(MenuWindow id, int item, std::uint8_t attr) {
  if (id < 0 || id >= MENU_SLOTS) return;
  const MenuSlot& menu = this->menu(id);
  if (item < 0 || item >= menu.item_count || menu.separator_row[static_cast<std::size_t>(item)]) return;
  raise_window(menu.window);  // a covered menu comes on top before it is painted
  const WindowRecord& w = window(menu.window);
  set_cursor(w.top + w.border + item, w.left + w.border);
  write_text(menu.item_text[static_cast<std::size_t>(item)], attr);
}

// Takes the bar off the item that had it and puts it on `item`, or on the
// first item after (or before) it that can be chosen.
void TextUi::move_bar(MenuSlot& menu, MenuWindow id, int item, bool forward) {
  paint_menu_item(id, menu.previous, menu_item_attr_);
  const int count = menu.item_count;
  for (int tries = 0; tries < count && menu.select_key[static_cast<std::size_t>(item)] == NOT_SELECTABLE; ++tries)
    item = forward ? (item + 1) % count : (item + count - 1) % count;
  menu.current = menu.previous = item;
  if (menu.select_key[static_cast<std::size_t>(item)] != NOT_SELECTABLE) paint_menu_item(id, item, menu_bar_attr_);
}

int TextUi::select_by_letter(const MenuSlot& menu, int ch) const {
  for (int i = 0; i < menu.item_count; ++i) {
    const int key = menu.select_key[static_cast<std::size_t>(i)];
    if (key != NOT_SELECTABLE && key == ch) return i;
  }
  return -1;
}

int TextUi::run_menu(MenuWindow id, int start, bool page_keys) {
  if (id < 0 || id >= MENU_SLOTS || slot(id).item_count == 0) return MENU_ESCAPED;
  MenuSlot& menu = slot(id);
  const bool paged = start < 0;
  const bool immediate = start >= IMMEDIATE_START;
  int n = paged ? -start - 1 : (immediate ? start - IMMEDIATE_START : start);
  const int last = menu.item_count - 1;
  const auto selectable = [&](int item) { return menu.select_key[static_cast<std::size_t>(item)] != NOT_SELECTABLE; };

  hide_cursor();
  move_bar(menu, id, n > last ? 0 : n, true);
  mouse_event_.condition = 0;

  int letters_tried = 0;
  for (;;) {
    const InputKey key = immediate ? InputKey{'A' + n, false} : wait_key(true);
    if (!immediate && key.is_char(platform::key::ESC)) {
      paint_menu_item(id, menu.current, menu_item_attr_);
      menu.current = MENU_ESCAPED;
      break;
    }
    if (key.extended) {
      if (key.code == platform::scan::UP) move_bar(menu, id, menu.current == 0 ? last : menu.current - 1, false);
      if (key.code == platform::scan::DOWN) move_bar(menu, id, menu.current == last ? 0 : menu.current + 1, true);
      if (paged && key.code == platform::scan::RIGHT) return MENU_RIGHT;
      if (paged && key.code == platform::scan::LEFT) return MENU_LEFT;
      if (page_keys && key.code == platform::scan::PGUP) return MENU_PAGE_UP;
      if (page_keys && key.code == platform::scan::PGDN) return MENU_PAGE_DOWN;
      continue;
    }
    if (key.code == platform::key::ENTER) {
      if (selectable(menu.current)) break;
      continue;  // a menu without a single item that can be chosen
    }
    const int item = select_by_letter(menu, upper_case(key.code));
    if (item >= 0) {
      menu.current = item;
      break;
    }
    if (immediate) {
      n = (n + 1) % LETTER_COUNT;
      if (++letters_tried >= LETTER_COUNT) {  // nothing can be chosen
        paint_menu_item(id, menu.current, menu_item_attr_);
        menu.current = MENU_ESCAPED;
        break;
      }
    }
  }
  if (menu.current >= 0) move_bar(menu, id, menu.current, true);
  normal_cursor();
  return menu.current;
}

void TextUi::close_menu(MenuWindow id) {
  if (id < 0 || id >= MENU_SLOTS || slot(id).item_count == 0) return;
  MenuSlot& menu = slot(id);
  close_shadowed_window(menu.window);
  menu = MenuSlot{};
}

void TextUi::limit_mouse_to_menu(int row, int col, std::span<const std::string_view> items) {
  // A leading '#' is not shown, so it does not count.
  std::size_t longest = 0;
  for (const std::string_view text : items) longest = std::max(longest, text.size() - (is_disabled(text) ? 1 : 0));
  const int span = static_cast<int>(longest) + 2;
  const int count = static_cast<int>(items.size());
  mouse_set_x_range((col + 1) * 8, (col + span) * 8);
  mouse_set_y_range((row + 1) * 8, (row + count) * 8);
}

}  // namespace tw
