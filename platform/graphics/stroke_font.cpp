// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics/stroke_font.h"

#include "stroke_font_tables.h"

namespace tw::platform {

namespace {

// Natural sizes, in pixels per font unit.  The Hershey cell is 25 units from
// its top to the baseline (capitals are 21) and 7 more to the lowest descender:
//   Triplex     5/4     a 32-row box: the product line at size 4 (rows 16 to
//                       47) stays above the status line of the 480-line chart,
//                       at size 3 (24 rows) above that of the 350-line chart
//   Small       31/100  an 8-row box, as high as the 8 x 8 font's cell; scaled
//                       by 3/4 down it gives the 200-line chart's labels: a
//                       7-row box whose descenders end on the row below it,
//                       so a status text stays inside the 8-row status line
//   Sans Serif  1       a 26-row box; size 1 (half of it) gives day labels of
//                       14 rows plus descenders, which fit between the status
//                       line and the hour marks
constexpr double TRIPLEX_SCALE = 5.0 / 4.0;
constexpr double SMALL_SCALE = 31.0 / 100.0;
constexpr double SANS_SERIF_SCALE = 1.0;

constexpr int VERTICAL_BAR = 179;  // the box-drawing line between the two moon texts

StrokeFont make_font(std::string_view name, std::string_view source,
                     const std::array<StrokeGlyph, STROKE_GLYPH_COUNT>& glyphs,
                     std::span<const StrokePoint> points, StrokeFontMetrics metrics, double scale) {
  return StrokeFont{name, source, std::span<const StrokeGlyph, STROKE_GLYPH_COUNT>(glyphs), points, metrics, scale};
}

}  // namespace

const StrokeGlyph& StrokeFont::glyph(std::uint8_t ch) const {
  if (ch == VERTICAL_BAR) ch = '|';
  if (ch < STROKE_FIRST_CHAR || ch >= STROKE_FIRST_CHAR + STROKE_GLYPH_COUNT) ch = ' ';
  return glyphs[static_cast<std::size_t>(ch - STROKE_FIRST_CHAR)];
}

const StrokeFont& triplex_font() {
  static const StrokeFont font = make_font("Triplex", generated::TRIPLEX_SOURCE, generated::TRIPLEX_GLYPHS,
                                           generated::TRIPLEX_POINTS, generated::TRIPLEX_METRICS, TRIPLEX_SCALE);
  return font;
}

const StrokeFont& small_font() {
  static const StrokeFont font = make_font("Small", generated::SMALL_SOURCE, generated::SMALL_GLYPHS,
                                           generated::SMALL_POINTS, generated::SMALL_METRICS, SMALL_SCALE);
  return font;
}

const StrokeFont& sans_serif_font() {
  static const StrokeFont font =
      make_font("Sans Serif", generated::SANS_SERIF_SOURCE, generated::SANS_SERIF_GLYPHS,
                generated::SANS_SERIF_POINTS, generated::SANS_SERIF_METRICS, SANS_SERIF_SCALE);
  return font;
}

}  // namespace tw::platform
