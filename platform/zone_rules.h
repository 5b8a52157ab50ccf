// SPDX-License-Identifier: GPL-2.0-or-later
// Time-zone rules: a zone's offset from Universal Time and its daylight-saving
// state at any instant, from the system's zone data (TZif files, RFC 8536) or
// from the built-in table of the United States Eastern rules.
//
// A zone is a list of transitions (instants at which the clock changes) and,
// after the last one, a yearly rule in the form of a POSIX TZ string (the
// footer of a TZif file: "EST5EDT,M3.2.0,M11.1.0"). Loading extends the
// transitions from the yearly rule through EXPLICIT_THROUGH_YEAR, so that a
// conversion in the years the program uses is one binary search.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace tw::platform {

// The clock of a zone between two transitions.
struct ZoneOffset {
  std::int32_t utc_offset_seconds = 0;  // local clock minus Universal Time (east positive)
  bool daylight_saving = false;
  friend constexpr bool operator==(ZoneOffset, ZoneOffset) = default;
};

// The day of a year on which a yearly rule changes the clock, and the time
// of day of the change on the clock in force before it.
struct RuleDate {
  enum class Kind : std::uint8_t {
    julian_day,          // "Jn": day n, 1 to 365, of a year counted without 29 February
    day_of_year,         // "n": day n, 0 to 365, of the year counted with 29 February
    month_week_weekday,  // "Mm.w.d": weekday d (0 Sunday) of week w (1 to 4, 5 the last) of month m
    month_day,           // a fixed date, `month` and `day` (the built-in table's own form)
  };
  Kind kind = Kind::month_week_weekday;
  int month = 1;  // 1 to 12
  int week = 1;
  int weekday = 0;
  int day = 1;
  std::int32_t time_seconds = 7200;  // may be negative or pass 24 hours (RFC 8536)
  friend constexpr bool operator==(const RuleDate&, const RuleDate&) = default;
};

// A POSIX TZ rule: standard time all year, or daylight-saving time from
// `starts` to `ends` each year.
struct YearlyRule {
  ZoneOffset standard;
  bool has_daylight_saving = false;
  ZoneOffset daylight;
  RuleDate starts;
  RuleDate ends;
  friend constexpr bool operator==(const YearlyRule&, const YearlyRule&) = default;
};

struct ZoneTransition {
  std::int64_t at_unix_seconds = 0;
  ZoneOffset offset;  // in force from this instant on
  friend constexpr bool operator==(ZoneTransition, ZoneTransition) = default;
};

struct ZoneRules {
  ZoneOffset initial;                       // before the first transition
  std::vector<ZoneTransition> transitions;  // strictly ascending
  std::optional<YearlyRule> after_last;     // from the last transition on; none: the last offset stays
};

// The explicit transitions of loaded rules reach through this year: a chart
// of 31 December 2100 ends on 2 January 2101.
inline constexpr int EXPLICIT_THROUGH_YEAR = 2101;

inline constexpr const char* NEW_YORK_ZONE_FILE = "/usr/share/zoneinfo/America/New_York";

// The offset in force at an instant.
ZoneOffset zone_offset_at(const ZoneRules& rules, std::int64_t unix_seconds);

// The local clock reading of an instant under the rules (clock.cpp).
LocalTime local_time_in_zone(const ZoneRules& rules, std::int64_t unix_seconds);

// A POSIX TZ string with its rule ("EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30",
// "UTC0"), with the RFC 8536 extension of rule times from -167 to 167 hours.
// Nothing when it is malformed, or names daylight-saving time without rules.
std::optional<YearlyRule> parse_posix_tz(std::string_view text);

// The rules of a TZif file of version 2 or later (its 64-bit data and its
// footer). Nothing for a malformed or truncated file, version 1, leap-second
// data, or a footer parse_posix_tz refuses.
std::optional<ZoneRules> parse_tzif(std::string_view bytes);

// parse_tzif of a file; nothing when it cannot be read (or passes 1 MiB).
std::optional<ZoneRules> read_zone_file(const char* path);

// Adds the transitions of `after_last` from the last transition through the
// end of `last_year`; zone_offset_at gives the same answers before and after.
void extend_transitions(ZoneRules& rules, int last_year);

// United States Eastern time (New York) from the built-in table, 1900 to
// 2100 and on: standard time 5 hours west of Greenwich; daylight-saving time
// 1918-1919, 1920-1966 by New York's own rules, war time from 9 February 1942
// to 30 September 1945, then the federal rules (1974 from 6 January, 1975
// from 23 February, 1987-2006 the first Sunday in April, from 2007 the second
// Sunday in March to the first Sunday in November); every change at 2:00 on
// the local clock. The same as the system's zone data for America/New_York
// from 1883 on.
ZoneRules built_in_eastern_rules();

enum class EasternRuleSource : std::uint8_t { zone_data, built_in_table };

struct EasternRules {
  ZoneRules rules;
  EasternRuleSource source = EasternRuleSource::built_in_table;
};

// The zone file's rules, or the built-in table where it is missing or
// unreadable; extended through EXPLICIT_THROUGH_YEAR.
EasternRules eastern_rules_from(const char* zone_file);

// eastern_rules_from(NEW_YORK_ZONE_FILE), loaded on first use (from any
// thread) and kept for the run.
const EasternRules& eastern_rules();

}  // namespace tw::platform
