// SPDX-License-Identifier: GPL-2.0-or-later
// Reading base64 back (RFC 4648 with padding), for tests that check what a
// program encoded.  Stops at the first character that is not a digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::test {

inline std::string base64_decode(std::string_view text) {
  static constexpr std::string_view DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t digit = DIGITS.find(c);
    if (digit == std::string_view::npos) break;
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    if ((count += 6) >= 8) out += static_cast<char>((bits >> (count -= 8)) & 0xFF);
  }
  return out;
}

}  // namespace tw::test
