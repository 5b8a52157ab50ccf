// SPDX-License-Identifier: GPL-2.0-or-later
// Stroked fonts: every glyph is a few polylines, so a font draws at any
// size and can be stretched differently across and down.
//
// Glyph coordinates are font units.  x runs to the right from the glyph's
// own centre, y downwards from the font's centre line; the advance box of a
// glyph runs from `left` to `right`.  The fonts are made at build time from
// the Hershey fonts installed by Debian's hershey-fonts-data package.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tw::platform {

struct StrokePoint {
  std::int8_t x = 0;
  std::int8_t y = 0;
  bool starts_stroke = false;  // the pen is lifted and put down here
};

struct StrokeGlyph {
  std::int8_t left = 0;  // the glyph takes right - left units of the line
  std::int8_t right = 0;
  std::uint16_t first_point = 0;  // its points in the font's point list
  std::uint16_t point_count = 0;
  constexpr int advance() const { return right - left; }
};

// The fonts hold the printable ASCII characters, 32 to 126.
inline constexpr int STROKE_FIRST_CHAR = 32;
inline constexpr int STROKE_GLYPH_COUNT = 95;

// The font's lines in font units (y downwards).
struct StrokeFontMetrics {
  int top = 0;       // the top of the tallest glyph: the top of the text cell
  int baseline = 0;  // the line capitals stand on
  int bottom = 0;    // the lowest descender
};

struct StrokeFont {
  std::string_view name;    // its role: "Triplex", "Small", "Sans Serif"
  std::string_view source;  // the Hershey file it was made from
  std::span<const StrokeGlyph, STROKE_GLYPH_COUNT> glyphs;
  std::span<const StrokePoint> points;
  StrokeFontMetrics metrics;
  // Pixels per font unit at the natural size (character size 4); the other
  // sizes and the user scaling are fractions of it.
  double natural_scale = 1.0;

  // The glyph that shows a code page 437 byte: ASCII as itself, the
  // box-drawing vertical line (179) as '|', anything else as a blank.
  const StrokeGlyph& glyph(std::uint8_t ch) const;
  std::span<const StrokePoint> outline(const StrokeGlyph& g) const {
    return points.subspan(g.first_point, g.point_count);
  }
};

// Font 1: a bold serif face with triple strokes, for titles.
const StrokeFont& triplex_font();
// Font 2: a single-stroke face whose natural size is that of the 8 x 8 font.
const StrokeFont& small_font();
// Font 3: a single-stroke sans-serif face.
const StrokeFont& sans_serif_font();

}  // namespace tw::platform
