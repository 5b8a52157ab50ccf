// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/screen_dump.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/output_file.h"

namespace tw::platform {

std::string screen_text_utf8(const TextScreen& screen) {
  std::string out;
  out.reserve(TEXT_ROWS * (TEXT_COLS * 3 + 1));
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < TEXT_COLS; ++col) append_utf8(out, cp437_to_unicode(screen.at(row, col).ch));
    out += '\n';
  }
  return out;
}

std::string screen_attributes_hex(const TextScreen& screen) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(TEXT_ROWS * TEXT_COLS * 3);
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < TEXT_COLS; ++col) {
      const std::uint8_t attr = screen.at(row, col).attr;
      if (col > 0) out += ' ';
      out += HEX[attr >> 4];
      out += HEX[attr & 15];
    }
    out += '\n';
  }
  return out;
}

namespace {

struct PngImage {
  png_image image{};
  std::vector<png_byte> colormap;
  std::vector<png_byte> rows;

  explicit PngImage(const GraphicsSurface& surface) {
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    for (int i = 0; i < 16; ++i) {
      const Rgb c = surface.shown_colour(static_cast<std::uint8_t>(i));
      colormap.insert(colormap.end(), {c.r, c.g, c.b});
    }
    rows.assign(surface.pixels().begin(), surface.pixels().end());
  }
  ~PngImage() { png_image_free(&image); }
};

}  // namespace

bool write_png(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  std::string png;
  if (!encode_png(surface, png, error)) return false;
  error = write_output_file(path, png);
  return error.empty();
}

bool encode_png(const GraphicsSurface& surface, std::string& out, std::string& error) {
  PngImage png(surface);
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, png.rows.data(), 0, png.colormap.data())) {
    error = png.image.message;
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, png.rows.data(), 0, png.colormap.data())) {
    error = png.image.message;
    return false;
  }
  out.resize(size);
  return true;
}

}  // namespace tw::platform
