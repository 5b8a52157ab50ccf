// SPDX-License-Identifier: GPL-2.0-or-later
// Text of the drawing context: the 8 x 8 bitmap font and the stroked fonts.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cp437_glyphs.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/stroke_font.h"

namespace tw::platform {

namespace {

constexpr int BITMAP_CELL = 8;

const StrokeFont* stroke_font_of(Font font) {
  switch (font) {
    case Font::triplex: return &triplex_font();
    case Font::small: return &small_font();
    case Font::sans_serif: return &sans_serif_font();
    case Font::default_font: break;
  }
  return nullptr;
}

int bitmap_scale(const TextSettings& text) { return text.size == 0 ? 1 : text.size; }

// Pixels per font unit across and down.
struct StrokeScale {
  double x, y;
};

StrokeScale stroke_scale(const StrokeFont& font, const TextSettings& text) {
  if (text.size == 0) {
    return {font.natural_scale * text.x_multiplier / text.x_divisor,
            font.natural_scale * text.y_multiplier / text.y_divisor};
  }
  const SizeFactor f = TEXT_SIZE_FACTORS[text.size];
  const double scale = font.natural_scale * f.numerator / f.denominator;
  return {scale, scale};
}

int round_to_pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Strokes are drawn with a pen one font unit wide and high, at least one
// pixel: the triple strokes of the Triplex lie one unit apart, and a thinner
// pen would leave gaps between them once a unit is more than a pixel.
int pen_pixels(double pixels_per_unit) { return std::max(1, static_cast<int>(std::ceil(pixels_per_unit - 1e-9))); }

int stroke_advance_units(const StrokeFont& font, std::string_view text) {
  int units = 0;
  for (const char ch : text) units += font.glyph(static_cast<std::uint8_t>(ch)).advance();
  return units;
}

// Rows below the cell top: font units to pixels, rounded.
int stroke_row(const StrokeFont& font, StrokeScale scale, int y_units) {
  return round_to_pixel((y_units - font.metrics.top) * scale.y);
}

// The pixels a stroked text covers within a box of the screen, collected
// before they are drawn so that exclusive-or drawing inverts each of them
// once where strokes meet or cross.
class StrokeMask {
 public:
  StrokeMask(int left, int top, int right, int bottom)
      : left_(left), top_(top), width_(std::max(right - left + 1, 0)), height_(std::max(bottom - top + 1, 0)),
        bits_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}
  void set(int x, int y) {
    x -= left_;
    y -= top_;
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = 1;
  }
  // The mask's cells of screen row y (within top() to bottom()), from left().
  std::uint8_t* row(int y) {
    return bits_.data() + static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width_);
  }
  const std::uint8_t* row(int y) const {
    return bits_.data() + static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width_);
  }
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return left_ + width_ - 1; }
  int bottom() const { return top_ + height_ - 1; }
  std::vector<std::uint8_t> take_bits() && { return std::move(bits_); }

 private:
  int left_, top_, width_, height_;
  std::vector<std::uint8_t> bits_;
};

// The text layer's record of the pixels a text took.
void keep_ink(SurfaceText& record, StrokeMask&& mask) {
  record.ink_left = mask.left(), record.ink_top = mask.top();
  record.ink_right = mask.right(), record.ink_bottom = mask.bottom();
  record.ink = std::move(mask).take_bits();
}

struct PlacedPoint {
  int x, y;
  bool starts_stroke;
};

// Draws the strokes of a text whose box has its top left corner at (left, top)
// with a pen of one font unit.
StrokeMask rasterise_stroked_text(const StrokeFont& font, StrokeScale scale, std::string_view text, int left, int top,
                                  int screen_width, int screen_height) {
  std::vector<PlacedPoint> points;
  int pen_units = 0;  // the advance of the glyphs before this one
  int min_x = left, max_x = left;
  for (const char ch : text) {
    const StrokeGlyph& glyph = font.glyph(static_cast<std::uint8_t>(ch));
    for (const StrokePoint& p : font.outline(glyph)) {
      const int x = left + round_to_pixel((pen_units + p.x - glyph.left) * scale.x);
      points.push_back({x, top + stroke_row(font, scale, p.y), p.starts_stroke});
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
    }
    pen_units += glyph.advance();
  }
  const int pen_width = pen_pixels(scale.x), pen_height = pen_pixels(scale.y);
  const int bottom = top + stroke_row(font, scale, font.metrics.bottom) + pen_height - 1;
  StrokeMask mask(std::max(min_x, 0), std::max(top, 0), std::min(max_x + pen_width - 1, screen_width - 1),
                  std::min(bottom, screen_height - 1));
  auto stamp = [&](int x, int y) {
    for (int dy = 0; dy < pen_height; ++dy) {
      for (int dx = 0; dx < pen_width; ++dx) mask.set(x + dx, y + dy);
    }
  };
  // Lines are walked on a screen widened by the pen, so that a pen standing
  // just left of or above the screen still marks its edge.
  const int ox = pen_width - 1, oy = pen_height - 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlacedPoint& p = points[i];
    if (p.starts_stroke) {
      stamp(p.x, p.y);  // a stroke of a single point is a dot
      continue;
    }
    const PlacedPoint& from = points[i - 1];
    raster::walk_line(from.x + ox, from.y + oy, p.x + ox, p.y + oy, screen_width + ox, screen_height + oy, 0,
                      [&](int x, int y, long long) { stamp(x - ox, y - oy); });
  }
  return mask;
}

