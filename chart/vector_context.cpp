// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/vector_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "chart/vector_glyphs.h"
#include "platform/graphics/stroke_font.h"

namespace tw {

namespace {

using platform::Font;
using platform::HorizontalJustify;
using platform::LineStyle;
using platform::LineThickness;
using platform::VerticalJustify;

constexpr int DASH_PERIOD = 16;  // the dashed line's pattern: 8 pixels on, 8 off
constexpr int DASH_ON = 8;

// How many items back a rectangle may join one of its colour, past items
// that lie elsewhere (the moon and sun bands grow column by column in turn).
constexpr std::size_t MERGE_LOOK_BACK = 4;

VectorRect rect_of(int left, int top, int right, int bottom) {
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
          static_cast<float>(bottom - top + 1)};
}

VectorRect union_of(const VectorRect& a, const VectorRect& b) {
  if (a.width <= 0 && a.height <= 0) return b;
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

bool overlaps(const VectorRect& a, const VectorRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const VectorRect& inner, const VectorRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

const platform::StrokeFont* stroke_font_of(Font font) {
  switch (font) {
    case Font::triplex: return &platform::triplex_font();
    case Font::small: return &platform::small_font();
    case Font::sans_serif: return &platform::sans_serif_font();
    case Font::default_font: break;
  }
  return nullptr;
}

VectorFont vector_font_of(Font font) {
  switch (font) {
    case Font::triplex: return VectorFont::triplex;
    case Font::small: return VectorFont::small;
    case Font::sans_serif: return VectorFont::sans_serif;
    case Font::default_font: break;
  }
  return VectorFont::bitmap;
}

// The graphics layer's pen for a stroked font: one font unit, at least a pixel.
int pen_pixels(double pixels_per_unit) { return std::max(1, static_cast<int>(std::ceil(pixels_per_unit - 1e-9))); }

VectorItem item_of(VectorItem::Kind kind, std::uint8_t colour, VectorRect bounds) {
  VectorItem item;
  item.kind = kind;
  item.colour = colour;
  item.bounds = bounds;
  return item;
}

bool has_ink(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c != ' '; });
}

}  // namespace

VectorContext::VectorContext(int width, int height, int colour_count)
    : surface_(width, height, colour_count), g_(surface_) {}

std::uint8_t VectorContext::device_colour(int colour) const {
  const int index = colour & 15;
  if (surface_.colour_count() == 2) return index != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(index);
}

void VectorContext::add_item(VectorItem item) {
  chain_open_ = false;
  items_.push_back(std::move(item));
}

// Rectangles of one colour join an earlier item of that colour when nothing
// drawn since lies where they go; a column next to the last one of the same
// rows widens it (a band drawn column by column becomes one rectangle).
void VectorContext::add_rects(std::uint8_t colour, const std::vector<VectorRect>& rects) {
  if (rects.empty()) return;
  VectorRect bounds = rects.front();
  for (const VectorRect& r : rects) bounds = union_of(bounds, r);
  const std::size_t first = items_.size() > MERGE_LOOK_BACK ? items_.size() - MERGE_LOOK_BACK : 0;
  for (std::size_t i = items_.size(); i-- > first;) {
    VectorItem& candidate = items_[i];
    if (candidate.kind == VectorItem::Kind::rects && candidate.colour == colour) {
      for (const VectorRect& r : rects) {
        VectorRect& last = candidate.rects.back();
        if (r.y == last.y && r.height == last.height && r.x == last.right()) {
          last.width += r.width;
        } else {
          candidate.rects.push_back(r);
        }
      }
      candidate.bounds = union_of(candidate.bounds, bounds);
      chain_open_ = false;
      return;
    }
    if (overlaps(candidate.bounds, bounds)) break;
  }
  VectorItem item = item_of(VectorItem::Kind::rects, colour, bounds);
  item.rects = rects;
  add_item(std::move(item));
}

