// SPDX-License-Identifier: GPL-2.0-or-later
// The harmonic constants of the six reference stations the coastal regions refer to.
#pragma once

#include <array>

#include "tide/harmonic_station.h"

namespace tw {

inline constexpr int HARMONIC_STATION_COUNT = 6;

// Records 1 to 6 are at indexes 0 to 5.
extern const std::array<HarmonicStation, HARMONIC_STATION_COUNT> harmonic_stations;

}  // namespace tw
