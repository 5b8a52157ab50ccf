// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as a vector picture: what the drawing operations made, as
// rectangles, polylines and texts in the screen's own pixel coordinates,
// painted in order over a background of colour 0.  The SVG writer and the
// cairo renderer (PDF, PNG at any scale) read it; it holds no pointers into
// anything else, so a picture can be made on one thread and drawn on another.
//
// Coordinates: x to the right and y down from the top left corner of the
// screen; pixel (x, y) covers the square from (x, y) to (x + 1, y + 1), so a
// rectangle of whole numbers covers exactly the pixels the screen shows and
// a polyline runs through pixel centres (x + 0.5, y + 0.5).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_surface.h"

namespace tw {

struct VectorPoint {
  float x = 0, y = 0;
  friend bool operator==(VectorPoint, VectorPoint) = default;
};

struct VectorRect {
  float x = 0, y = 0, width = 0, height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  friend bool operator==(VectorRect, VectorRect) = default;
};

// The fonts of the graphics layer: the 8 x 8 bitmap font and the three stroked ones.
enum class VectorFont : std::uint8_t { bitmap, triplex, small, sans_serif };

// A text as the screen draws it: its box's top left corner, its style and
// its code page 437 bytes.  A bitmap text draws each glyph pixel as a
// `block` x `block` square, 8 x `block` pixels a character; a stroked text
// draws its glyphs' strokes with a pen of `pen_width` x `pen_height` pixels,
// at `scale_x` and `scale_y` pixels per font unit.  Only the glyphs from
// `first_glyph` on, `glyph_count` of them, are drawn: the others only give
// their room (a text whose glyphs are drawn in different colours).
struct VectorText {
  VectorFont font = VectorFont::bitmap;
  int left = 0, top = 0;
  int block = 1;
  double scale_x = 1, scale_y = 1;
  int pen_width = 1, pen_height = 1;
  std::string text;
  std::uint16_t first_glyph = 0;
  std::uint16_t glyph_count = UINT16_MAX;
};

struct VectorItem {
  enum class Kind : std::uint8_t {
    rects,     // filled rectangles
    polyline,  // a stroked polyline of `line_width` pixels, round ends and joins; one point is a dot
    text,
  };
  Kind kind = Kind::rects;
  std::uint8_t colour = 0;  // the colour index a screen pixel would hold
  std::vector<VectorRect> rects;
  std::vector<VectorPoint> points;
  float line_width = 1;
  bool dashed = false;  // polylines: 8 pixels on, 8 off, from the first point
  VectorText text;
  // The box the item paints in, for the picture's own bookkeeping.
  VectorRect bounds;
};

// A text of the picture as words: its box, colour and code page 437 bytes
// (the texts a later box erased are gone, as from the screen).
struct VectorWords {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t colour = 0;
  std::string text;
};

struct VectorPicture {
  int width = platform::GRAPHICS_WIDTH;  // pixels, as the screen
  int height = 480;
  int colour_count = 16;  // 16, or 2 for the 640 x 200 screen
  // What the picture shows, in words (the place and the date), code page 437.
  std::string title;
  std::vector<VectorItem> items;  // in painting order
  std::vector<VectorWords> words;
};

// The two ways a picture can be coloured: as the screen shows it, or as the
// printer streams put it on paper (the bright colours 8 to 15 in black ink,
// the others left white; on the two-colour screen every colour but black).
enum class VectorPalette : std::uint8_t { screen, paper };

platform::Rgb palette_colour(const VectorPicture& picture, VectorPalette palette, std::uint8_t colour);

}  // namespace tw
