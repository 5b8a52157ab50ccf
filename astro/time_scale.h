// SPDX-License-Identifier: GPL-2.0-or-later
// The astronomy engine's time scale and angle helpers.
//
// Time is counted as a day number: days, with fraction, from 1899 December 31
// at 12:00 UT (Julian Date minus 2415020.0); 0h UT of any date ends in .5.
// Angles are radians, times of day and sidereal times are hours.
#pragma once

#include <cstdint>
#include <numbers>

namespace tw {

inline constexpr double PI = std::numbers::pi;
inline constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Degrees to radians and back, multiplying before dividing.
//   Given: degrees; or angle, radians.
//   Returned: radians; or hours of angle (15 degrees to the hour).
//   Edges: none; any finite value.
//   Method: x * PI / 180 and x * 180 / PI / 15, in that order of operations.
constexpr double radians_from_degrees(double degrees) { return degrees * PI / 180.0; }
constexpr double hours_from_radians(double angle) { return angle * 180.0 / PI / 15.0; }

// Julian centuries of a day number, the time argument of the polynomial series.
//   Given: d, day number.
//   Returned: Julian centuries (36525 days) from 1899 December 31, 12:00 UT.
//   Edges: none; negative before the epoch.
//   Method: d / 36525.
constexpr double julian_centuries(double d) { return d / 36525.0; }

// Fractional part of a count: 360 * frac(rate * T) turns a count of
// revolutions into degrees without losing precision to the large whole part.
//   Given: x, any unit, |x| < 2^31.
//   Returned: x - trunc(x), in x's unit: negative for a negative x.
//   Edges: the truncation goes through a 32-bit integer, so |x| must stay
//   below 2^31.
//   Method: x less x converted to int32 and back.
constexpr double frac(double x) { return x - static_cast<double>(static_cast<std::int32_t>(x)); }

// Day number of a calendar date.
//   Given: month 1..12; day of the month, days, a fraction allowed (1.5 is
//   noon on the 1st); year with no year 0 (-1 is the year before 1).
//   Returned: the day number of that instant (UT).
//   Edges: dates before 1582 October 15 are Julian calendar dates, later
//   ones Gregorian; years are 16 bits.
//   Method: the classical Julian-day formula with the Gregorian reform term.
double day_number_from_date(std::int16_t month, double day, std::int16_t year);

// Calendar date of a day number, the inverse of day_number_from_date.
//   Given: d, day number (UT).
//   Returned: month 1..12, day of the month with fraction (days), year (no
//   year 0).
//   Edges: instants up to 1582 October 4 give Julian calendar dates, later
//   ones Gregorian dates.
//   Method: the classical inverse of the Julian-day formula.
void date_from_day_number(double d, std::int16_t& month, double& day, std::int16_t& year);

// Day number of the 0h UT that precedes an instant.
//   Given: d, day number.
//   Returned: a day number ending in .5, at or before d.
//   Edges: an instant at 0h UT is its own day start.
//   Method: floor(d - 0.5) + 0.5.
double day_start(double d);

// Hours of UT since the day start of an instant.
//   Given: d, day number.
//   Returned: hours in [0, 24).
//   Edges: none.
//   Method: (d - day_start(d)) * 24.
double hours_of_day(double d);

// Folds a value into [0, period).
//   Given: value, finite, any unit; period, positive, the same unit.
//   Returned: value, in place, in [0, period): the period itself becomes 0.
//   Edges: a value many periods away takes as many steps; the engine's never
//   are more than a few.
//   Method: adds the period while below 0, then subtracts it while at or
//   above the period.
void normalise_range(double& value, double period);

// Greenwich mean sidereal time.
//   Given: d0, a day start (a value day_start returned); ut_hours, hours of
//   UT since d0.
//   Returned: sidereal hours in [0, 24).
//   Edges: none; the sidereal offset of the day is kept in a one-entry
//   cache keyed by d0, one per thread, which never changes a result.
//   Method: the offset from 0h UT of January 0 of d0's year (Newcomb's
//   6.6460656 + 0.051262 T + 0.00002581 T^2 hours) and 1.0027379079723622
//   sidereal hours per hour of UT.
double greenwich_sidereal_time(double d0, double ut_hours);

// Local mean sidereal time.
//   Given: d, day number (UT); east_longitude, radians, east positive.
//   Returned: sidereal hours in [0, 24).
//   Edges: none.
//   Method: greenwich_sidereal_time of d's day start and hours plus the
//   longitude in hours.
double local_sidereal_time(double d, double east_longitude);

}  // namespace tw
