// SPDX-License-Identifier: GPL-2.0-or-later
// A drawing context that records what it draws as a vector picture
// (vector_picture.h), with the operations of the graphics layer's context
// that the chart uses, and the same meaning.
//
// Beside the picture it draws everything into a screen of its own through
// the graphics layer itself, so that the styles, the errors, the text boxes
// and the pixels read back are exactly the screen's, and so that it knows
// what lies under an exclusive-or drawing: such a drawing is recorded in the
// colours it leaves on the screen (yellow over light blue leaves light gray),
// found pixel by pixel for lines and boxes, and for each segment of a
// slanted line at its middle pixel.
//
// What becomes what:
// - a line along a row or a column (dashed or thick too), a box, a frame: the
//   rectangles of the pixels it covers;
// - a slanted line: a polyline through the pixel centres, one pixel wide
//   (three when thick); lines that go on from the end of the one before join
//   it into one polyline;
// - pixels set in one colour column after column: one polyline through them
//   (the tide curve is drawn so);
// - a text: its glyphs, placed as the screen places them (a stroked font's
//   strokes as the pen's path, not as the pixels it covers); in exclusive-or
//   drawing a bitmap glyph of one colour stays a glyph, any other is the
//   boxes of its pixels, and each glyph of a stroked text takes the colour
//   it leaves on most of its path;
// - a filled box: a rectangle, after which whatever lay wholly under it is
//   left out of the picture.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/vector_picture.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics_surface.h"

namespace tw {

class VectorContext {
 public:
  // A context over a screen of width x height pixels with 16 or 2 colours.
  VectorContext(int width, int height, int colour_count);
  VectorContext(const VectorContext&) = delete;
  VectorContext& operator=(const VectorContext&) = delete;

  platform::GraphicsError take_error() { return g_.take_error(); }
  int max_x() const { return g_.max_x(); }
  int max_y() const { return g_.max_y(); }

  void clear_device();
  void set_colour(int colour) { g_.set_colour(colour); }
  void put_pixel(int x, int y, int colour);
  int get_pixel(int x, int y) const { return g_.get_pixel(x, y); }
  // Sets a pixel of the own screen only: the picture is not changed (the
  // chart's curve keeps its joints' colours so).
  void put_screen_pixel(int x, int y, int colour) { g_.put_pixel(x, y, colour); }

  void set_line_style(platform::LineStyle style, platform::LineThickness thickness = platform::LineThickness::normal) {
    g_.set_line_style(style, thickness);
  }
  void set_write_mode(platform::WriteMode mode) { g_.set_write_mode(mode); }
  void line(int x0, int y0, int x1, int y1);
  void move_to(int x, int y) { g_.move_to(x, y); }
  void line_to(int x, int y);
  void rectangle(int left, int top, int right, int bottom);
  void set_fill_style(platform::FillStyle style, int colour) {
    fill_style_ = style;
    fill_colour_ = colour;
    g_.set_fill_style(style, colour);
  }
  void bar(int left, int top, int right, int bottom);

  void set_text_style(platform::Font font, platform::TextDirection direction, int size) {
    g_.set_text_style(font, direction, size);
  }
  void set_user_char_size(int x_multiplier, int x_divisor, int y_multiplier, int y_divisor) {
    g_.set_user_char_size(x_multiplier, x_divisor, y_multiplier, y_divisor);
  }
  void set_text_justify(platform::HorizontalJustify horizontal, platform::VerticalJustify vertical) {
    g_.set_text_justify(horizontal, vertical);
  }
  int text_width(std::string_view text) const { return g_.text_width(text); }
  int text_height(std::string_view text) const { return g_.text_height(text); }
  void out_text_xy(int x, int y, std::string_view text);
  void mark_cursor_line(int x, int top, int bottom) { g_.mark_cursor_line(x, top, bottom); }

  // The picture drawn so far, with its title; the context starts afresh.
  VectorPicture take_picture(std::string title);
  // The own screen: the pixels the graphics layer drew.
  const platform::GraphicsSurface& screen() const { return surface_; }

 private:
  // A rectangle of pixels, corners included.
  struct PixelBox {
    int left, top, right, bottom;
  };
  // A run of pixels of one colour along rows top to bottom, columns left to right.
  struct Run {
    int left, right, top, bottom;
    std::uint8_t colour;
  };

  std::uint8_t device_colour(int colour) const;
  void record_line(int x0, int y0, int x1, int y1);
  void record_boxes(std::vector<PixelBox> boxes);
  void record_segment(int x0, int y0, int x1, int y1);
  void record_text(int x, int y, std::string_view text);
  void record_bitmap_text(VectorItem item);
  void record_stroked_text(VectorItem item);
  void add_glyphs(const VectorItem& text, std::size_t first, std::size_t end, std::uint8_t colour);
  void add_rects(std::uint8_t colour, const std::vector<VectorRect>& rects);
  void add_item(VectorItem item);
  bool exclusive_or() const { return g_.write_mode() == platform::WriteMode::exclusive_or; }

  platform::GraphicsSurface surface_;
  platform::GraphicsContext g_;
  platform::FillStyle fill_style_ = platform::FillStyle::solid;
  int fill_colour_ = 15;
  std::vector<VectorItem> items_;
  // Working space of record_boxes, kept between calls.
  std::array<std::vector<VectorRect>, 16> by_colour_;
  std::vector<Run> open_, row_, next_;

  // Whether the last item is the polyline of a slanted line that may go on from chain_end_.
  bool chain_open_ = false;
  VectorPoint chain_end_;
  // The polyline of the pixels set column after column, while it may go on.
  std::optional<std::size_t> dot_curve_;
};

}  // namespace tw
