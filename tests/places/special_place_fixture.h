// SPDX-License-Identifier: GPL-2.0-or-later
// A special place made in one line, for the tests of the places, the
// profile and the dialogs.
#pragma once

#include <cstdint>
#include <string_view>

#include "places/special_places.h"

namespace tw::testing {

inline SpecialPlace special_place(std::string_view name, std::int16_t latitude = 4034,
                                  std::int16_t longitude = 7359, std::int16_t time_zone = 5) {
  SpecialPlace p;
  set_special_place_name(p, name);
  p.latitude = latitude;
  p.longitude = longitude;
  p.time_zone = time_zone;
  return p;
}

}  // namespace tw::testing