// Each pixel of the mask (which lies on the screen) in the drawing colour
// and write mode, row by row.
void draw_mask(GraphicsSurface& s, const StrokeMask& mask, std::uint8_t colour, bool exclusive_or) {
  const std::size_t width = static_cast<std::size_t>(s.width());
  for (int y = mask.top(); y <= mask.bottom(); ++y) {
    const std::uint8_t* cells = mask.row(y);
    std::uint8_t* pixels = s.pixel_data() + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(mask.left());
    const int count = mask.right() - mask.left() + 1;
    for (int i = 0; i < count; ++i) {
      if (cells[i]) pixels[i] = exclusive_or ? static_cast<std::uint8_t>(pixels[i] ^ colour) : colour;
    }
  }
}

// Each glyph row's eight bits as eight bytes in screen order, 0xFF where a
// bit is set (the leftmost pixel is the row's highest bit).
constexpr std::array<std::array<std::uint8_t, BITMAP_CELL>, 256> make_row_masks() {
  std::array<std::array<std::uint8_t, BITMAP_CELL>, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < BITMAP_CELL; ++x) masks[bits][static_cast<std::size_t>(x)] = glyph_pixel(static_cast<std::uint8_t>(bits), x) ? 0xFF : 0;
  }
  return masks;
}
constexpr auto ROW_MASKS = make_row_masks();

// One glyph row of eight pixels at size 1, wholly on the screen, as eight
// bytes at once: the pixels and their ink marks.
void draw_glyph_row(std::uint8_t* pixels, std::uint8_t* cells, unsigned bits, std::uint8_t colour, bool exclusive_or) {
  if (bits == 0) return;
  constexpr std::uint64_t ONES = 0x0101010101010101ULL;
  std::uint64_t mask, screen, ink;
  std::memcpy(&mask, ROW_MASKS[bits].data(), sizeof mask);
  std::memcpy(&screen, pixels, sizeof screen);
  std::memcpy(&ink, cells, sizeof ink);
  const std::uint64_t paint = ONES * colour & mask;
  screen = exclusive_or ? screen ^ paint : (screen & ~mask) | paint;
  ink |= ONES & mask;
  std::memcpy(pixels, &screen, sizeof screen);
  std::memcpy(cells, &ink, sizeof ink);
}

// The 8 x 8 glyphs of a text whose box starts at (left, top), each bit a
// block of n x n pixels, drawn and marked in `ink` (the box as it lies on
// the screen).  Glyphs never overlap, so every pixel is drawn once.
void draw_bitmap_text(GraphicsSurface& s, std::string_view text, int left, int top, int n, std::uint8_t colour,
                      bool exclusive_or, StrokeMask& ink) {
  const auto& glyphs = cp437_glyphs_8x8();
  const int width = s.width(), height = s.height();
  const int ink_left = ink.left();
  std::uint8_t* const screen = s.pixel_data();
  // Row by row of the box; everything the loops read is held in locals, as
  // the byte stores could otherwise alias it.
  for (int row = 0; row < BITMAP_CELL; ++row) {
    for (int dy = 0; dy < n; ++dy) {
      const int y = top + row * n + dy;
      if (y < 0 || y >= height) continue;
      std::uint8_t* const pixels = screen + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      std::uint8_t* const cells = ink.row(y);
      for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned bits = glyphs[static_cast<std::uint8_t>(text[i])][static_cast<std::size_t>(row)];
        const int cell_left = left + static_cast<int>(i) * BITMAP_CELL * n;
        if (n == 1 && cell_left >= 0 && cell_left <= width - BITMAP_CELL) {
          draw_glyph_row(pixels + cell_left, cells + (cell_left - ink_left), bits, colour, exclusive_or);
          continue;
        }
        for (unsigned rest = bits; rest != 0; rest &= rest - 1) {  // the set bits, the rightmost first
          const int first = cell_left + (BITMAP_CELL - 1 - std::countr_zero(rest)) * n;
          for (int x = std::max(first, 0); x < first + n && x < width; ++x) {
            pixels[x] = exclusive_or ? static_cast<std::uint8_t>(pixels[x] ^ colour) : colour;
            cells[x - ink_left] = 1;
          }
        }
      }
    }
  }
}

}  // namespace

