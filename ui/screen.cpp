// SPDX-License-Identifier: GPL-2.0-or-later
// Cells, cursor, colours, frames and rectangle copies on the text screen.
//
// The text screen memory is plain memory here: nothing shows interference
// while it is written, so there is no waiting for the display's retrace and
// no blanking of the display during bulk copies.  Whether the screen is
// monochrome still matters, for the attributes.
#include <algorithm>

#include "ui/text_ui.h"

namespace tw {

using platform::Cell;
using platform::TEXT_COLS;
using platform::TEXT_ROWS;

namespace {

constexpr int MONOCHROME_MODE = 7;

bool is_plain_copy_mode(int mode) { return mode == MONOCHROME_MODE || mode == 0 || mode == 2; }

}  // namespace

TextUi::TextUi(platform::Platform& platform, CurrentSettings& settings)
    : platform_(platform), settings_(settings), plain_copy_(is_plain_copy_mode(platform.video_mode())) {}

// ---- Cursor and cells ------------------------------------------------------

void TextUi::set_cursor(int row, int col) {
  screen().cursor_row = row;
  screen().cursor_col = col;
}

void TextUi::get_cursor_pos(int& row, int& col) const {
  row = screen().cursor_row;
  col = screen().cursor_col;
}

std::uint16_t TextUi::save_cursor_pos() {
  saved_pos_ = static_cast<std::uint16_t>(((screen().cursor_row & 0xFF) << 8) | (screen().cursor_col & 0xFF));
  return saved_pos_;
}

void TextUi::restore_cursor_pos(std::uint16_t pos) {
  const std::uint16_t p = pos != 0 ? pos : saved_pos_;
  set_cursor(p >> 8, p & 0xFF);
}

void TextUi::hide_cursor() { set_cursor_shape(0x20, screen().cursor_shape.end); }

void TextUi::normal_cursor() {
  if (get_video_mode() == MONOCHROME_MODE)
    set_cursor_shape(12, 13);
  else
    set_cursor_shape(6, 7);
}

void TextUi::set_cursor_shape(int start, int end) {
  screen().cursor_shape = {static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end)};
}

int TextUi::get_video_mode() const { return platform_.video_mode(); }

void TextUi::write_cell(std::uint8_t ch, std::uint8_t attr) {
  const int row = screen().cursor_row, col = screen().cursor_col;
  if (platform::TextScreen::inside(row, col)) screen().at(row, col) = Cell{ch, attr};
}

void TextUi::write_cell_advance(std::uint8_t ch, std::uint8_t attr) {
  write_cell(ch, attr);
  ++screen().cursor_col;
}

void TextUi::write_cell_repeat(std::uint8_t ch, std::uint8_t attr, int count) {
  const int row = screen().cursor_row, col = screen().cursor_col;
  if (!platform::TextScreen::inside(row, col)) return;
  // Like the display BIOS, a run longer than the row continues on the next one.
  const int start = row * TEXT_COLS + col;
  const int end = std::min(start + std::max(count, 0), TEXT_ROWS * TEXT_COLS);
  for (int i = start; i < end; ++i) screen().cells[static_cast<std::size_t>(i)] = Cell{ch, attr};
}

void TextUi::write_text(std::string_view text, std::uint8_t attr) {
  for (const char c : text) write_cell_advance(static_cast<std::uint8_t>(c), attr);
}

void TextUi::write_text_at(int row, int col, std::string_view text) {
  set_cursor(row, col);
  write_text(text, text_attr_current_);
}

void TextUi::clear_screen(std::uint8_t attr) {
  bios_scroll(0, 0, TEXT_ROWS - 1, TEXT_COLS - 1, 0, 0, attr);
  set_cursor(0, 0);
}

