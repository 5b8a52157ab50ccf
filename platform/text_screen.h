// SPDX-License-Identifier: GPL-2.0-or-later
// The 80 x 25 colour text screen: the cells a PC keeps in its text memory,
// the cursor the display BIOS keeps, and the video mode it reports.
//
// This is plain memory.  The UI kit writes it (as the BIOS and direct
// screen-memory copies did); back ends read it to show it.
#pragma once

#include <array>
#include <cstdint>

namespace tw::platform {

inline constexpr int TEXT_ROWS = 25;
inline constexpr int TEXT_COLS = 80;

struct Cell {
  std::uint8_t ch = ' ';     // code page 437
  std::uint8_t attr = 0x07;  // bits 0-2 foreground, 3 intensity, 4-6 background, 7 blink
  friend constexpr bool operator==(Cell, Cell) = default;
};

// Cursor scan lines as BIOS function 1 takes them; bit 0x20 of the start line
// switches the cursor off.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  constexpr bool hidden() const { return (start & 0x20) != 0; }
  friend constexpr bool operator==(CursorShape, CursorShape) = default;
};

struct TextScreen {
  std::array<Cell, TEXT_ROWS * TEXT_COLS> cells{};
  int cursor_row = 0;  // may lie off the screen (row 30 parks it out of sight)
  int cursor_col = 0;
  CursorShape cursor_shape{};
  int video_mode = 3;  // 3 = 80 x 25 colour text; 7 = monochrome

  static constexpr bool inside(int row, int col) {
    return row >= 0 && row < TEXT_ROWS && col >= 0 && col < TEXT_COLS;
  }
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row * TEXT_COLS + col)]; }
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row * TEXT_COLS + col)];
  }
};

}  // namespace tw::platform
