// SPDX-License-Identifier: GPL-2.0-or-later
// Comparing a picture drawn some other way (by cairo, by rsvg-convert, by a
// PDF renderer) with the screen's pixels: each pixel is taken as the colour
// of the palette it is nearest to, its colour class, and compared with the
// colour the screen shows there.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "chart/vector_picture.h"
#include "platform/graphics_surface.h"

namespace tw::testing {

// A picture's pixel at (x, y) of the screen.
using PixelAt = std::function<platform::Rgb(int x, int y)>;

// The colour class of a colour index on the screen, in `palette`: the
// index itself on screen (0 or 15 on the two-colour screen), ink (1) or
// paper (0) on paper.
inline int screen_class(const platform::GraphicsSurface& screen, VectorPalette palette, std::uint8_t index) {
  VectorPicture shape;
  shape.colour_count = screen.colour_count();
  const platform::Rgb c = palette_colour(shape, palette, index);
  if (palette == VectorPalette::paper) return c.r == 0 ? 1 : 0;
  if (screen.colour_count() == 2) return index != 0 ? 15 : 0;
  return index & 15;
}

// The colour class of a drawn colour: the nearest colour of the palette.
inline int drawn_class(const platform::GraphicsSurface& screen, VectorPalette palette, platform::Rgb c) {
  if (palette == VectorPalette::paper) return (c.r + c.g + c.b) < 3 * 128 ? 1 : 0;
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    if (screen.colour_count() == 2 && i != 0 && i != 15) continue;
    const platform::Rgb p = platform::EGA_PALETTE[static_cast<std::size_t>(i)];
    const long d = (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// The share of the screen's pixels whose colour class the picture matches.
inline double same_class_share(const platform::GraphicsSurface& screen, VectorPalette palette, const PixelAt& drawn) {
  long same = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (screen_class(screen, palette, screen.pixel(x, y)) == drawn_class(screen, palette, drawn(x, y))) ++same;
    }
  }
  return static_cast<double>(same) / (static_cast<double>(screen.width()) * screen.height());
}

// Whether every text of the screen stands at its place in the picture: of
// the pixels its strokes took on the screen, `min_share` or more have the
// screen's colour class in the picture within a pixel of them (a stroke
// drawn at its exact place may lie half a pixel off the screen's rounded
// one).  The message names the texts that do not.
inline ::testing::AssertionResult texts_in_place(const platform::GraphicsSurface& screen, VectorPalette palette,
                                                 const PixelAt& drawn, double min_share) {
  std::string misplaced;
  int checked = 0;
  for (const platform::SurfaceText& t : screen.texts()) {
    long ink = 0, same = 0;
    for (int y = t.ink_top; y <= t.ink_bottom; ++y) {
      for (int x = t.ink_left; x <= t.ink_right; ++x) {
        if (!t.inked(x, y)) continue;
        ++ink;
        const int expected = screen_class(screen, palette, screen.pixel(x, y));
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy) {
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            if (screen.inside(x + dx, y + dy)) found = drawn_class(screen, palette, drawn(x + dx, y + dy)) == expected;
          }
        }
        if (found) ++same;
      }
    }
    if (ink == 0) continue;
    ++checked;
    const double share = static_cast<double>(same) / static_cast<double>(ink);
    if (share < min_share) {
      misplaced += " \"" + t.text + "\" at (" + std::to_string(t.left) + ", " + std::to_string(t.top) + "): " +
                   std::to_string(static_cast<int>(share * 100)) + " %;";
    }
  }
  if (checked == 0) return ::testing::AssertionFailure() << "the screen holds no texts";
  if (!misplaced.empty()) return ::testing::AssertionFailure() << "texts out of place:" << misplaced;
  return ::testing::AssertionSuccess() << checked << " texts in place";
}

}  // namespace tw::testing
