// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace tw::platform {

namespace {

// The glyphs the PC shows for the bytes 0 to 31 and 127; iconv maps those
// bytes to control characters, which is right for text files but not for a screen.
constexpr std::array<char32_t, 32> CONTROL_GLYPHS = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t HOUSE = U'\u2302';

struct Cp437Tables {
  std::array<char32_t, 256> to_unicode{};
  std::unordered_map<char32_t, std::uint8_t> from_unicode;

  Cp437Tables() {
    for (int i = 0; i < 32; ++i) to_unicode[static_cast<std::size_t>(i)] = CONTROL_GLYPHS[static_cast<std::size_t>(i)];
    for (int i = 32; i < 128; ++i) to_unicode[static_cast<std::size_t>(i)] = static_cast<char32_t>(i);
    to_unicode[127] = HOUSE;
    convert_upper_half();
    for (int i = 255; i >= 1; --i) from_unicode[to_unicode[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
  }

  // Bytes 128 to 255 through the C library's converter.
  void convert_upper_half() {
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    for (int i = 128; i < 256; ++i) {
      char32_t result = U'?';
      if (cd != reinterpret_cast<iconv_t>(-1)) {
        char in = static_cast<char>(i);
        unsigned char out[4] = {0, 0, 0, 0};
        char* in_ptr = &in;
        char* out_ptr = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = 4;
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) && out_left == 0) {
          result = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
      to_unicode[static_cast<std::size_t>(i)] = result;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

const Cp437Tables& tables() {
  static const Cp437Tables instance;
  return instance;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t ch) { return tables().to_unicode[ch]; }

std::uint8_t unicode_to_cp437(char32_t code_point, std::uint8_t fallback) {
  const auto& map = tables().from_unicode;
  const auto it = map.find(code_point);
  return it == map.end() ? fallback : it->second;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8_from_cp437(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      append_utf8(out, cp437_to_unicode(byte));
    }
  }
  return out;
}

}  // namespace tw::platform

namespace tw::platform {

std::string cp437_from_utf8(std::string_view text, std::uint8_t fallback) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += static_cast<char>(fallback);
      ++i;
      continue;
    }
    out += static_cast<char>(cp >= 0x20 && cp < 0x7F ? static_cast<std::uint8_t>(cp) : unicode_to_cp437(cp, fallback));
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace tw::platform
