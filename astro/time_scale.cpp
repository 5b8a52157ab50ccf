// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/time_scale.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tw {

namespace {

// The sidereal offsets of recent day starts.  The rise and set search asks
// for one day start many times in a row, and a search over a run of days
// asks for a few hundred days in turn, again and again: one entry per day
// number modulo the table's size holds a run of that many days.  One table
// per thread, so that searches on other threads never see a half-written
// entry; keyed by the exact day start, it never changes a result.
struct SiderealEntry {
  bool valid = false;
  double day_start = 0.0;
  double offset_hours = 0.0;
};
constexpr std::size_t SIDEREAL_ENTRIES = 512;
thread_local std::array<SiderealEntry, SIDEREAL_ENTRIES> sidereal_cache;

SiderealEntry& sidereal_entry(double d0) {
  // Day starts are whole days and a half; any day number gives a slot.
  if (!(std::fabs(d0) < 1e15)) return sidereal_cache[0];
  const auto slot = static_cast<std::size_t>(static_cast<std::int64_t>(std::floor(d0))) % SIDEREAL_ENTRIES;
  return sidereal_cache[slot];
}

bool before_gregorian_reform(std::int16_t month, double day, std::int16_t year) {
  return year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15.0);
}

// Sidereal time at 0h UT of d0 less the contribution of UT, in hours (unfolded).
double sidereal_offset(double d0) {
  std::int16_t month = 0;
  std::int16_t year = 0;
  double day = 0.0;
  date_from_day_number(d0, month, day, year);
  const double january_0 = day_number_from_date(1, 0.0, year);
  const double t = julian_centuries(january_0);
  const double r = 6.6460656 + 0.051262 * t + 0.00002581 * t * t;
  // 2400 * T grows by 24 hours a year; taking off whole years first keeps the
  // difference small.
  const double b = (24.0 - r) - 2400.0 * (t - (year - 1900) / 100.0);
  return 0.0657098 * (d0 - january_0) - b;
}

}  // namespace

double day_number_from_date(std::int16_t month, double day, std::int16_t year) {
  int y = year < 0 ? year + 1 : year;
  int m = month;
  if (month < 3) {
    m += 12;
    y -= 1;
  }
  int b = 0;
  if (!before_gregorian_reform(month, day, year)) {
    const int a = y / 100;
    b = 2 - a + a / 4;
  }
  std::int32_t k = y < 0 ? static_cast<std::int32_t>(365.25 * y - 0.75) : static_cast<std::int32_t>(365.25 * y);
  k -= 694025;
  const auto d = static_cast<std::int32_t>(30.6001 * (m + 1));
  return static_cast<double>(b + k + d) + day - 0.5;
}

void date_from_day_number(double d, std::int16_t& month, double& day, std::int16_t& year) {
  const double x = d + 0.5;
  double i = std::floor(x);
  const double f = x - i;
  if (i > -115860.0) {  // later than 1582 October 4
    const double a = std::floor(i / 36524.25 + 0.9983573) + 14.0;
    i = i + 1.0 + a - std::floor(a / 4.0);
  }
  const double b = std::floor(i / 365.25 + 0.802601);
  const double q = i - std::floor(365.25 * b + 0.750001) + 416.0;
  const double g = std::floor(q / 30.6001);
  month = static_cast<std::int16_t>(g > 13.5 ? g - 13.0 : g - 1.0);
  day = q - std::floor(30.6001 * g) + f;
  year = static_cast<std::int16_t>(month < 2.5 ? b + 1900.0 : b + 1899.0);
  if (year < 1) year = static_cast<std::int16_t>(year - 1);
}

double day_start(double d) { return std::floor(d - 0.5) + 0.5; }

double hours_of_day(double d) { return (d - day_start(d)) * 24.0; }

void normalise_range(double& value, double period) {
  while (value < 0.0) value += period;
  while (value >= period) value -= period;
}

double greenwich_sidereal_time(double d0, double ut_hours) {
  SiderealEntry& entry = sidereal_entry(d0);
  if (!entry.valid || d0 != entry.day_start) {
    entry.offset_hours = sidereal_offset(d0);
    entry.day_start = d0;
    entry.valid = true;
  }
  // 1.0027379079723622 sidereal hours pass in one solar hour.
  double gst = 1.0027379079723622 * ut_hours + entry.offset_hours;
  normalise_range(gst, 24.0);
  return gst;
}

double local_sidereal_time(double d, double east_longitude) {
  double lst = greenwich_sidereal_time(day_start(d), hours_of_day(d)) + hours_from_radians(east_longitude);
  normalise_range(lst, 24.0);
  return lst;
}

}  // namespace tw