// Boxes of pixels drawn in the current colour: as they are in copy drawing;
// in exclusive-or drawing each pixel takes the colour it will hold, found
// row by row from what lies under it, with equal runs of neighbouring rows
// joined.
void VectorContext::record_boxes(std::vector<PixelBox> boxes) {
  const int w = surface_.width(), h = surface_.height();
  std::vector<PixelBox> clipped;
  for (const PixelBox& b : boxes) {
    PixelBox c{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, w - 1), std::min(b.bottom, h - 1)};
    if (c.left <= c.right && c.top <= c.bottom) clipped.push_back(c);
  }
  const std::uint8_t colour = device_colour(g_.colour());
  if (!exclusive_or()) {
    std::vector<VectorRect> rects;
    for (const PixelBox& b : clipped) rects.push_back(rect_of(b.left, b.top, b.right, b.bottom));
    add_rects(colour, rects);
    return;
  }
  for (std::vector<VectorRect>& rects : by_colour_) rects.clear();
  for (const PixelBox& b : clipped) {
    if (b.left == b.right) {
      // A column (the tide's fill, a tick): its runs of one colour, top down.
      int top = b.top;
      std::uint8_t run_colour = static_cast<std::uint8_t>(surface_.pixel(b.left, top) ^ colour);
      for (int y = b.top + 1; y <= b.bottom + 1; ++y) {
        const std::uint8_t c =
            y <= b.bottom ? static_cast<std::uint8_t>(surface_.pixel(b.left, y) ^ colour) : static_cast<std::uint8_t>(255);
        if (c == run_colour) continue;
        by_colour_[run_colour].push_back(rect_of(b.left, top, b.right, y - 1));
        top = y;
        run_colour = c;
      }
      continue;
    }
    // Any other box: its rows' runs, each run going on down while the rows
    // below have the same run.
    open_.clear();
    for (int y = b.top; y <= b.bottom + 1; ++y) {
      row_.clear();
      if (y <= b.bottom) {
        for (int x = b.left; x <= b.right; ++x) {
          const auto result = static_cast<std::uint8_t>(surface_.pixel(x, y) ^ colour);
          if (!row_.empty() && row_.back().colour == result) {
            row_.back().right = x;
          } else {
            row_.push_back({x, x, y, y, result});
          }
        }
      }
      next_.clear();
      for (const Run& r : row_) {
        auto same = std::find_if(open_.begin(), open_.end(), [&](const Run& o) {
          return o.bottom == y - 1 && o.left == r.left && o.right == r.right && o.colour == r.colour;
        });
        if (same != open_.end()) {
          same->bottom = y;
          next_.push_back(*same);
          same->colour = 255;  // taken
        } else {
          next_.push_back(r);
        }
      }
      for (const Run& o : open_) {
        if (o.colour != 255) by_colour_[o.colour].push_back(rect_of(o.left, o.top, o.right, o.bottom));
      }
      std::swap(open_, next_);
    }
  }
  // One item per colour; the runs of one drawing never overlap.
  for (std::size_t c = 0; c < by_colour_.size(); ++c) {
    if (!by_colour_[c].empty()) add_rects(static_cast<std::uint8_t>(c), by_colour_[c]);
  }
}

