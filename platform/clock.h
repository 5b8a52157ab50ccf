// Calendar time: conversion of an instant to the local clock with the
// daylight-saving indication.
//
// The local-time rule is the environment's TZ when it is set and not empty,
// otherwise United States Eastern time with the rules in force in 1994
// (standard time 5 hours west of Greenwich; daylight-saving time from 2:00
// on the first Sunday in April to 2:00 on the last Sunday in October).
#pragma once

#include <cstdint>

namespace tw::platform {

struct CalendarDate {
  int year = 1994;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  friend constexpr bool operator==(CalendarDate, CalendarDate) = default;
};

struct LocalTime {
  int year = 1970;
  int month = 1;        // 1 to 12
  int day = 1;          // 1 to 31
  int hour = 0;         // 0 to 23
  int minute = 0;       // 0 to 59
  int second = 0;       // 0 to 60
  int weekday = 4;      // 0 = Sunday to 6 = Saturday
  int day_of_year = 0;  // 0 for 1 January
  bool daylight_saving = false;
};

// Seconds since 1970-01-01 00:00 UT of a calendar date at a time of day (UT).
std::int64_t unix_seconds_from_utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The local clock reading of an instant under the local-time rule above.
LocalTime local_time(std::int64_t unix_seconds);

// The same under the built-in rule only (United States Eastern, 1994 rules),
// whatever TZ says.
LocalTime eastern_1994_local_time(std::int64_t unix_seconds);

// The local date of the computer's clock now.
CalendarDate system_today();

}  // namespace tw::platform