void GraphicsContext::set_text_style(Font font, TextDirection direction, int size) {
  if (!require_open()) return;
  const int number = static_cast<int>(font);
  if (number < 0 || number >= FONT_COUNT) return fail(GraphicsError::invalid_font_number);
  if (direction != TextDirection::horizontal) return fail(GraphicsError::invalid_text_direction);
  if (size < 0 || size > MAX_TEXT_SIZE) return fail(GraphicsError::invalid_text_size);
  text_.font = font;
  text_.direction = direction;
  text_.size = size;
}

void GraphicsContext::set_user_char_size(int x_multiplier, int x_divisor, int y_multiplier, int y_divisor) {
  if (!require_open()) return;
  if (x_multiplier <= 0 || x_divisor <= 0 || y_multiplier <= 0 || y_divisor <= 0) {
    return fail(GraphicsError::invalid_parameter);
  }
  text_.x_multiplier = x_multiplier;
  text_.x_divisor = x_divisor;
  text_.y_multiplier = y_multiplier;
  text_.y_divisor = y_divisor;
  text_.size = 0;
}

void GraphicsContext::set_text_justify(HorizontalJustify horizontal, VerticalJustify vertical) {
  if (!require_open()) return;
  const bool horizontal_ok = horizontal == HorizontalJustify::left || horizontal == HorizontalJustify::centre ||
                             horizontal == HorizontalJustify::right;
  const bool vertical_ok = vertical == VerticalJustify::top || vertical == VerticalJustify::centre ||
                           vertical == VerticalJustify::bottom;
  if (!horizontal_ok || !vertical_ok) return fail(GraphicsError::invalid_parameter);
  text_.horizontal = horizontal;
  text_.vertical = vertical;
}

int GraphicsContext::text_width(std::string_view text) const {
  if (const StrokeFont* font = stroke_font_of(text_.font)) {
    return round_to_pixel(stroke_advance_units(*font, text) * stroke_scale(*font, text_).x);
  }
  return static_cast<int>(text.size()) * BITMAP_CELL * bitmap_scale(text_);
}

int GraphicsContext::text_height(std::string_view) const {
  if (const StrokeFont* font = stroke_font_of(text_.font)) {
    return stroke_row(*font, stroke_scale(*font, text_), font->metrics.baseline) + 1;
  }
  return BITMAP_CELL * bitmap_scale(text_);
}

void GraphicsContext::out_text_xy(int x, int y, std::string_view text) {
  if (!require_open() || text.empty()) return;
  const int width = text_width(text), height = text_height(text);
  int left = x, top = y;
  if (text_.horizontal == HorizontalJustify::centre) left = x - width / 2;
  if (text_.horizontal == HorizontalJustify::right) left = x - width + 1;
  if (text_.vertical == VerticalJustify::centre) top = y - height / 2;
  if (text_.vertical == VerticalJustify::bottom) top = y - height + 1;

  auto& s = *surface();
  const std::uint8_t c = device_colour(colour_);
  const TextAlignment alignment = text_.horizontal == HorizontalJustify::centre  ? TextAlignment::centre
                                  : text_.horizontal == HorizontalJustify::right ? TextAlignment::right
                                                                                 : TextAlignment::left;
  SurfaceText record;
  record.left = left, record.top = top, record.right = left + width - 1, record.bottom = top + height - 1;
  record.alignment = alignment;
  record.colour = c;
  record.exclusive_or = write_mode_ == WriteMode::exclusive_or;
  record.text = std::string(text);
  const StrokeFont* font = stroke_font_of(text_.font);
  if (font == nullptr) {
    StrokeMask ink(std::max(left, 0), std::max(top, 0), std::min(record.right, s.width() - 1),
                   std::min(record.bottom, s.height() - 1));
    draw_bitmap_text(s, text, left, top, bitmap_scale(text_), c, record.exclusive_or, ink);
    keep_ink(record, std::move(ink));
    s.add_text(std::move(record));
    return;
  }

  StrokeMask mask = rasterise_stroked_text(*font, stroke_scale(*font, text_), text, left, top, s.width(), s.height());
  draw_mask(s, mask, c, record.exclusive_or);
  keep_ink(record, std::move(mask));
  s.add_text(std::move(record));
}

}  // namespace tw::platform
