// SPDX-License-Identifier: GPL-2.0-or-later
// The Gregorian calendar of the prediction years: leap years, month
// lengths, days of the year and weekdays, and the moves of the date
// dialog's calendar.  Months are 0 (January) to 11 (December) throughout.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/civil_days.h"

namespace tw {

// The year of the program's first edition: its screens name no year (the
// calendar's title), and --year 1994 gives every output as that edition
// made it.  Without a year chosen, the programs predict for the clock's
// (clock_prediction_year).
inline constexpr int PREDICTION_YEAR = 1994;
// The years that can be chosen.
inline constexpr int FIRST_PREDICTION_YEAR = 1900;
inline constexpr int LAST_PREDICTION_YEAR = 2100;

constexpr bool is_prediction_year(int year) { return year >= FIRST_PREDICTION_YEAR && year <= LAST_PREDICTION_YEAR; }

inline constexpr std::array<std::string_view, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
constexpr bool is_leap_year(int year) { return platform::is_gregorian_leap_year(year); }

// Days of the year before each month (no leap day).
inline constexpr std::array<std::int16_t, 12> days_before_month = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The length of a month of a year: February has 29 days in a leap year.
constexpr int days_in_month(int year, int month) {
  constexpr std::array<std::int8_t, 12> common = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return common[static_cast<std::size_t>(month)] + (month == 1 && is_leap_year(year) ? 1 : 0);
}

constexpr int days_in_year(int year) { return is_leap_year(year) ? 366 : 365; }

// Day of the year of a date, 1 for 1 January.
constexpr int day_of_year(int year, int month, int day) {
  return days_before_month[static_cast<std::size_t>(month)] + day + (is_leap_year(year) && month > 1 ? 1 : 0);
}

// Days from 1970-01-01 to a date (negative before 1970).
constexpr std::int64_t days_since_1970(int year, int month, int day) {
  return platform::days_from_civil(year, month + 1, day);
}

// The date a count of days from 1970-01-01 falls on (the inverse of
// days_since_1970); month 0 to 11.
struct CivilDate {
  int year = 1970;
  int month = 0;
  int day = 1;
  friend constexpr bool operator==(CivilDate, CivilDate) = default;
};
constexpr CivilDate date_from_days_since_1970(std::int64_t days) {
  const platform::CivilDate d = platform::civil_from_days(days);
  return {d.year, d.month - 1, d.day};
}

// The weekday of a date, 0 = Sunday to 6 = Saturday.
constexpr int weekday_of(int year, int month, int day) {
  return platform::weekday_of_days(days_since_1970(year, month, day));
}

// The weekday (0 = Sunday to 6 = Saturday) of the first day of a month.
constexpr int first_weekday_of_month(int year, int month) { return weekday_of(year, month, 1); }

// A date of a prediction year: month 0 to 11 and day of the month.
struct MonthDay {
  int month = 0;
  int day = 1;
  friend constexpr bool operator==(MonthDay, MonthDay) = default;
};

// The directions of the calendar's arrow keys.
namespace calendar_move {
inline constexpr int NONE = 0;
inline constexpr int UP = 1;     // a week earlier
inline constexpr int RIGHT = 2;  // a day later
inline constexpr int DOWN = 3;   // a week later
inline constexpr int LEFT = 4;   // a day earlier
}  // namespace calendar_move

// The date the calendar's arrow keys lead to within a year (calendar_move
// directions; anything else stays).  Moves go across month ends but stop at
// the ends of the year: Up in the first week of January gives 1 January,
// Down in the last week of December and Right on 31 December give
// 31 December, Left on 1 January stays.
MonthDay step_calendar_day(int year, MonthDay date, int direction);

}  // namespace tw
