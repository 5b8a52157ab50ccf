// SPDX-License-Identifier: GPL-2.0-or-later
// The astronomy engine's time scale and angle helpers.
//
// Time is counted as a day number: days, with fraction, from 1899 December 31
// at 12:00 UT (Julian Date minus 2415020.0); 0h UT of any date ends in .5.
// Angles are radians, times of day and sidereal times are hours.
#pragma once

#include <cstdint>

namespace tw {

inline constexpr double PI = 3.141592653589793;
inline constexpr double TWO_PI = 6.283185307179586;

// Degrees to radians and back, multiplying before dividing.
constexpr double radians_from_degrees(double degrees) { return degrees * PI / 180.0; }
constexpr double hours_from_radians(double angle) { return angle * 180.0 / PI / 15.0; }

// Julian centuries of a day number, the time argument of the polynomial series.
constexpr double julian_centuries(double d) { return d / 36525.0; }

// Fractional part x - trunc(x), truncating toward zero through a 32-bit
// integer.  360 * frac(rate * T) turns a count of revolutions into degrees
// without losing precision to the large whole part.
constexpr double frac(double x) { return x - static_cast<double>(static_cast<std::int32_t>(x)); }

// Day number of a calendar date.
//   month 1..12; day of the month, a fraction of a day allowed (1.5 = noon on
//   the 1st); year with no year 0 (-1 is the year before 1).
//   Dates before 1582 October 15 are Julian calendar dates, later ones Gregorian.
// Method: the classical Julian-day formula with the Gregorian reform term.
double day_number_from_date(std::int16_t month, double day, std::int16_t year);

// Calendar date of a day number, the inverse of day_number_from_date.
//   Out: month 1..12, day with fraction, year (no year 0).  Instants up to
//   1582 October 4 give Julian calendar dates, later ones Gregorian dates.
void date_from_day_number(double d, std::int16_t& month, double& day, std::int16_t& year);

// Day number of the 0h UT that precedes d: floor(d - 0.5) + 0.5.
double day_start(double d);

// Hours of UT since day_start(d), in [0, 24).
double hours_of_day(double d);

// Folds value into [0, period): adds the period while below 0, then
// subtracts it while at or above the period (the period itself becomes 0).
// The value must be finite and the period positive.
void normalise_range(double& value, double period);

// Greenwich mean sidereal time in hours, [0, 24).
//   d0: a day start (a value day_start returned); ut_hours: UT since d0.
//   The sidereal offset of the day is computed from 0h UT of January 0 of
//   d0's year and kept in a one-entry cache keyed by d0, one per thread.
double greenwich_sidereal_time(double d0, double ut_hours);

// Local mean sidereal time in hours, [0, 24), of day number d at a longitude
// in radians, east positive.
double local_sidereal_time(double d, double east_longitude);

}  // namespace tw