// A line along a row or a column as its pixels' boxes: the dashes of a
// dashed line (counted from its first point), widened by a pixel on each
// side across its direction when thick.
void VectorContext::record_line(int x0, int y0, int x1, int y1) {
  // A slanted line, or a line of any direction that goes on a polyline (a
  // curve's flat stretches stay in the curve).
  const bool goes_on = chain_open_ && chain_end_ == VectorPoint{x0 + 0.5f, y0 + 0.5f} &&
                       g_.line_style() == LineStyle::solid && g_.line_thickness() == LineThickness::normal;
  if ((x0 != x1 && y0 != y1) || goes_on) {
    record_segment(x0, y0, x1, y1);
    return;
  }
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
  const int step = (steep ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
  const bool dashed = g_.line_style() == LineStyle::dashed;
  const int widen = g_.line_thickness() == LineThickness::thick ? 1 : 0;
  std::vector<PixelBox> boxes;
  for (int k = 0; k < length;) {
    int run = dashed ? DASH_ON - k % DASH_PERIOD : length - k;
    if (run <= 0) {  // in a gap: skip to the next dash
      k += DASH_PERIOD - k % DASH_PERIOD;
      continue;
    }
    run = std::min(run, length - k);
    const int a = (steep ? y0 : x0) + step * k, b = (steep ? y0 : x0) + step * (k + run - 1);
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (steep) {
      boxes.push_back({x0 - widen, lo, x0 + widen, hi});
    } else {
      boxes.push_back({lo, y0 - widen, hi, y0 + widen});
    }
    k += run;
  }
  record_boxes(std::move(boxes));
}

// A slanted line from pixel centre to pixel centre.  Segments that go on
// from the last one's end join its polyline while their colour stays.  In
// exclusive-or drawing a segment takes the colour its middle pixel will hold
// (a curve drawn from left to right has not touched that pixel yet).
void VectorContext::record_segment(int x0, int y0, int x1, int y1) {
  const VectorPoint from{x0 + 0.5f, y0 + 0.5f}, to{x1 + 0.5f, y1 + 0.5f};
  std::uint8_t colour = device_colour(g_.colour());
  if (exclusive_or()) colour ^= surface_.pixel((x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2);
  const float width = g_.line_thickness() == LineThickness::thick ? 3.0f : 1.0f;
  const bool dashed = g_.line_style() == LineStyle::dashed;
  const VectorRect segment_bounds{std::min(from.x, to.x) - width / 2, std::min(from.y, to.y) - width / 2,
                                  std::abs(to.x - from.x) + width, std::abs(to.y - from.y) + width};
  if (chain_open_ && chain_end_ == from && !items_.empty()) {
    VectorItem& last = items_.back();
    if (last.kind == VectorItem::Kind::polyline && last.colour == colour && last.line_width == width &&
        last.dashed == dashed) {
      last.points.push_back(to);
      last.bounds = union_of(last.bounds, segment_bounds);
      chain_end_ = to;
      return;
    }
  }
  VectorItem item = item_of(VectorItem::Kind::polyline, colour, segment_bounds);
  item.points = {from, to};
  item.line_width = width;
  item.dashed = dashed;
  add_item(std::move(item));
  chain_open_ = true;
  chain_end_ = to;
}

void VectorContext::clear_device() {
  g_.clear_device();
  items_.clear();
  chain_open_ = false;
  dot_curve_.reset();
}

void VectorContext::put_pixel(int x, int y, int colour) {
  const std::uint8_t c = device_colour(colour);
  const VectorPoint p{x + 0.5f, y + 0.5f};
  const VectorRect dot{static_cast<float>(x), static_cast<float>(y), 1, 1};
  if (dot_curve_ && *dot_curve_ < items_.size()) {
    VectorItem& curve = items_[*dot_curve_];
    if (curve.colour == c && curve.points.back().x + 1 == p.x) {
      curve.points.push_back(p);
      curve.bounds = union_of(curve.bounds, dot);
      g_.put_pixel(x, y, colour);
      return;
    }
  }
  if (surface_.inside(x, y)) {
    VectorItem item = item_of(VectorItem::Kind::polyline, c, dot);
    item.points = {p};
    add_item(std::move(item));
    dot_curve_ = items_.size() - 1;
  }
  g_.put_pixel(x, y, colour);
}

void VectorContext::line(int x0, int y0, int x1, int y1) {
  record_line(x0, y0, x1, y1);
  g_.line(x0, y0, x1, y1);
}

void VectorContext::line_to(int x, int y) {
  record_line(g_.current_x(), g_.current_y(), x, y);
  g_.line_to(x, y);
}

void VectorContext::rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int widen = g_.line_thickness() == LineThickness::thick ? 1 : 0;
  if (g_.line_style() == LineStyle::solid) {
    record_boxes({{left - widen, top - widen, right + widen, top + widen},
                  {right - widen, top + widen + 1, right + widen, bottom - widen - 1},
                  {left - widen, bottom - widen, right + widen, bottom + widen},
                  {left - widen, top + widen + 1, left + widen, bottom - widen - 1}});
  } else {
    record_line(left, top, right, top);
    record_line(right, top, right, bottom);
    record_line(right, bottom, left, bottom);
    record_line(left, bottom, left, top);
  }
  g_.rectangle(left, top, right, bottom);
}

// A filled box hides what lies wholly under it, which then goes; it is
// itself left out when it is black and nothing shows under it.
void VectorContext::bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const VectorRect box = rect_of(left, top, right, bottom);
  std::erase_if(items_, [&](const VectorItem& item) { return inside(item.bounds, box); });
  chain_open_ = false;
  dot_curve_.reset();
  const std::uint8_t colour = fill_style_ == platform::FillStyle::empty ? 0 : device_colour(fill_colour_);
  const bool covers_something =
      std::any_of(items_.begin(), items_.end(), [&](const VectorItem& item) { return overlaps(item.bounds, box); });
  if (colour != 0 || covers_something) {
    VectorItem item = item_of(VectorItem::Kind::rects, colour, box);
    item.rects = {box};
    add_item(std::move(item));
  }
  g_.bar(left, top, right, bottom);
}

