// SPDX-License-Identifier: GPL-2.0-or-later
// The PC screen as the monitor shows it, in pixels: the 80 x 25 text screen
// drawn with the VGA's 8 x 16 glyphs and 16 colours, or the graphics screen.
// The window back end shows these images, and the tests compare a real
// window's pixels with them, so both draw through this one renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_surface.h"
#include "platform/text_screen.h"

namespace tw::platform {

inline constexpr int TEXT_CELL_WIDTH = 8;
inline constexpr int TEXT_CELL_HEIGHT = 16;
inline constexpr int TEXT_IMAGE_WIDTH = TEXT_COLS * TEXT_CELL_WIDTH;    // 640
inline constexpr int TEXT_IMAGE_HEIGHT = TEXT_ROWS * TEXT_CELL_HEIGHT;  // 400

// The VGA's blink timing: the cursor changes every 8 frames of 70 Hz, the
// blinking characters every 16.
inline constexpr int CURSOR_BLINK_HALF_PERIOD_MS = 114;
inline constexpr int TEXT_BLINK_HALF_PERIOD_MS = 229;

// Pixels as 0x00RRGGBB, row by row.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

constexpr std::uint32_t packed_rgb(Rgb c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Which half of the blink cycles the picture shows.
struct BlinkPhase {
  bool characters_visible = true;  // blinking characters show their foreground
  bool cursor_visible = true;      // the cursor's scan lines are drawn
};

// The phase at a moment, from a monotonic clock in milliseconds.
BlinkPhase blink_phase_at(std::int64_t milliseconds);

// The cursor's scan lines in a 16-line cell, as the VGA BIOS sets them from
// BIOS function 1: values of an 8-line cell (both at most 7) are scaled to
// the taller cell, a thin cursor at the bottom staying thin (6-7 becomes
// 13-14); larger values are taken as they are.  An end above the start
// gives the PC's split cursor: lines start to 15 and 0 to end.
struct CursorLines {
  bool visible = false;
  int start = 0;
  int end = 0;
  bool covers(int line) const {
    if (!visible) return false;
    return start <= end ? (line >= start && line <= end) : (line >= start || line <= end);
  }
};
CursorLines cursor_lines(CursorShape shape);

// The text screen with attribute bit 7 as the PC shows it: a blinking
// foreground on one of the 8 dark backgrounds.  The cursor is drawn in the
// foreground colour of its cell.
ScreenImage text_screen_image(const TextScreen& screen, BlinkPhase phase);

// The graphics screen; the 200-line mode is shown twice as tall, each line
// drawn twice, as a VGA monitor shows it.
ScreenImage graphics_screen_image(const GraphicsSurface& surface);

// Where an image goes in a window: the largest whole multiple of its size
// that fits (at least 1), centred.
struct Viewport {
  int x = 0, y = 0;
  int width = 0, height = 0;
  int scale = 1;
};
Viewport integer_viewport(int image_width, int image_height, int window_width, int window_height);

}  // namespace tw::platform
