// SPDX-License-Identifier: GPL-2.0-or-later
// The harmonic constants of a reference tide station.
#pragma once

#include <array>
#include <cstdint>

namespace tw {

inline constexpr int CONSTITUENT_COUNT = 37;

struct HarmonicStation {
  std::int16_t max_rise = 0;   // tenths of a foot above local mean sea level the axis must reach
  std::int16_t local_msl = 0;  // tenths of a foot of local mean sea level above the chart's zero line
  std::array<std::int16_t, CONSTITUENT_COUNT> amplitudes{};  // thousandths of a foot; 0 = not used
  std::array<std::int16_t, CONSTITUENT_COUNT> epochs{};      // tenths of a degree, 0 to 3599
};

}  // namespace tw
