// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/screen_dump.h"

#include <libdeflate.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cp437.h"
#include "platform/output_file.h"
#include "platform/png_chunks.h"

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

// The PNG of a screen: 4-bit colour indexes (two pixels a byte, the left one
// in the high nibble), each row unfiltered, the 16 colours the screen shows
// as its palette, compressed once by libdeflate into one zlib stream.
constexpr int PNG_COLOURS = 16;
constexpr int DEFLATE_LEVEL = 5;  // a quarter faster than 6 on a chart, 1 % larger

// Eight pixels (one a byte, the first in the lowest) as four bytes of two
// pixels each, the left one in the high nibble.
std::uint32_t pack_eight(std::uint64_t v) {
  v &= 0x0F0F0F0F0F0F0F0FULL;
  v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFULL;  // pairs in the even bytes
  v = (v | (v >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<std::uint32_t>(v | (v >> 16));
}

// The pixels as PNG rows: a filter byte (0, none) and the packed indexes,
// every byte written (the buffer is not cleared first: a program that
// writes one picture pays for each page it touches).
std::unique_ptr<std::uint8_t[]> png_rows(const GraphicsSurface& surface, std::size_t& size) {
  const std::size_t width = static_cast<std::size_t>(surface.width());
  const std::size_t row_bytes = 1 + (width + 1) / 2;
  size = row_bytes * static_cast<std::size_t>(surface.height());
  std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[size]);
  const std::uint8_t* pixel = surface.pixels().data();
  for (std::size_t y = 0; y < static_cast<std::size_t>(surface.height()); ++y, pixel += width) {
    std::uint8_t* row = rows.get() + y * row_bytes;
    row[0] = 0;
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, pixel + x, sizeof eight);
      if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
      const std::uint32_t packed = pack_eight(eight);
      for (int i = 0; i < 4; ++i) row[1 + x / 2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(packed >> (8 * i));
    }
    for (; x < width; ++x) {
      std::uint8_t& byte = row[1 + x / 2];
      byte = static_cast<std::uint8_t>(x % 2 ? byte | (pixel[x] & 15) : (pixel[x] & 15) << 4);
    }
  }
  return rows;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

bool write_png(const GraphicsSurface& surface, const std::string& path, std::string& error) {
  std::string png;
  if (!encode_png(surface, png, error)) return false;
  error = write_output_file(path, png);
  return error.empty();
}

bool encode_png(const GraphicsSurface& surface, std::string& out, std::string& error) {
  if (surface.width() <= 0 || surface.height() <= 0) {
    error = "an empty picture has no PNG";
    return false;
  }
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(DEFLATE_LEVEL));
  if (!compressor) {
    error = "out of memory for the PNG compressor";
    return false;
  }
  std::size_t rows_size = 0;
  const std::unique_ptr<std::uint8_t[]> rows = png_rows(surface, rows_size);

  out.clear();
  out.append(PNG_SIGNATURE);
  std::size_t chunk = open_png_chunk(out, "IHDR");
  put_u32(out, static_cast<std::uint32_t>(surface.width()));
  put_u32(out, static_cast<std::uint32_t>(surface.height()));
  out.append("\x04\x03\x00\x00\x00", 5);  // 4 bits, indexed colour, deflate, the standard filters, not interlaced
  close_png_chunk(out, chunk);
  chunk = open_png_chunk(out, "sRGB");
  out += '\0';  // the screen's colours are sRGB, perceptual intent
  close_png_chunk(out, chunk);
  chunk = open_png_chunk(out, "PLTE");
  for (int i = 0; i < PNG_COLOURS; ++i) {
    const Rgb c = surface.shown_colour(static_cast<std::uint8_t>(i));
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
  }
  close_png_chunk(out, chunk);
  // Into a buffer of the worst case's size, of which only the pages the
  // compressed bytes take are ever touched.
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows_size);
  const std::unique_ptr<char[]> compressed(new char[bound]);
  const std::size_t compressed_size =
      libdeflate_zlib_compress(compressor.get(), rows.get(), rows_size, compressed.get(), bound);
  if (compressed_size == 0) {
    error = "the PNG's pixels did not compress";
    return false;
  }
  chunk = open_png_chunk(out, "IDAT");
  out.append(compressed.get(), compressed_size);
  close_png_chunk(out, chunk);
  close_png_chunk(out, open_png_chunk(out, "IEND"));
  return true;
}

}  // namespace tw::platform
