// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/delta_t.h"

namespace tw {

namespace {

// Gives the seconds between Universal and Terrestrial Time by turning a day number into a decimal
// year and picking the formula for that year. The tests check upper limits only, so they must stay
// in ascending order.
constexpr double DAYS_PER_YEAR = 365.2425;  // the Gregorian year, as the decimal years of the polynomials count
constexpr double DAY_NUMBER_2000 = 36525.0 - 0.5;  // 2000 January 1, 0h UT
constexpr double SECONDS_PER_DAY = 86400.0;

double long_term(double year) {
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

}  // namespace

double delta_t_seconds(double d) {
  const double y = 2000.0 + (d - DAY_NUMBER_2000) / DAYS_PER_YEAR;
  if (y < 1800.0) return long_term(y);
  if (y < 1860.0) {
    const double t = y - 1800.0;
    return 13.72 + t * (-0.332447 + t * (0.0068612 + t * (0.0041116 + t * (-0.00037436 +
           t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900.0) {
    const double t = y - 1860.0;
    return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
  }
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 + t * -0.000197)));
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961.0) {
    // Here t counts from a year inside the piece, not from its start, so it runs from -9 to 11.
    const double t = y - 1950.0;
    return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
  }
  if (y < 1986.0) {
    const double t = y - 1975.0;
    return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
  }
  if (y < 2005.0) {
    const double t = y - 2000.0;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050.0) {
    const double t = y - 2000.0;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  // The correction shrinks to zero at 2150, where the plain parabola takes over without a jump.
  // For 2100: 230.88 - 0.5628 * 50 = 202.74 s.
  if (y < 2150.0) return long_term(y) - 0.5628 * (2150.0 - y);
  return long_term(y);
}

// Seconds become a fraction of a day: 63.86 s in 2000 adds about 0.00074.
double terrestrial_day_number(double d) { return d + delta_t_seconds(d) / SECONDS_PER_DAY; }

}  // namespace tw
