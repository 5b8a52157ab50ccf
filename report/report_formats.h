// SPDX-License-Identifier: GPL-2.0-or-later
// A report in its four forms: a table for people (80 columns), CSV (RFC
// 4180), JSON and iCalendar (RFC 5545).  Pure functions of the report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/day_report.h"

namespace tw {

// The widest line of the text table: it fits the 78 inner columns of a
// framed window on the 80-column screen as well as any terminal.
inline constexpr std::size_t REPORT_TEXT_COLUMNS = 78;

// The table: a heading with the place, its kind, its coordinates and the
// days, then a block per day.  Code page 437 (the degree sign is byte 248),
// lines ending in '\n', none longer than REPORT_TEXT_COLUMNS.
std::string report_text(const ReportPlace& place, const std::vector<DayReport>& days);

// One CSV record (RFC 4180): the fields joined by commas, a field quoted
// when it holds a comma, a quote or a line end (its quotes doubled), the
// record ended by CR LF.
std::string csv_row(const std::vector<std::string>& fields);

// CSV, RFC 4180: a header row "date,time,event,value" and a row per event,
// all in time order across the days (what belongs to a whole day, with an
// empty `time`, stands at the day's midnight); lines end in CR LF; a field
// holding a comma, a quote or a line end is quoted, quotes doubled.  `time`
// is the local time with its UTC offset ("06:03-04:00"); the day's reasons
// are one field, joined by "; ".
std::string report_csv(const ReportPlace& place, const std::vector<DayReport>& days);

// The JSON document: {"place": {...}, "days": [...]} with every time as
// iso_local_time and null for an event that does not happen on the day;
// with NOAA's tide {"place", "tide_source", "days"}.
nlohmann::ordered_json report_json(const ReportPlace& place, const std::vector<DayReport>& days);

// The same document as text, byte for byte as report_json(place,
// days).dump(2) writes it, but written directly (a year of days in a
// small part of the time); a string that is not valid UTF-8 gets U+FFFD for
// each bad sequence, as dump's error_handler_t::replace gives it.
std::string report_json_text(const ReportPlace& place, const std::vector<DayReport>& days);

// Where NOAA's tide of a station comes from: {"noaa_id", "name", "kind":
// "harmonic" | "subordinate", "reference_id", "time_offsets_minutes":
// {"high", "low"}, "height_offsets": {"type": "ratio" | "fixed_ft", "high",
// "low"}, "datum": "MLLW"}; the reference and the offsets null for a
// harmonic station.  The chart tool's JSON gives it too.
nlohmann::ordered_json tide_source_json(const NoaaStation& station);

// iCalendar, RFC 5545: one VEVENT per best period (start to end, at least
// its column's 6 minutes) and per high and low water (an instant: DTSTART
// and no DTEND), times in UTC, the place as LOCATION,
// UIDs made from the place, the kind and the instant (the same event gets
// the same UID in every run, so a calendar updates rather than doubles it),
// DTSTAMP the instant given (seconds since 1970), CR LF line ends and lines
// folded at 75 octets.
std::string report_ics(const ReportPlace& place, const std::vector<DayReport>& days, std::int64_t stamp_unix_seconds);

}  // namespace tw
