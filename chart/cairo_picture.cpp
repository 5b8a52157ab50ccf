// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/cairo_picture.h"

#include <cairo.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/vector_glyphs.h"
#include "platform/png_chunks.h"

namespace tw {

namespace {

constexpr int PNG_COMPRESSION = 1;  // zlib's fastest

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;

void set_colour(cairo_t* cr, platform::Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void trace_points(cairo_t* cr, std::span<const VectorPoint> points, double unit_x = 1, double unit_y = 1) {
  cairo_move_to(cr, points[0].x / unit_x, points[0].y / unit_y);
  if (points.size() == 1) cairo_line_to(cr, points[0].x / unit_x, points[0].y / unit_y);  // a dot
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x / unit_x, points[i].y / unit_y);
}

// The 8 x 8 glyphs as the boxes of their rows' runs: at a whole scale their
// edges fall on pixel edges, so they stay as sharp as the screen's.  (Not a
// cairo font: cairo's font caches take their locks in an order that
// ThreadSanitizer reports as a possible deadlock between threads.)
void draw_bitmap_text(cairo_t* cr, const VectorText& t) {
  const int cell = BITMAP_GLYPH_CELL * t.block;
  const std::size_t end = std::min(t.text.size(), std::size_t{t.first_glyph} + t.glyph_count);
  for (std::size_t i = t.first_glyph; i < end; ++i) {
    const double left = t.left + static_cast<double>(i) * cell;
    for (const GlyphRun& run : bitmap_glyph_runs(static_cast<std::uint8_t>(t.text[i]))) {
      cairo_rectangle(cr, left + run.left * t.block, t.top + run.row * t.block, run.length * t.block, t.block);
    }
  }
  cairo_fill(cr);
}

// How the strokes are smoothed: at the screen's own size as finely as cairo
// can (a line there is a pixel wide, its edges most of what it shows); at
// twice the size and more with cairo's faster scan converter, as smooth for
// these thin lines and a fifth of a chart's drawing time less.
cairo_antialias_t stroke_antialias(int scale) { return scale > 1 ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT; }

// The pen's path with the pen: a pen wider than it is high draws in pen units, scaled.
void draw_stroked_text(cairo_t* cr, const VectorText& t, cairo_antialias_t antialias) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const bool square = t.pen_width == t.pen_height;
  const double ux = square ? 1 : t.pen_width, uy = square ? 1 : t.pen_height;
  if (!square) cairo_scale(cr, ux, uy);
  cairo_set_line_width(cr, square ? t.pen_width : 1);
  for_each_text_stroke(t, [&](std::span<const VectorPoint> points, std::size_t) { trace_points(cr, points, ux, uy); });
  cairo_set_antialias(cr, antialias);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void draw_item(cairo_t* cr, const VectorItem& item, cairo_antialias_t antialias) {
  switch (item.kind) {
    case VectorItem::Kind::rects:
      for (const VectorRect& r : item.rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      cairo_fill(cr);
      return;
    case VectorItem::Kind::polyline: {
      static constexpr double DASH[] = {8, 8};
      cairo_set_line_width(cr, item.line_width);
      cairo_set_line_cap(cr, item.dashed ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_dash(cr, DASH, item.dashed ? 2 : 0, 0);
      trace_points(cr, item.points);
      cairo_set_antialias(cr, antialias);
      cairo_stroke(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
      return;
    }
    case VectorItem::Kind::text:
      if (item.text.font == VectorFont::bitmap) {
        draw_bitmap_text(cr, item.text);
      } else {
        draw_stroked_text(cr, item.text, antialias);
      }
      return;
  }
}

// The picture in its own pixel coordinates (the caller sets the transform),
// clipped to the screen as the screen clips it.
void draw_picture(cairo_t* cr, const VectorPicture& picture, VectorPalette palette, int scale) {
  cairo_rectangle(cr, 0, 0, picture.width, picture.height);
  cairo_clip_preserve(cr);
  set_colour(cr, palette_colour(picture, palette, 0));
  cairo_fill(cr);
  for (const VectorItem& item : picture.items) {
    set_colour(cr, palette_colour(picture, palette, item.colour));
    draw_item(cr, item, stroke_antialias(scale));
  }
}

bool cairo_failed(cairo_status_t status, std::string& error) {
  if (status == CAIRO_STATUS_SUCCESS) return false;
  error = std::string("cairo: ") + cairo_status_to_string(status);
  return true;
}

}  // namespace

namespace {

// Draws the picture into `pixels` (`image` sized, each pixel 0x??RRGGBB).
bool draw_image(const VectorPicture& picture, int scale, VectorPalette palette, std::uint32_t* pixels,
                std::string& error) {
  const int width = picture.width * scale, height = picture.height * scale;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (stride != width * 4) {
    error = "cairo: unexpected row stride";
    return false;
  }
  CairoSurface surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                           CAIRO_FORMAT_RGB24, width, height, stride));
  if (cairo_failed(cairo_surface_status(surface.get()), error)) return false;
  CairoContext cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), scale, scale);
  draw_picture(cr.get(), picture, palette, scale);
  if (cairo_failed(cairo_status(cr.get()), error)) return false;
  cr.reset();
  cairo_surface_flush(surface.get());
  return true;
}

bool scale_in_range(int scale, std::string& error) {
  if (scale >= 1 && scale <= MAX_PICTURE_SCALE) return true;
  error = "scale must be 1 to " + std::to_string(MAX_PICTURE_SCALE);
  return false;
}

// An 8-bit RGB PNG of the pixels, each row filtered by its difference from
// the row above (the scaled chart's rows mostly repeat), packed row by row
// by zlib's fastest level as a raw stream in the zlib format whose checksum
// libdeflate sums (many times faster than zlib's own).
bool encode_rgb_png(const std::uint32_t* pixels, int width, int height, std::string& out, std::string& error) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 3 + 1;
  std::vector<std::uint8_t> filtered(row_bytes, 0);
  std::string packed = {0x78, 0x01};  // the zlib header: deflate, 32 K window, fastest
  z_stream z{};
  if (deflateInit2(&z, PNG_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    error = "zlib: out of memory";
    return false;
  }
  std::uint32_t checksum = 1;
  std::uint8_t buffer[64 * 1024];
  bool ok = true;
  const std::vector<std::uint32_t> blank(static_cast<std::size_t>(width), 0);
  bool zeros = false;  // the filtered row holds zeros only
  filtered[0] = 2;     // the "up" filter
  for (int y = 0; y < height && ok; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const std::uint32_t* above = y > 0 ? row - width : blank.data();
    if (std::equal(row, row + width, above)) {
      if (!zeros) std::fill(filtered.begin() + 1, filtered.end(), 0);
      zeros = true;
    } else {
      std::uint8_t* f = filtered.data() + 1;
      for (int x = 0; x < width; ++x, f += 3) {
        const std::uint32_t p = row[x], q = above[x];
        f[0] = static_cast<std::uint8_t>((p >> 16) - (q >> 16));
        f[1] = static_cast<std::uint8_t>((p >> 8) - (q >> 8));
        f[2] = static_cast<std::uint8_t>(p - q);
      }
      zeros = false;
    }
    checksum = libdeflate_adler32(checksum, filtered.data(), row_bytes);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(row_bytes);
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      const int status = deflate(&z, flush);
      ok = status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
      packed.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
    } while (ok && z.avail_out == 0);
  }
  deflateEnd(&z);
  if (!ok) {
    error = "zlib: the image could not be packed";
    return false;
  }
  platform::put_u32(packed, checksum);
  out.assign(platform::PNG_SIGNATURE);
  std::size_t chunk = platform::open_png_chunk(out, "IHDR");
  platform::put_u32(out, static_cast<std::uint32_t>(width));
  platform::put_u32(out, static_cast<std::uint32_t>(height));
  out.append("\x08\x02\x00\x00\x00", 5);  // 8 bits a channel, RGB, deflate, the standard filters, not interlaced
  platform::close_png_chunk(out, chunk);
  chunk = platform::open_png_chunk(out, "IDAT");
  out += packed;
  platform::close_png_chunk(out, chunk);
  platform::close_png_chunk(out, platform::open_png_chunk(out, "IEND"));
  return true;
}

}  // namespace

bool chart_image(const VectorPicture& picture, int scale, VectorPalette palette, PictureImage& image,
                 std::string& error) {
  if (!scale_in_range(scale, error)) return false;
  image.width = picture.width * scale;
  image.height = picture.height * scale;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  if (!draw_image(picture, scale, palette, image.pixels.data(), error)) return false;
  for (std::uint32_t& p : image.pixels) p &= 0x00FFFFFFu;
  return true;
}

bool chart_png(const VectorPicture& picture, int scale, VectorPalette palette, std::string& out, std::string& error) {
  if (!scale_in_range(scale, error)) return false;
  const int width = picture.width * scale, height = picture.height * scale;
  // Not cleared first: the picture's background covers every pixel.
  const std::unique_ptr<std::uint32_t[]> pixels(
      new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
  return draw_image(picture, scale, palette, pixels.get(), error) &&
         encode_rgb_png(pixels.get(), width, height, out, error);
}

}  // namespace tw
