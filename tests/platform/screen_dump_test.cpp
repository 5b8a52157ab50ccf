// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG of the graphics screen, read back by libpng: a 4-bit indexed
// picture of the surface's own size whose palette is the 16 colours the
// screen shows and whose indexes are the surface's pixels, at every width
// (odd ones end a row in half a byte) and in the two-colour mode.
#include "platform/screen_dump.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tw::platform {
namespace {

struct DecodedPng {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indexes;  // one a pixel, row by row
};

struct MemoryReader {
  const std::string& bytes;
  std::size_t at = 8;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto& r = *static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (r.at + length > r.bytes.size()) png_error(png, "read past the end");
  std::memcpy(out, r.bytes.data() + r.at, length);
  r.at += length;
}

// libpng's low-level reader, which gives the palette and the indexes as stored.
bool decode(const std::string& bytes, DecodedPng& out) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{bytes};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, read_from_memory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.colour_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) != 0) {
    for (int i = 0; i < entries; ++i) out.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  }
  png_set_packing(png);  // one byte an index
  png_read_update_info(png, info);
  out.indexes.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  std::vector<png_bytep> rows;
  for (int y = 0; y < out.height; ++y) rows.push_back(out.indexes.data() + static_cast<std::size_t>(y) * out.width);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

TEST(ScreenPng, ReadsBackAsTheSurfacesIndexesAndColours) {
  struct Case {
    int width, height, colours;
  };
  std::string png = "bytes of an earlier picture", error;  // replaced, not appended to
  for (const Case c : {Case{640, 480, 16}, Case{640, 200, 2}, Case{7, 3, 16}, Case{13, 2, 16}, Case{1, 1, 16}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.colours));
    GraphicsSurface surface(c.width, c.height, c.colours);
    // Every index in every column position of a byte, on neighbouring rows
    // that differ.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        surface.set_pixel(x, y, static_cast<std::uint8_t>(c.colours == 2 ? (x * 7 + y) % 3 % 2 : (x * 5 + y * 3) % 16));
      }
    }
    ASSERT_TRUE(encode_png(surface, png, error)) << error;
    DecodedPng d;
    ASSERT_TRUE(decode(png, d)) << "libpng cannot read it";
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.bit_depth, 4);
    EXPECT_EQ(d.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(d.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d.palette[static_cast<std::size_t>(i)], surface.shown_colour(static_cast<std::uint8_t>(i))) << i;
    EXPECT_EQ(d.indexes, surface.pixels());
  }
}

}  // namespace
}  // namespace tw::platform
