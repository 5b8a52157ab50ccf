// SPDX-License-Identifier: GPL-2.0-or-later
// Integer products and quotients of the printing engine, taken to the
// nearest whole number with halves away from zero.
#pragma once

#include <cstdint>

namespace tw {

// numerator / denominator to the nearest integer, halves away from zero;
// 0 when the denominator is 0.
constexpr std::int64_t divide_rounded(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return 0;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t half = denominator / 2;
  const bool exact_half = denominator % 2 == 0;
  const std::int64_t magnitude = numerator < 0 ? -numerator : numerator;
  std::int64_t q = magnitude / denominator;
  const std::int64_t r = magnitude % denominator;
  if (r > half || (exact_half && r == half)) ++q;
  return numerator < 0 ? -q : q;
}

// a * b / c, rounded as above, without overflow for 32-bit operands.
constexpr std::int64_t scale_rounded(std::int64_t a, std::int64_t b, std::int64_t c) { return divide_rounded(a * b, c); }

}  // namespace tw
