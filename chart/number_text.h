// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers written into the vector pictures' documents (SVG path data, PDF
// content): whole numbers as they are, others to a few decimals without
// trailing zeros, never in exponent form.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace tw {

inline void append_number(std::string& out, double value, int decimals = 2) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  char buffer[48];
  std::to_chars_result r{};
  if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) {
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
  } else {
    r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    while (r.ptr[-1] == '0') --r.ptr;
  }
  out.append(buffer, r.ptr);
}

}  // namespace tw
