// The 37 tidal constituents, in the order of the United States National
// Ocean Service harmonic constant lists (the order of HarmonicStation's
// amplitudes and epochs), with node factors and equilibrium arguments for
// the prediction year.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tide/harmonic_station.h"

namespace tw {

struct Constituent {
  std::string_view name;
  double speed;                        // degrees per hour
  std::int16_t node_factor;            // f, thousandths
  std::int16_t equilibrium_argument;   // V0 + u, tenths of a degree, at the start of the year
};

// Node factors and arguments are those of 1994; the arguments hold at the
// time origin of the tide model (00:00 of 1 January, see tide_model.h).
inline constexpr std::array<Constituent, CONSTITUENT_COUNT> constituents = {{
    {"M2", 28.9841042, 1024, 2780},    {"S2", 30.0000000, 1000, 0},       {"N2", 28.4397295, 1024, 3350},
    {"K1", 15.0410686, 937, 180},      {"M4", 57.9682084, 1048, 1960},    {"O1", 13.9430356, 897, 2561},
    {"M6", 86.9523127, 1072, 1140},    {"MK3", 44.0251729, 959, 2960},    {"S4", 60.0000000, 1000, 0},
    {"MN4", 57.4238337, 1048, 2529},   {"NU2", 28.5125831, 1024, 1374},   {"S6", 90.0000000, 1000, 0},
    {"MU2", 27.9682084, 1024, 1943},   {"2N2", 27.8953548, 1024, 319},    {"OO1", 16.1391017, 689, 3277},
    {"LAM2", 29.4556253, 1024, 2386},  {"S1", 15.0000000, 1000, 1800},    {"M1", 14.4966939, 1285, 791},
    {"J1", 15.5854433, 914, 3249},     {"MM", 0.5443747, 1081, 3030},     {"SSA", 0.0821373, 1000, 2008},
    {"SA", 0.0410686, 1000, 2804},     {"MSF", 1.0158958, 1024, 820},     {"MF", 1.0980331, 786, 3058},
    {"RHO", 13.4715145, 897, 1155},    {"Q1", 13.3986609, 897, 3131},     {"T2", 29.9589333, 1000, 24},
    {"R2", 30.0410667, 1000, 1776},    {"2Q1", 12.8542862, 897, 100},     {"P1", 14.9589314, 1000, 3496},
    {"2SM2", 31.0158958, 1024, 820},   {"M3", 43.4761563, 1036, 2370},    {"L2", 29.5284789, 1079, 304},
    {"2MK3", 42.9271398, 982, 1780},   {"K2", 30.0821373, 841, 2153},     {"M8", 115.9364166, 1098, 320},
    {"MS4", 58.9841042, 1024, 2780},
}};

}  // namespace tw
