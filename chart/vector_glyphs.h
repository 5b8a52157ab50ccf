// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs of a vector picture's texts (vector_picture.h), placed as the
// graphics layer places them on the screen, for the writers that draw them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "chart/vector_picture.h"

namespace tw {

// A row's run of set pixels in an 8 x 8 glyph of the bitmap font: columns
// left to left + length - 1 of row `row`, counted from the cell's top left.
struct GlyphRun {
  std::uint8_t row = 0, left = 0, length = 0;
};
inline constexpr int BITMAP_GLYPH_CELL = 8;

// The runs of a code page 437 byte's glyph, row by row (none for a blank).
std::span<const GlyphRun> bitmap_glyph_runs(std::uint8_t ch);

// The strokes of a stroked text's glyphs `first_glyph` to the end of its
// range, each a polyline of the pen's centre in picture pixels (a stroke of
// one point is a dot), glyph after glyph; `stroke` gets the points (valid
// during the call only) and the glyph's index in the text.
void for_each_text_stroke(const VectorText& text,
                          const std::function<void(std::span<const VectorPoint>, std::size_t glyph)>& stroke);

}  // namespace tw
