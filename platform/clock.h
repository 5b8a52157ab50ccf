// SPDX-License-Identifier: GPL-2.0-or-later
// Calendar time: conversion of an instant to the local clock with the
// daylight-saving indication.
//
// The local-time rule is the environment's TZ when it is set, not empty and
// names a zone of the system's zone data or a POSIX rule (through the C
// library), otherwise United States Eastern time with the rules in force in
// the instant's year: standard time 5
// hours west of Greenwich, daylight-saving time as New York kept it (1994:
// from 2:00 on the first Sunday in April to 2:00 on the last Sunday in
// October; from 2007: the second Sunday in March to the first Sunday in
// November). Those rules come from the system's zone data for
// America/New_York, or from a built-in table where it is not installed
// (zone_rules.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

struct ZoneRules;

// The zone rules a clock of this module follows at present, for callers
// that read it at many instants (zone_rules.h answers from them without a
// look at the environment each time): the United States Eastern rules for
// eastern_local_time, and for local_time while it takes them (TZ unset);
// nullptr for local_time while the C library's rules apply, and for any
// other function.
const ZoneRules* zone_rules_of(LocalTime (*clock)(std::int64_t unix_seconds));

// The same under the United States Eastern rules only, whatever TZ says.
LocalTime eastern_local_time(std::int64_t unix_seconds);

// The fields of a clock reading given as seconds since 1970-01-01 00:00 of
// that clock, with the daylight-saving flag to report.
LocalTime clock_reading(std::int64_t local_seconds, bool daylight_saving);

// The environment variable that sets the programs' clock.
inline constexpr const char* NOW_VARIABLE = "TIDEWICKER_NOW";

// An instant of Universal Time written YYYY-MM-DDTHH:MMZ or
// YYYY-MM-DDTHH:MM:SSZ (years 1000 to 9999); nothing for any other text.
std::optional<std::int64_t> parse_utc_instant(std::string_view text);

// The instant the programs take for now: TIDEWICKER_NOW when it is set (for
// tests, and to ask what the programs say at another time), else the
// system's clock.
std::int64_t now_unix_seconds();

// "" when TIDEWICKER_NOW is unset, empty or an instant; otherwise the
// one-line reason it is refused, naming it.
std::string clock_setting_error();

// The local date of the clock now (now_unix_seconds under local_time).
CalendarDate system_today();

// TZ when it is set and not empty but names neither a zone of the system's
// zone data (a file under TZDIR or /usr/share/zoneinfo, or a path after
// ':') nor a POSIX rule (a zone name and its offset, "EST5EDT", "<+0330>-3:30")
// nor Universal Time by name (UTC, GMT):
// a misspelt zone, which the C library would take for Universal Time.
// local_time takes the United States Eastern rules instead; the programs
// say so once at start.  Nothing when TZ is usable or unset.
std::optional<std::string> unknown_time_zone_setting();

// The warning the programs give once at start for such a TZ: "warning:
// TZ=... names no time zone ...; using the United States Eastern rules",
// or "" when TZ is usable or unset.
std::string unknown_time_zone_warning();

// Whether a TZ value names a zone or a rule (as above).
bool names_time_zone(std::string_view tz);

}  // namespace tw::platform
