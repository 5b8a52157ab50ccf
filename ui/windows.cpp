// SPDX-License-Identifier: GPL-2.0-or-later
// A stack of overlapping windows.  Each open window keeps the screen cells it
// covers; the basic step of every stack change is the swap, which exchanges
// the window's rectangle on the screen with its saved cells.  To work on a
// lower window, the windows above it are swapped off the screen from the top
// down and swapped back from the bottom up, so that each re-saves what now
// lies beneath it.
#include <algorithm>

#include "ui/text_ui.h"

namespace tw {

using platform::Cell;
using platform::TEXT_COLS;
using platform::TEXT_ROWS;

namespace {

// The cursor row that parks the screen cursor out of sight.
constexpr int PARKED_ROW = 30;

SavedRect save_clipped(const TextUi& ui, int top, int left, int bottom, int right) {
  SavedRect saved{std::max(top, 0), std::max(left, 0), std::min(bottom, TEXT_ROWS - 1), std::min(right, TEXT_COLS - 1),
                  {}};
  saved.cells = ui.save_rect(saved.top, saved.left, saved.bottom, saved.right);
  return saved;
}

}  // namespace

void TextUi::set_window_colours(std::uint8_t text_attr, std::uint8_t frame_attr) {
  text_attr_current_ = mono_attr(text_attr);
  frame_attr_current_ = mono_attr(frame_attr);
}

bool TextUi::window_open(WindowHandle h) const {
  return h >= 0 && h < WINDOW_COUNT && windows_[static_cast<std::size_t>(h)].in_use;
}

int TextUi::window_rows(WindowHandle h) const {
  const WindowRecord& w = window(h);
  return w.bottom - w.top - 2 * w.border;
}

int TextUi::window_cols(WindowHandle h) const {
  const WindowRecord& w = window(h);
  return w.right - w.left - 2 * w.border;
}

void TextUi::swap_window(WindowHandle h) {
  WindowRecord& w = record(h);
  std::vector<Cell> scratch = save_rect(w.top, w.left, w.bottom, w.right);
  restore_rect(w.top, w.left, w.bottom, w.right, w.saved_under);
  w.saved_under = std::move(scratch);
}

std::vector<WindowHandle> TextUi::windows_above(WindowHandle h) const {
  std::vector<WindowHandle> above;
  for (WindowHandle w = top_window_; w != NO_WINDOW && w != h; w = window(w).below) above.push_back(w);
  return above;
}

WindowHandle TextUi::open_window(int top, int left, int bottom, int right, int frame_style) {
  text_attr_current_ = mono_attr(text_attr_current_);
  frame_attr_current_ = mono_attr(frame_attr_current_);
  if (open_count_ + 1 >= WINDOW_COUNT) return NO_WINDOW;
  // A rectangle off the screen would have nothing to save and nowhere to draw.
  if (top < 0 || left < 0 || bottom >= TEXT_ROWS || right >= TEXT_COLS || top > bottom || left > right)
    return NO_WINDOW;
  if (open_count_ < 0)
    for (WindowRecord& w : windows_) w.in_use = false;
  WindowHandle h = 0;
  while (windows_[static_cast<std::size_t>(h)].in_use) ++h;

  WindowRecord& w = record(h);
  w.top = static_cast<std::int16_t>(top);
  w.bottom = static_cast<std::int16_t>(bottom);
  w.left = static_cast<std::int16_t>(left);
  w.right = static_cast<std::int16_t>(right);
  w.cur_row = w.cur_col = w.scroll_top = 0;
  w.frame_style = static_cast<std::int16_t>(frame_style);
  w.text_attr = text_attr_current_;
  w.frame_attr = frame_attr_current_;
  w.below = top_window_;
  w.above = NO_WINDOW;
  w.in_use = true;
  w.border = frame_style != FRAME_NONE ? 1 : 0;
  w.scroll_bottom = static_cast<std::int16_t>(window_rows(h));

  if (top_window_ != NO_WINDOW) record(top_window_).above = h;
  top_window_ = h;
  ++open_count_;

  w.saved_under = save_rect(top, left, bottom, right);
  bios_scroll(top, left, bottom, right, 0, 0, w.text_attr);
  if (w.border) draw_box(top, left, bottom, right, frame_style);
  window_goto(h, 0, 0);
  return h;
}

WindowHandle TextUi::open_shadowed_window(int top, int left, int bottom, int right, int frame_style) {
  const WindowHandle h = open_window(top, left, bottom, right, frame_style);
  if (h != NO_WINDOW) {
    shadowed_[static_cast<std::size_t>(h)] = true;
    cast_shadow(h);
  }
  return h;
}

// The shadow: two columns right of the window from its second row to one row
// below it, and the row below it from its third column on.  The characters
// stay, darkened.  A shadow lies outside its window's rectangle, so it goes
// off the screen and comes back with its window whenever the stack changes.
void TextUi::cast_shadow(WindowHandle h) {
  const WindowRecord& w = window(h);
  const auto index = static_cast<std::size_t>(h);
  shadow_right_[index] = save_clipped(*this, w.top + 1, w.right + 1, w.bottom + 1, w.right + 2);
  shadow_below_[index] = save_clipped(*this, w.bottom + 1, w.left + 2, w.bottom + 1, w.right);
  for (const SavedRect* strip : {&shadow_right_[index], &shadow_below_[index]}) {
    std::vector<Cell> dark = strip->cells;
    for (Cell& c : dark) c.attr = SHADOW_ATTR;
    restore_rect(strip->top, strip->left, strip->bottom, strip->right, dark);
  }
}

void TextUi::lift_shadow(WindowHandle h) {
  const auto index = static_cast<std::size_t>(h);
  for (SavedRect* strip : {&shadow_right_[index], &shadow_below_[index]}) {
    restore_rect(strip->top, strip->left, strip->bottom, strip->right, strip->cells);
    *strip = SavedRect{};
  }
}

// The screen is the background with every window, and then its shadow,
// painted over it from the bottom of the stack up.  Taking windows off from
// the top down, each shadow before its window, and putting them back from
// the bottom up, each window before its shadow, keeps that exact.
void TextUi::lift_windows(const std::vector<WindowHandle>& top_down) {
  for (const WindowHandle w : top_down) {
    if (shadowed_[static_cast<std::size_t>(w)]) lift_shadow(w);
    swap_window(w);
  }
}

void TextUi::set_windows_down(const std::vector<WindowHandle>& top_down) {
  for (auto it = top_down.rbegin(); it != top_down.rend(); ++it) {
    swap_window(*it);
    if (shadowed_[static_cast<std::size_t>(*it)]) cast_shadow(*it);
  }
}

void TextUi::close_shadowed_window(WindowHandle h) { close_window(h); }

int TextUi::raise_window(WindowHandle h) {
  if (open_count_ < 0 || !window_open(h)) return -1;
  if (open_count_ == 0 || h == top_window_) return 1;

  const std::vector<WindowHandle> above = windows_above(h);
  lift_windows(above);
  lift_windows({h});  // the screen now shows what lies beneath h

  WindowRecord& w = record(h);
  record(w.above).below = w.below;
  if (w.below != NO_WINDOW) record(w.below).above = w.above;

  set_windows_down(above);
  set_windows_down({h});

  record(top_window_).above = h;
  w.below = top_window_;
  w.above = NO_WINDOW;
  top_window_ = h;
  window_goto(h, w.cur_row, w.cur_col);
  return 1;
}

int TextUi::close_window(WindowHandle h) {
  if (open_count_ < 0 || !window_open(h)) return -1;

  const std::vector<WindowHandle> above = windows_above(h);
  lift_windows(above);
  WindowRecord& w = record(h);
  const auto index = static_cast<std::size_t>(h);
  if (shadowed_[index]) lift_shadow(h);
  shadowed_[index] = false;
  restore_rect(w.top, w.left, w.bottom, w.right, w.saved_under);

  if (h == top_window_) {
    top_window_ = w.below;
    if (top_window_ != NO_WINDOW) record(top_window_).above = NO_WINDOW;
  } else {
    record(w.above).below = w.below;
    if (w.below != NO_WINDOW) record(w.below).above = w.above;
  }
  --open_count_;
  w.in_use = false;
  w.saved_under = {};

  set_windows_down(above);

  if (top_window_ != NO_WINDOW) {
    const WindowRecord& t = window(top_window_);
    window_goto(top_window_, t.cur_row, t.cur_col);
  } else {
    set_cursor(0, 0);
  }
  return 0;
}

void TextUi::window_goto(WindowHandle h, int row, int col) {
  if (!window_open(h)) return;
  raise_window(h);
  WindowRecord& w = record(h);
  w.cur_row = static_cast<std::int16_t>(std::min(row, window_rows(h)));
  w.cur_col = static_cast<std::int16_t>(std::min(col, window_cols(h)));
  set_cursor(w.top + w.border + w.cur_row, w.left + w.border + w.cur_col);
}

int TextUi::window_print(WindowHandle h, std::string_view text) {
  if (!window_open(h)) return -1;
  WindowRecord& w = record(h);
  const std::uint8_t previous_attr = text_attr_current_;
  text_attr_current_ = w.text_attr;
  window_goto(h, w.cur_row, w.cur_col);

  const auto sync_cursor = [&] { set_cursor(w.top + w.border + w.cur_row, w.left + w.border + w.cur_col); };
  const auto line_feed = [&] {
    w.cur_col = 0;
    if (w.cur_row == w.scroll_bottom)
      window_scroll(h, 0, 1);
    else if (w.cur_row < window_rows(h))
      ++w.cur_row;
  };

  for (const char c : text) {
    switch (c) {
      case '\t':
        if (w.cur_col + 8 <= window_cols(h))
          w.cur_col = static_cast<std::int16_t>(w.cur_col + 8);
        else
          w.cur_col = 0;
        sync_cursor();
        break;
      case '\r':
        w.cur_col = 0;
        sync_cursor();
        break;
      case '\n':
        line_feed();
        sync_cursor();
        break;
      case '\f': window_clear(h); break;
      default:
        write_cell_advance(static_cast<std::uint8_t>(c), w.text_attr);
        if (w.cur_col < window_cols(h)) {
          ++w.cur_col;
        } else {
          line_feed();
          sync_cursor();
        }
        break;
    }
  }
  text_attr_current_ = previous_attr;
  return 0;
}

void TextUi::window_print_at(WindowHandle h, int row, int col, std::string_view text) {
  window_goto(h, row, col);
  window_print(h, text);
}

void TextUi::window_scroll(WindowHandle h, int direction, int lines) {
  if (!window_open(h)) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  bios_scroll(w.top + w.border + w.scroll_top, w.left + w.border, w.top + w.border + w.scroll_bottom,
              w.right - w.border, direction, lines, w.text_attr);
}

void TextUi::window_clear(WindowHandle h) {
  if (!window_open(h)) return;
  window_scroll(h, 0, 0);
  window_goto(h, window(h).scroll_top, 0);
}

void TextUi::frame_text(WindowHandle h, int row, std::string_view text, int align) {
  if (!window_open(h) || window(h).border == 0) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  const int length = static_cast<int>(text.size());
  int col = w.left + (window_cols(h) - length + 3) / 2;
  if (align == 1) col = w.left + 2;
  if (align == 2) col = w.right - length - 2;
  set_cursor(row, col);
  write_text(text, w.frame_attr);
  set_cursor(PARKED_ROW, 0);
}

void TextUi::window_title(WindowHandle h, std::string_view text, int align) {
  if (window_open(h)) frame_text(h, window(h).top, text, align);
}

void TextUi::window_footer(WindowHandle h, std::string_view text, int align) {
  if (window_open(h)) frame_text(h, window(h).bottom, text, align);
}

void TextUi::window_hline(WindowHandle h, int row) {
  if (!window_open(h)) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  const std::uint8_t previous_attr = frame_attr_current_;
  frame_attr_current_ = w.frame_attr;
  draw_hline(w.top + w.border + row, w.left, w.right, w.frame_style);
  frame_attr_current_ = previous_attr;
}

void TextUi::window_vline(WindowHandle h, int col) {
  if (!window_open(h)) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  const std::uint8_t previous_attr = frame_attr_current_;
  frame_attr_current_ = w.frame_attr;
  draw_vline(w.left + w.border + col, w.top, w.bottom, w.frame_style);
  frame_attr_current_ = previous_attr;
}

int TextUi::window_reframe(WindowHandle h, int frame_style) {
  if (!window_open(h) || window(h).border == 0) return -1;
  raise_window(h);
  WindowRecord& w = record(h);
  const std::uint8_t previous_attr = frame_attr_current_;
  frame_attr_current_ = w.frame_attr;
  draw_box(w.top, w.left, w.bottom, w.right, frame_style);
  frame_attr_current_ = previous_attr;
  w.frame_style = static_cast<std::int16_t>(frame_style);
  set_cursor(w.top + w.border + w.cur_row, w.left + w.border + w.cur_col);
  return 1;
}

// ---- Less used operations ------------------------------------------------------------

void TextUi::window_put_char(WindowHandle h, std::uint8_t ch) {
  if (!window_open(h)) return;
  if (ch == platform::key::BACKSPACE) {
    const WindowRecord& w = window(h);
    window_goto(h, w.cur_row, std::max(w.cur_col - 1, 0));
    return;
  }
  const char c = static_cast<char>(ch);
  window_print(h, std::string_view(&c, 1));
}

void TextUi::window_set_scroll_region(WindowHandle h, int first_row, int last_row) {
  if (!window_open(h)) return;
  const int last = window_rows(h);
  first_row = std::clamp(first_row, 0, last);
  last_row = std::clamp(last_row, first_row, last);
  WindowRecord& w = record(h);
  w.scroll_top = static_cast<std::int16_t>(first_row);
  w.scroll_bottom = static_cast<std::int16_t>(last_row);
}

void TextUi::window_insert_line(WindowHandle h) {
  if (!window_open(h)) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  if (w.cur_row < w.scroll_top || w.cur_row > w.scroll_bottom) return;
  bios_scroll(w.top + w.border + w.cur_row, w.left + w.border, w.top + w.border + w.scroll_bottom, w.right - w.border,
              1, 1, w.text_attr);
}

void TextUi::window_delete_line(WindowHandle h) {
  if (!window_open(h)) return;
  raise_window(h);
  const WindowRecord& w = window(h);
  if (w.cur_row < w.scroll_top || w.cur_row > w.scroll_bottom) return;
  bios_scroll(w.top + w.border + w.cur_row, w.left + w.border, w.top + w.border + w.scroll_bottom, w.right - w.border,
              0, 1, w.text_attr);
}

void TextUi::window_set_colours(WindowHandle h, std::uint8_t text_attr, std::uint8_t frame_attr) {
  if (!window_open(h)) return;
  record(h).text_attr = mono_attr(text_attr);
  record(h).frame_attr = mono_attr(frame_attr);
}

void TextUi::window_home(WindowHandle h) { window_goto(h, 0, 0); }

}  // namespace tw
