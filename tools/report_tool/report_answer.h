// SPDX-License-Identifier: GPL-2.0-or-later
// What tidewicker-report answers for its options, apart from writing it:
// the report of a place in one of its four forms, or the places of
// --search and --near.  The web server asks the same questions and gets
// its answers here too, so that the two never differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "places/special_places.h"
#include "report/day_report.h"
#include "tools/report_tool/options.h"

namespace tw::report_tool {

// How many tide stations --near lists.
inline constexpr std::size_t NEAREST_STATIONS = 10;

// The report of the options' place and days.
struct PlaceReport {
  ReportPlace place;
  std::vector<DayReport> days;
  std::string refused;  // the one-line message refusing the place; nothing else is set then
  std::string warning;  // --at outside the state: what is assumed there (one line), or ""
};

// `special_places`: the places --select may name besides the gazetteer's
// (the web server's --profile); none for the program.
PlaceReport compute_place_report(const ReportToolOptions& options, const SpecialPlaces& special_places);

// The report in `format`, as the program writes it; `calendar_stamp` is
// the iCalendar's DTSTAMP (seconds since 1970).
std::string report_document(const PlaceReport& report, Format format, std::int64_t calendar_stamp);

// The DTSTAMP of a calendar: SOURCE_DATE_EPOCH when set (reproducible
// output), else now; a SOURCE_DATE_EPOCH that is no such time is refused
// with the message naming it (source_date_epoch).
front_end::Checked<std::int64_t> calendar_stamp();

// The program's whole answer: the bytes it writes, or the message refusing
// the place.
struct Answer {
  std::string bytes;
  std::string refused;
  std::string warning;
};
Answer answer(const ReportToolOptions& options);

}  // namespace tw::report_tool