void TextUi::bios_scroll(int top, int left, int bottom, int right, int direction, int lines, std::uint8_t attr) {
  top = std::max(top, 0), left = std::max(left, 0);
  bottom = std::min(bottom, TEXT_ROWS - 1), right = std::min(right, TEXT_COLS - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  const Cell blank{' ', attr};
  auto& s = screen();
  for (int i = 0; i < height; ++i) {
    // Up: row top + i takes the row `lines` below it; down: bottom - i takes the row above.
    const int row = direction == 0 ? top + i : bottom - i;
    const int from = direction == 0 ? row + lines : row - lines;
    const bool vacated = direction == 0 ? from > bottom : from < top;
    for (int col = left; col <= right; ++col) s.at(row, col) = vacated ? blank : s.at(from, col);
  }
}

// ---- Colours -----------------------------------------------------------------

int TextUi::set_text_attr(int attr) {
  if (attr == -1) return text_attr_current_;
  text_attr_current_ = frame_attr_current_ = mono_attr(static_cast<std::uint8_t>(attr));
  return text_attr_current_;
}

std::uint8_t TextUi::mono_attr(std::uint8_t attr) const { return plain_copy_ ? monochrome_attr(attr) : attr; }

// ---- Frames and lines ----------------------------------------------------------

void TextUi::draw_box(int top, int left, int bottom, int right, int frame_style) {
  const FrameChars f = frame_chars(frame_style);
  const std::uint8_t attr = frame_attr_current_;
  set_cursor(top, left);
  write_cell_advance(f.top_left, attr);
  for (int col = left + 1; col < right; ++col) write_cell_advance(f.horizontal, attr);
  write_cell_advance(f.top_right, attr);
  for (int row = top + 1; row < bottom; ++row) {
    set_cursor(row, left);
    write_cell(f.vertical, attr);
    set_cursor(row, right);
    write_cell(f.vertical, attr);
  }
  set_cursor(bottom, left);
  write_cell_advance(f.bottom_left, attr);
  for (int col = left + 1; col < right; ++col) write_cell_advance(f.horizontal, attr);
  write_cell(f.bottom_right, attr);  // the cursor stays: no scrolling at the screen's last cell
}

void TextUi::draw_hline(int row, int left, int right, int frame_style) {
  const LineChars l = hline_chars(frame_style);
  set_cursor(row, left);
  write_cell_advance(l.start, frame_attr_current_);
  for (int col = left + 1; col < right; ++col) write_cell_advance(l.line, frame_attr_current_);
  write_cell(l.end, frame_attr_current_);
}

void TextUi::draw_vline(int col, int top, int bottom, int frame_style) {
  const LineChars l = vline_chars(frame_style);
  set_cursor(top, col);
  write_cell(l.start, frame_attr_current_);
  for (int row = top + 1; row < bottom; ++row) {
    set_cursor(row, col);
    write_cell(l.line, frame_attr_current_);
  }
  set_cursor(bottom, col);
  write_cell(l.end, frame_attr_current_);
}

// ---- Screen memory ------------------------------------------------------------------

void TextUi::save_rect(int top, int left, int bottom, int right, std::span<Cell> buffer) const {
  const int width = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const auto i = static_cast<std::size_t>((row - top) * width + (col - left));
      if (platform::TextScreen::inside(row, col) && i < buffer.size()) buffer[i] = screen().at(row, col);
    }
  }
}

void TextUi::restore_rect(int top, int left, int bottom, int right, std::span<const Cell> buffer) {
  const int width = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const auto i = static_cast<std::size_t>((row - top) * width + (col - left));
      if (platform::TextScreen::inside(row, col) && i < buffer.size()) screen().at(row, col) = buffer[i];
    }
  }
}

std::vector<Cell> TextUi::save_rect(int top, int left, int bottom, int right) const {
  if (top > bottom || left > right) return {};
  std::vector<Cell> buffer(static_cast<std::size_t>((bottom - top + 1) * (right - left + 1)), Cell{0, 0});
  save_rect(top, left, bottom, right, buffer);
  return buffer;
}

void TextUi::save_screen() { screen_save_ = save_rect(0, 0, TEXT_ROWS - 1, TEXT_COLS - 1); }

void TextUi::restore_screen() {
  if (screen_save_.empty()) return;
  restore_rect(0, 0, TEXT_ROWS - 1, TEXT_COLS - 1, screen_save_);
  screen_save_.clear();
  screen_save_.shrink_to_fit();
}

void TextUi::beep() { platform_.speaker(true, BEEP_FREQUENCY_HZ); }

}  // namespace tw
