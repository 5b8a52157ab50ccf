// SPDX-License-Identifier: GPL-2.0-or-later
// Six places spread over the gazetteer (north to Albany, south to Cape May,
// west to the Delaware), at which the fast astronomy is held to the plain
// scalar searches (lockstep_test.cpp, sky_run_test.cpp).
#pragma once

#include <cstdint>

namespace tw::testing {

struct TestPlace {
  const char* name;
  std::int16_t latitude, longitude;  // degrees x 100 + minutes, north and west
};

inline constexpr TestPlace SIX_PLACES[] = {
    {"Sandy Hook", 4028, 7401}, {"Albany", 4239, 7345},      {"Cape May", 3856, 7455},
    {"Trenton", 4013, 7445},    {"Phillipsburg", 4041, 7511}, {"Atlantic City", 3921, 7425},
};

}  // namespace tw::testing
