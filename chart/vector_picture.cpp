// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/vector_picture.h"

namespace tw {

namespace {

// Turns an item's colour index into the RGB value to paint, as on the screen or as black ink on
// white paper.
constexpr platform::Rgb INK{0, 0, 0};
constexpr platform::Rgb PAPER{0xFF, 0xFF, 0xFF};
constexpr std::uint8_t FIRST_INKED_COLOUR = 8;  // the printer streams ink colours 8 to 15

}  // namespace

platform::Rgb palette_colour(const VectorPicture& picture, VectorPalette palette, std::uint8_t colour) {
  const bool two_colours = picture.colour_count == 2;
  if (palette == VectorPalette::paper) {
    // With 16 colours only the low four bits count, so 23 is taken as 7 and stays white.
    const bool inked = two_colours ? colour != 0 : (colour & 15) >= FIRST_INKED_COLOUR;
    return inked ? INK : PAPER;
  }
  if (two_colours) return colour != 0 ? platform::EGA_PALETTE[15] : platform::EGA_PALETTE[0];
  return platform::EGA_PALETTE[colour & 15];
}

}  // namespace tw
