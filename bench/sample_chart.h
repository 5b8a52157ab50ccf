// SPDX-License-Identifier: GPL-2.0-or-later
// The chart the benchmarks draw: Sandy Hook on 21 June, a tide station in
// the tide view, the one with the most drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "places/place_selection.h"

namespace tw::bench {

// A gazetteer place on a date (month 0 to 11), as the place menus apply it.
inline CurrentSettings gazetteer_place_on(std::string_view name, int year, int month, int day) {
  CurrentSettings settings;
  select_place_named(settings, name);
  settings.prediction_year = static_cast<std::int16_t>(year);
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(day);
  return settings;
}

inline CurrentSettings sandy_hook() { return gazetteer_place_on("Sandy Hook", 1994, 5, 21); }

}  // namespace tw::bench