void VectorContext::out_text_xy(int x, int y, std::string_view text) {
  if (g_.is_open() && has_ink(text)) record_text(x, y, text);
  g_.out_text_xy(x, y, text);
}

// The text's box as the graphics layer places it, and its style.
void VectorContext::record_text(int x, int y, std::string_view text) {
  const platform::TextSettings& style = g_.text_settings();
  const int width = g_.text_width(text), height = g_.text_height(text);
  VectorItem item = item_of(VectorItem::Kind::text, device_colour(g_.colour()), {});
  VectorText& t = item.text;
  t.left = x, t.top = y;
  if (style.horizontal == HorizontalJustify::centre) t.left = x - width / 2;
  if (style.horizontal == HorizontalJustify::right) t.left = x - width + 1;
  if (style.vertical == VerticalJustify::centre) t.top = y - height / 2;
  if (style.vertical == VerticalJustify::bottom) t.top = y - height + 1;
  t.font = vector_font_of(style.font);
  t.text = std::string(text);
  const platform::StrokeFont* font = stroke_font_of(style.font);
  if (font == nullptr) {
    t.block = style.size == 0 ? 1 : style.size;
    item.bounds = {static_cast<float>(t.left), static_cast<float>(t.top), static_cast<float>(width),
                   static_cast<float>(height)};
    return record_bitmap_text(std::move(item));
  }
  if (style.size == 0) {
    t.scale_x = font->natural_scale * style.x_multiplier / style.x_divisor;
    t.scale_y = font->natural_scale * style.y_multiplier / style.y_divisor;
  } else {
    const platform::SizeFactor f = platform::TEXT_SIZE_FACTORS[style.size];
    t.scale_x = t.scale_y = font->natural_scale * f.numerator / f.denominator;
  }
  t.pen_width = pen_pixels(t.scale_x);
  t.pen_height = pen_pixels(t.scale_y);
  // Strokes reach beyond the advances by a few units and the pen, descenders below the box.
  const double slack = 4 * t.scale_x + t.pen_width;
  item.bounds = {static_cast<float>(t.left - slack), static_cast<float>(t.top),
                 static_cast<float>(width + 2 * slack),
                 static_cast<float>((font->metrics.bottom - font->metrics.top) * t.scale_y + t.pen_height)};
  record_stroked_text(std::move(item));
}

