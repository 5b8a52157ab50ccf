// Node factors and equilibrium arguments of the 37 constituents for one year.
#pragma once

#include <array>
#include <cstdint>

#include "tide/harmonic_station.h"

namespace tw {

struct YearConstituent {
  std::int16_t node_factor;           // f, thousandths, for the middle of the year
  std::int16_t equilibrium_argument;  // V0 + u, tenths of a degree, at 00:00 UT on 1 January
};

using ConstituentYear = std::array<YearConstituent, CONSTITUENT_COUNT>;

// The table of a year (FIRST_PREDICTION_YEAR to LAST_PREDICTION_YEAR), in
// the order of `constituents`.
ConstituentYear constituent_year(int year);

}  // namespace tw
