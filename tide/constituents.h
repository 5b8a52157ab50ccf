// SPDX-License-Identifier: GPL-2.0-or-later
// The 37 tidal constituents, in the order of the United States National
// Ocean Service harmonic constant lists (the order of HarmonicStation's
// amplitudes and epochs), with their speeds.  The node factors and
// equilibrium arguments of a year are computed (tide/constituent_year.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tide/harmonic_station.h"

namespace tw {

struct Constituent {
  std::string_view name;
  double speed;  // degrees per hour
};

inline constexpr std::array<Constituent, CONSTITUENT_COUNT> constituents = {{
    {"M2", 28.9841042}, {"S2", 30.0000000}, {"N2", 28.4397295}, {"K1", 15.0410686},
    {"M4", 57.9682084}, {"O1", 13.9430356}, {"M6", 86.9523127}, {"MK3", 44.0251729},
    {"S4", 60.0000000}, {"MN4", 57.4238337}, {"NU2", 28.5125831}, {"S6", 90.0000000},
    {"MU2", 27.9682084}, {"2N2", 27.8953548}, {"OO1", 16.1391017}, {"LAM2", 29.4556253},
    {"S1", 15.0000000}, {"M1", 14.4966939}, {"J1", 15.5854433}, {"MM", 0.5443747},
    {"SSA", 0.0821373}, {"SA", 0.0410686}, {"MSF", 1.0158958}, {"MF", 1.0980331},
    {"RHO", 13.4715145}, {"Q1", 13.3986609}, {"T2", 29.9589333}, {"R2", 30.0410667},
    {"2Q1", 12.8542862}, {"P1", 14.9589314}, {"2SM2", 31.0158958}, {"M3", 43.4761563},
    {"L2", 29.5284789}, {"2MK3", 42.9271398}, {"K2", 30.0821373}, {"M8", 115.9364166},
    {"MS4", 58.9841042},
}};

}  // namespace tw
