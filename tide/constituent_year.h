// SPDX-License-Identifier: GPL-2.0-or-later
// Node factors and equilibrium arguments of the 37 constituents for a year,
// computed from the astronomical arguments of that year.
#pragma once

#include <array>
#include <cstdint>

#include "tide/harmonic_station.h"

namespace tw {

struct YearConstituent {
  std::int16_t node_factor = 1000;        // f, thousandths
  std::int16_t equilibrium_argument = 0;  // V0 + u, tenths of a degree, 0..3599
};

// One year's values, in the order and with the names of `constituents`
// (tide/constituents.h).
using YearConstituents = std::array<YearConstituent, CONSTITUENT_COUNT>;

// The node factors and equilibrium arguments of a year.
//   In: the year (Gregorian calendar).
//   Out: for each constituent, f for the middle of the year (the instant
//   half the year's length after 00:00 UT on 1 January: 12:00 on 2 July,
//   or 00:00 on 2 July in a leap year), rounded to thousandths; and V0 + u,
//   V0 at 00:00 UT on 1 January for the meridian of Greenwich and u for the
//   middle of the year, rounded to tenths of a degree in 0..3599 (a value
//   that rounds to 360.0 degrees is 0).  The harmonic model counts its hours
//   from 00:00 local standard time with epochs referred to the local time
//   meridian, which is the way these Greenwich values are meant to be used.
//   Edges: checked against published tables for 1900..2100.  Any other year
//   is computed by the same formulas and gives values in the same ranges;
//   their accuracy falls off slowly with the distance from 1900.
//   Cost: about 30 trigonometric functions; no state, no allocation.
// Method: Schureman, Manual of Harmonic Analysis and Prediction of Tides
//   (US Coast and Geodetic Survey Special Publication 98, 1958): the mean
//   longitudes s, h, p, N, p1 of his Table 1 as polynomials in Julian
//   centuries from 1899 December 31 12:00; I, nu, xi from the inclinations
//   23.452 and 5.145 degrees; nu' and 2nu'' of K1 and K2; P = p - xi with
//   Q and 1/Qa of M1 and R and 1/Ra of L2; the node factor formulas of his
//   Table 2 with their printed mean values (73 to 78, 149, 207, 215, 227,
//   235).  Compound constituents take the sums of their members' V and u
//   and the product of their f.
YearConstituents year_constituents(int year);

// The table published for 1994 with the reference stations' harmonic
// constants (year_constituents(1994) agrees with it within one unit of the
// last digit in every value).
extern const YearConstituents PUBLISHED_1994_CONSTITUENTS;

// The table the tide model works with for a year: the published one for
// 1994, so that the curves of 1994 stay exactly what they have always
// been, and year_constituents for every other year.
YearConstituents tide_year_table(int year);

}  // namespace tw
