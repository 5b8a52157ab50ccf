// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line options of tidewicker-report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/front_end/front_end.h"

namespace tw::report_tool {

enum class Format { text, csv, json, ics };

struct ReportToolOptions {
  // One of three things is asked for: a report (the place and date of the
  // shared front end), a search by name, or the stations near a point.
  std::optional<std::string> search;                // --search TEXT
  std::optional<front_end::PlaceOption> near;       // --near LAT,LON
  front_end::PlaceDateOptions where;
  int days = 1;                                     // --days, 1 to 366
  std::string days_text = "1";                      // --days as given, for messages
  Format format = Format::text;
  std::string out_path = "-";                       // --out; "-" standard output
};

// Options to run with, or an exit status (0 after --help or --version, 2
// after a usage error, whose one-line message has been written to standard
// error).
struct ParsedCommandLine {
  std::optional<ReportToolOptions> options;
  int exit_code = 0;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The options of arguments that a program put together itself (the web
// server asks tidewicker-report's questions with them; the first argument
// is the program's name, each value joined to its option as --name=value),
// read and checked exactly as the command line's: the options, or the
// one-line message refusing them.  Writes nothing.
struct ReadArguments {
  std::optional<ReportToolOptions> options;
  std::string refused;
};
ReadArguments read_arguments(const std::vector<std::string>& arguments);

inline constexpr int MOST_DAYS = 366;

front_end::Checked<int> parse_days(const std::string& text);
front_end::Checked<Format> parse_format(const std::string& text);

// "" when `days` days from the date of `settings` (its prediction year,
// month and day) end by 31 December 2100, else the message naming --days.
std::string check_report_end(const CurrentSettings& settings, int days, const std::string& days_text);

// SOURCE_DATE_EPOCH (`text`, null when unset): nothing when unset or empty,
// else its seconds since 1970-01-01 00:00 UT, a whole number from 0 to
// 253402300799 (the last second of 9999, the latest an iCalendar time can
// write); anything else is refused with a message naming the variable.
front_end::Checked<std::int64_t> source_date_epoch(const char* text);

}  // namespace tw::report_tool
