#include "tools/report_tool/options.h"

#include <string_view>

#include "tools/batch/batch_front.h"

namespace tw::report_tool {

namespace {

constexpr std::string_view PROGRAM = "tidewicker-report";
using batch::EXIT_USAGE_ERROR;
using batch::quoted;
using batch::shown;
using front_end::parse_int;
using front_end::refuse;

}  // namespace

front_end::Checked<int> parse_days(const std::string& text) {
  const auto days = parse_int(text);
  if (!days || *days < 1 || *days > MOST_DAYS) {
    return refuse<int>(quoted("--days", text) + "expected a number of days from 1 to " + std::to_string(MOST_DAYS));
  }
  return {*days, {}};
}

front_end::Checked<Format> parse_format(const std::string& text) {
  if (text == "text") return {Format::text, {}};
  if (text == "csv") return {Format::csv, {}};
  if (text == "json") return {Format::json, {}};
  if (text == "ics") return {Format::ics, {}};
  return refuse<Format>(quoted("--format", text) + "expected text, csv, json or ics");
}

namespace {

// The command line and the texts its options read into.
struct CommandLine {
  CLI::App app{"Answers in words for a place and a run of days: sun and moon, the moon's phase, high and low "
               "waters, the best fishing periods and a rating of each day, as a table, CSV, JSON or iCalendar. "
               "Also finds places by name (--search) and the tide stations near a point (--near).",
               std::string(PROGRAM)};
  front_end::PlaceDateTexts where;
  std::string days_text, format_text, out_path, search_text, near_text;

  CommandLine();
};

CommandLine::CommandLine() {
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  app.footer(R"(Environment:
  TIDEWICKER_TIDES      the tides at tide stations when --tides is not given:
                        noaa or 1994
  TZ                    the local-time rule for daylight-saving time; unset:
                        United States Eastern rules
  SOURCE_DATE_EPOCH     the DTSTAMP of --format ics (seconds since 1970);
                        unset: now

Exit status: 0 done, 1 the output could not be written, 2 a bad argument or
an unknown place (nothing is written).)");
  front_end::add_place_date_options(app, where, "the first day of the report; MM-DD is a date of the --year");
  app.add_option("--days", days_text, "the number of days, 1 to " + std::to_string(MOST_DAYS) + " (default 1)")
      ->type_name("N");
  app.add_option("--format", format_text, "text (default, 80 columns), csv, json or ics (iCalendar)")
      ->type_name("text|csv|json|ics");
  app.add_option("--out", out_path, "write to FILE instead of standard output (- for standard output)")
      ->type_name("FILE");
  app.add_option("--search", search_text,
                 "list the gazetteer's places for a name: exact and prefix matches first, then the ones that "
                 "sound like it")
      ->type_name("TEXT");
  app.add_option("--near", near_text,
                 "list the ten tide stations nearest to a point, with their distance and direction (coordinates "
                 "as for --at)")
      ->type_name("LAT,LON");
}

// The options of a parsed command line, checked in the order the manual
// page gives.
ReadArguments read_options(const CommandLine& line) {
  const CLI::App& app = line.app;
  auto fail = [](std::string message) { return ReadArguments{std::nullopt, std::move(message)}; };
  ReportToolOptions options;
  if (app.count("--format") > 0) {
    const auto format = parse_format(line.format_text);
    if (!format.value) return fail(format.error);
    options.format = *format.value;
  }
  if (app.count("--out") > 0) {
    if (line.out_path.empty()) return fail("--out: FILE must not be empty (- for standard output)");
    options.out_path = line.out_path;
  }
  const bool searching = app.count("--search") > 0;
  const bool near = app.count("--near") > 0;
  if (searching || near) {
    if (searching && near) return fail("give one of --search and --near");
    const char* mode = searching ? "--search" : "--near";
    for (const char* other : {"--at", "--place", "--select", "--tide", "--date", "--year", "--days"}) {
      if (app.count(other) > 0) return fail(std::string(mode) + " takes no " + other + " (only --format and --out)");
    }
    if (options.format == Format::ics) return fail(std::string(mode) + " lists places: --format ics is for reports");
    if (searching) {
      if (line.search_text.empty()) return fail("--search: TEXT must not be empty");
      options.search = line.search_text;
    } else {
      const auto point = front_end::parse_coordinates("--near", line.near_text, false);
      if (!point.value) return fail(point.error);
      options.near = *point.value;
    }
    return {options, {}};
  }

  int year = PREDICTION_YEAR;
  if (std::string refused = front_end::read_year(app, line.where, year); !refused.empty()) return fail(refused);
  if (std::string refused = front_end::read_place_and_date(app, line.where, year, options.where); !refused.empty()) {
    return fail(refused);
  }
  if (app.count("--days") > 0) {
    const auto days = parse_days(line.days_text);
    if (!days.value) return fail(days.error);
    options.days = *days.value;
  }
  // The last day must be a day the program predicts for.
  const front_end::DateOption& first = options.where.date;
  const std::int64_t last = days_since_1970(first.year, first.month, first.day) + options.days - 1;
  if (last > days_since_1970(LAST_PREDICTION_YEAR, 11, 31)) {
    return fail("--days " + shown(line.days_text) + ": the report must end by 31 December " +
                std::to_string(LAST_PREDICTION_YEAR));
  }
  return {options, {}};
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  if (const std::optional<int> ended = front_end::parse_or_exit(line.app, argc, argv, PROGRAM)) {
    return {std::nullopt, *ended};
  }
  ReadArguments read = read_options(line);
  if (!read.options) {
    batch::report(PROGRAM, read.refused);
    return {std::nullopt, EXIT_USAGE_ERROR};
  }
  return {std::move(read.options), 0};
}

ReadArguments read_arguments(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (std::string malformed = front_end::parse_arguments(line.app, arguments); !malformed.empty()) {
    return {std::nullopt, std::move(malformed)};
  }
  return read_options(line);
}

}  // namespace tw::report_tool
