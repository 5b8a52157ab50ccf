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

}  // namespace tw::report_tool
