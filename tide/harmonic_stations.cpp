// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/harmonic_stations.h"

namespace tw {

const std::array<HarmonicStation, HARMONIC_STATION_COUNT> harmonic_stations = {{
#include "data/harmonic_stations.inc"
}};

}  // namespace tw