// Glyphs first to end - 1 of a text, in one colour.
void VectorContext::add_glyphs(const VectorItem& text, std::size_t first, std::size_t end, std::uint8_t colour) {
  if (end <= first) return;
  VectorItem part = text;
  part.colour = colour;
  part.text.first_glyph = static_cast<std::uint16_t>(first);
  part.text.glyph_count = static_cast<std::uint16_t>(end - first);
  add_item(std::move(part));
}

// In exclusive-or drawing each glyph whose pixels all leave one colour
// stays a glyph of that colour (side by side with the glyphs of its colour);
// the pixels of any other become boxes, each in the colour it leaves.
void VectorContext::record_bitmap_text(VectorItem item) {
  if (!exclusive_or()) return add_item(std::move(item));
  const VectorText& t = item.text;
  const int n = t.block;
  std::vector<PixelBox> boxes;
  std::size_t first = 0;  // the glyphs from here on, while `grouped`, are of `group_colour`
  bool grouped = false;
  std::uint8_t group_colour = 0;
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    const int cell_left = t.left + static_cast<int>(i) * BITMAP_GLYPH_CELL * n;
    std::vector<PixelBox> glyph;
    int glyph_colour = -1;
    bool one_colour = true;
    for (const GlyphRun& run : bitmap_glyph_runs(static_cast<std::uint8_t>(t.text[i]))) {
      const int left = cell_left + run.left * n, top = t.top + run.row * n;
      glyph.push_back({left, top, left + run.length * n - 1, top + n - 1});
      for (int y = top; y < top + n; ++y) {
        for (int px = left; px < left + run.length * n; ++px) {
          const int c = (surface_.pixel(px, y) ^ item.colour) & 15;
          if (glyph_colour < 0) glyph_colour = c;
          one_colour = one_colour && c == glyph_colour;
        }
      }
    }
    if (glyph_colour < 0) continue;  // a blank goes with any group
    if (!one_colour) {
      if (grouped) add_glyphs(item, first, i, group_colour);
      grouped = false;
      boxes.insert(boxes.end(), glyph.begin(), glyph.end());
    } else if (!grouped || glyph_colour != group_colour) {
      if (grouped) add_glyphs(item, first, i, group_colour);
      first = i;
      grouped = true;
      group_colour = static_cast<std::uint8_t>(glyph_colour);
    }
  }
  if (grouped) add_glyphs(item, first, t.text.size(), group_colour);
  record_boxes(std::move(boxes));
}

// In exclusive-or drawing each glyph of a stroked text keeps its strokes in
// the colour it leaves on most of the pixels under its path.
void VectorContext::record_stroked_text(VectorItem item) {
  if (!exclusive_or()) return add_item(std::move(item));
  const VectorText& t = item.text;
  std::vector<std::array<int, 16>> under(t.text.size());
  for_each_text_stroke(t, [&](std::span<const VectorPoint> points, std::size_t glyph) {
    for (const VectorPoint& p : points) {
      ++under[glyph][surface_.pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) & 15];
    }
  });
  auto glyph_colour = [&](std::size_t i) {
    const auto& counts = under[i];
    return static_cast<std::uint8_t>(item.colour ^ (std::max_element(counts.begin(), counts.end()) - counts.begin()));
  };
  for (std::size_t first = 0; first < t.text.size();) {
    std::size_t end = first + 1;
    while (end < t.text.size() && glyph_colour(end) == glyph_colour(first)) ++end;
    add_glyphs(item, first, end, glyph_colour(first));
    first = end;
  }
}

VectorPicture VectorContext::take_picture(std::string title) {
  VectorPicture picture;
  picture.width = surface_.width();
  picture.height = surface_.height();
  picture.colour_count = surface_.colour_count();
  picture.title = std::move(title);
  picture.items = std::move(items_);
  for (const platform::SurfaceText& t : surface_.texts()) {
    if (has_ink(t.text)) picture.words.push_back({t.left, t.top, t.right, t.bottom, t.colour, t.text});
  }
  items_.clear();
  chain_open_ = false;
  dot_curve_.reset();
  return picture;
}

}  // namespace tw
