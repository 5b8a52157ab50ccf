// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/report_tool/options.h"

#include <CLI/CLI.hpp>

#include <string_view>

#include "places/name_matching.h"
#include "tools/front_end/batch_front.h"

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

std::string check_end(int year, int month, int day, int days, const std::string& days_text) {
  const std::int64_t last = days_since_1970(year, month, day) + days - 1;
  if (last <= days_since_1970(LAST_PREDICTION_YEAR, 11, 31)) return {};
  return "--days " + shown(days_text) + ": the report must end by 31 December " + std::to_string(LAST_PREDICTION_YEAR);
}

// The first day when the command line names it whole (a date with its
// year, or MM-DD with --year); nothing when it counts from the clock.
std::optional<front_end::DateOption> first_day_given(const front_end::PlaceDateOptions& where) {
  using Kind = front_end::DateChoice::Kind;
  if (where.date.kind == Kind::whole_date) return where.date.date;
  if (where.date.kind == Kind::month_day && where.year) {
    return front_end::DateOption{static_cast<std::int16_t>(*where.year), where.date.date.month, where.date.date.day};
  }
  return std::nullopt;
}

}  // namespace

std::string check_report_end(const CurrentSettings& settings, int days, const std::string& days_text) {
  return check_end(settings.prediction_year, settings.month, settings.day, days, days_text);
}

front_end::Checked<std::int64_t> source_date_epoch(const char* text) {
  constexpr std::int64_t LAST_SECOND_OF_9999 = 253402300799;
  if (text == nullptr || *text == '\0') return {std::nullopt, {}};
  const std::string_view digits(text);
  std::int64_t seconds = 0;
  bool valid = digits.size() <= 12;
  for (const char c : digits) {
    if (c < '0' || c > '9') valid = false;
    if (valid) seconds = seconds * 10 + (c - '0');
  }
  if (!valid || seconds > LAST_SECOND_OF_9999) {
    return refuse<std::int64_t>("SOURCE_DATE_EPOCH=" + shown(digits) +
                                ": expected seconds since 1970-01-01 00:00 UT, 0 to 253402300799 (the end of 9999)");
  }
  return {seconds, {}};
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
  app.footer("Environment:\n" + front_end::environment_help() +
             R"(  SOURCE_DATE_EPOCH     the DTSTAMP of --format ics (seconds since 1970);
                        unset: now

Exit status: 0 done, 1 the output could not be written (or an internal
error), 2 a bad argument or an unknown place (nothing is written).)");
  front_end::add_place_date_options(app, where, "the first day of the report");
  app.add_option("--days", days_text, "the number of days, 1 to " + std::to_string(MOST_DAYS) + " (default 1)")
      ->type_name("N");
  app.add_option("--format", format_text, "text (default, 80 columns), csv, json or ics (iCalendar)")
      ->type_name("text|csv|json|ics");
  app.add_option("--out", out_path, "write to FILE instead of standard output (- for standard output)")
      ->type_name("FILE");
  app.add_option("--search", search_text,
                 "list the gazetteer's places for a name, with what to type for each: exact and prefix matches "
                 "first (case, blanks at the ends and abbreviations such as Mt and Mount aside), then the ones that "
                 "sound like it or are spelt nearly so, the closest first")
      ->type_name("TEXT");
  app.add_option("--near", near_text,
                 "list the ten tide stations nearest to a point within 100 miles, with their distance and "
                 "direction (coordinates as for --at)")
      ->type_name("LAT,LON");
  // Lists of places, not a report: each goes only with --format and --out.
  front_end::exclude_all_but(app, "--search", {"--format", "--out"});
  front_end::exclude_all_but(app, "--near", {"--format", "--out"});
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
    const char* mode = searching ? "--search" : "--near";
    if (options.format == Format::ics) return fail(std::string(mode) + " lists places: --format ics is for reports");
    if (searching) {
      const std::string_view text = trimmed_name(line.search_text);
      if (text.empty()) return fail("--search: TEXT must not be empty");
      options.search = std::string(text);
    } else {
      const auto point = front_end::parse_coordinates("--near", line.near_text, false);
      if (!point.value) return fail(point.error);
      options.near = *point.value;
    }
    return {options, {}};
  }

  std::optional<int> year;
  if (std::string refused = front_end::read_year(app, line.where, year); !refused.empty()) return fail(refused);
  if (std::string refused = front_end::read_place_and_date(app, line.where, year, options.where); !refused.empty()) {
    return fail(refused);
  }
  if (app.count("--days") > 0) {
    const auto days = parse_days(line.days_text);
    if (!days.value) return fail(days.error);
    options.days = *days.value;
    options.days_text = line.days_text;
  }
  // The last day must be a day the program predicts for: checked here when
  // the first day is given whole, else once the place has decided it
  // (check_report_end in compute_place_report).
  if (const auto first = first_day_given(options.where)) {
    if (std::string refused = check_end(first->year, first->month, first->day, options.days, options.days_text);
        !refused.empty()) {
      return fail(refused);
    }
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
  // The clock and the time-zone rule are the program's to check once, when
  // it makes a report (the web server asks read_arguments for each request).
  if (read.options && !read.options->search && !read.options->near) {
    if (std::string refused = front_end::read_environment(PROGRAM); !refused.empty()) read = {std::nullopt, refused};
  }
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
