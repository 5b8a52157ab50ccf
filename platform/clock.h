// Calendar time: conversion of an instant to the local clock with the
// daylight-saving indication.
//
// The local-time rule is the environment's TZ when it is set and not empty
// (through the C library and the system's zone data), otherwise United States
// Eastern time with the rules in force in the instant's year: standard time 5
// hours west of Greenwich, daylight-saving time as New York kept it (1994:
// from 2:00 on the first Sunday in April to 2:00 on the last Sunday in
// October; from 2007: the second Sunday in March to the first Sunday in
// November). Those rules come from the system's zone data for
// America/New_York, or from a built-in table where it is not installed
// (zone_rules.h).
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

// The same under the United States Eastern rules only, whatever TZ says.
LocalTime eastern_local_time(std::int64_t unix_seconds);

// The fields of a clock reading given as seconds since 1970-01-01 00:00 of
// that clock, with the daylight-saving flag to report.
LocalTime clock_reading(std::int64_t local_seconds, bool daylight_saving);

// The local date of the computer's clock now.
CalendarDate system_today();

}  // namespace tw::platform
