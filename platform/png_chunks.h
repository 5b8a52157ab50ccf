// SPDX-License-Identifier: GPL-2.0-or-later
// The framing of a PNG file, for the encoders that write their own: the
// signature, and chunks of a length, a type, the data and the CRC of type
// and data (by libdeflate).
#pragma once

#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::platform {

inline constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1A\n", 8};

// `v` as four bytes, the highest first.
inline void put_u32(std::string& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
  out.append(bytes, 4);
}

// open_png_chunk writes a chunk's length (as yet 0) and type and gives where
// it starts; its data follows; close_png_chunk fills in the length and
// appends the CRC.
inline std::size_t open_png_chunk(std::string& out, const char (&type)[5]) {
  const std::size_t at = out.size();
  put_u32(out, 0);
  out.append(type, 4);
  return at;
}

inline void close_png_chunk(std::string& out, std::size_t length_at) {
  const std::size_t data_at = length_at + 8;
  const std::size_t length = out.size() - data_at;
  for (int i = 0; i < 4; ++i) out[length_at + static_cast<std::size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
  put_u32(out, static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + length_at + 4, length + 4)));
}

}  // namespace tw::platform
