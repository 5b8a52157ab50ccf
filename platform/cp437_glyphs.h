// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's character set (code page 437) as bitmaps, for every place that
// draws characters into pixels: the graphics layer's default font uses the
// 8 x 8 glyphs, a back end that paints the 80 x 25 text screen the 8 x 16 ones.
//
// A glyph is 8 pixels wide, one byte per row from the top, the leftmost
// pixel in bit 7.  Both tables are indexed by the code page 437 byte, the
// control range included (1 is the smiling face, 179 the vertical box line).
// They are made at build time from Debian's console-data fonts.
#pragma once

#include <array>
#include <cstdint>

namespace tw::platform {

using Glyph8x8 = std::array<std::uint8_t, 8>;
using Glyph8x16 = std::array<std::uint8_t, 16>;

// The 8 x 8 glyphs of the CGA and of the EGA/VGA graphics modes.
const std::array<Glyph8x8, 256>& cp437_glyphs_8x8();

// The 8 x 16 glyphs of the VGA text mode.
const std::array<Glyph8x16, 256>& cp437_glyphs_8x16();

// Whether the pixel in column `x` (0 = left) of a glyph row is set.
constexpr bool glyph_pixel(std::uint8_t row_bits, int x) { return (row_bits >> (7 - x)) & 1; }

}  // namespace tw::platform
