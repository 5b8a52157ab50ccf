// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/screen_image.h"

#include <algorithm>

#include "platform/cp437_glyphs.h"

namespace tw::platform {

BlinkPhase blink_phase_at(std::int64_t milliseconds) {
  return BlinkPhase{(milliseconds / TEXT_BLINK_HALF_PERIOD_MS) % 2 == 0,
                    (milliseconds / CURSOR_BLINK_HALF_PERIOD_MS) % 2 == 0};
}

CursorLines cursor_lines(CursorShape shape) {
  if (shape.hidden()) return {};
  const int start = shape.start & 0x1F;
  const int end = shape.end & 0x1F;
  constexpr int LAST_LINE = TEXT_CELL_HEIGHT - 1;
  if (start <= 7 && end <= 7) {
    const bool thin_at_bottom = end >= start && end >= 6 && end - start <= 1;
    if (thin_at_bottom) return {true, start + 7, end + 7};
    return {true, start * 2, end * 2 + 1};
  }
  if (start > LAST_LINE) return {};
  return {true, start, std::min(end, LAST_LINE)};
}

ScreenImage text_screen_image(const TextScreen& screen, BlinkPhase phase) {
  ScreenImage image{TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(TEXT_IMAGE_WIDTH * TEXT_IMAGE_HEIGHT))};
  const auto& glyphs = cp437_glyphs_8x16();
  const CursorLines cursor = cursor_lines(screen.cursor_shape);
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < TEXT_COLS; ++col) {
      const Cell cell = screen.at(row, col);
      const std::uint32_t background = packed_rgb(EGA_PALETTE[(cell.attr >> 4) & 7]);
      const bool blinked_away = (cell.attr & 0x80) != 0 && !phase.characters_visible;
      const std::uint32_t foreground = blinked_away ? background : packed_rgb(EGA_PALETTE[cell.attr & 15]);
      const bool has_cursor = phase.cursor_visible && row == screen.cursor_row && col == screen.cursor_col;
      const Glyph8x16& glyph = glyphs[cell.ch];
      for (int line = 0; line < TEXT_CELL_HEIGHT; ++line) {
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>((row * TEXT_CELL_HEIGHT + line) * TEXT_IMAGE_WIDTH +
                                                                    col * TEXT_CELL_WIDTH)];
        const std::uint8_t bits = has_cursor && cursor.covers(line) ? 0xFF : glyph[static_cast<std::size_t>(line)];
        const std::uint32_t ink = has_cursor && cursor.covers(line) ? packed_rgb(EGA_PALETTE[cell.attr & 15]) : foreground;
        for (int x = 0; x < TEXT_CELL_WIDTH; ++x) out[x] = glyph_pixel(bits, x) ? ink : background;
      }
    }
  }
  return image;
}

ScreenImage graphics_screen_image(const GraphicsSurface& surface) {
  const int repeat = surface.height() <= 200 ? 2 : 1;
  ScreenImage image{surface.width(), surface.height() * repeat,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(surface.width()) *
                                               static_cast<std::size_t>(surface.height() * repeat))};
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = packed_rgb(surface.shown_colour(static_cast<std::uint8_t>(i)));
  const auto& pixels = surface.pixels();
  for (int y = 0; y < image.height; ++y) {
    const std::size_t source = static_cast<std::size_t>(y / repeat) * static_cast<std::size_t>(surface.width());
    std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
    for (int x = 0; x < image.width; ++x) out[x] = colours[pixels[source + static_cast<std::size_t>(x)] & 15];
  }
  return image;
}

Viewport integer_viewport(int image_width, int image_height, int window_width, int window_height) {
  if (image_width <= 0 || image_height <= 0) return {};
  const int scale = std::max(1, std::min(window_width / image_width, window_height / image_height));
  const int width = image_width * scale;
  const int height = image_height * scale;
  return Viewport{(window_width - width) / 2, (window_height - height) / 2, width, height, scale};
}

}  // namespace tw::platform
