// SPDX-License-Identifier: GPL-2.0-or-later
// Test cards of the graphics layer: pictures that use every drawing
// operation, font and text size the chart does, at the chart's rows.
#pragma once

#include <string_view>

#include "platform/graphics/graphics.h"

namespace tw::platform::test_card {

// The chart's rows for one screen height (index 0: 200 lines, 1: 350, 2: 480).
struct ChartRows {
  int height;
  int title_size;  // Triplex size of the product line; 0: scaled 1/1 by 1/4
  int status_top, status_bottom, axis_caption_y, high_low_top, top_line, hour_tick_top, hour_tick_short,
      hour_tick_long, hour_digit_y, midnight_line_top, zero_line, axis_scale, moon_caption_y, bottom_line,
      moon_band_top, moon_label_y, moon_band_bottom, sun_band_top, sun_label_y, sun_band_bottom, bottom_rule,
      moon_text_y;
};
extern const ChartRows CHART_ROWS[3];

// The text styles of the chart.
enum class Style { label, day_label, product, moon_text };
void set_style(GraphicsContext& g, int mode, Style style);

// The longest moon text the chart can show.
inline constexpr std::string_view LONGEST_MOON_TEXT =
    "Moon is FULL and farthest and 100% illuminated   \263   Moon is 99% illuminated";

// A chart-like picture on a cleared screen of the mode's height.
void draw_chart_card(GraphicsContext& g, int mode);

// Every font at the sizes the chart uses, with the characters it needs, and
// box-drawing characters at size 2, on a FONT_CARD_WIDTH x FONT_CARD_HEIGHT screen.
inline constexpr int FONT_CARD_WIDTH = 640, FONT_CARD_HEIGHT = 656;
void draw_font_card(GraphicsContext& g);

// The 256 glyphs of the default font through the drawing context, in a 16 x
// 16 grid of 10 x 10 cells, on a GLYPH_SHEET_WIDTH-square screen.
void draw_glyph_sheet_8x8(GraphicsContext& g);

// The 256 glyphs of the 8 x 16 table in a 16 x 16 grid of 10 x 18 cells, on a
// GLYPH_SHEET_WIDTH x GLYPH_SHEET_HEIGHT screen.
inline constexpr int GLYPH_SHEET_WIDTH = 161, GLYPH_SHEET_HEIGHT = 289;
void draw_glyph_sheet_8x16(GraphicsSurface& s);

}  // namespace tw::platform::test_card
