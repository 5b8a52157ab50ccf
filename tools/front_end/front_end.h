// SPDX-License-Identifier: GPL-2.0-or-later
// The place-and-date front end of the batch programs (tidewicker-chart,
// tidewicker-report): the options --at, --tide, --place, --station,
// --select, --date and --year on a CLI11 command line, their checks in one
// order, and the place and date they designate as the program's current
// settings would hold them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/special_places.h"
#include "settings/current_settings.h"
#include "tools/front_end/place_date_options.h"

// CLI11's command line, which only the files that build one include
// (<CLI/CLI.hpp> costs seconds of compilation in every file that reads it).
namespace CLI {
class App;
}  // namespace CLI

namespace tw::front_end {

// The place is given by exactly one of --at (with --tide for a tide
// station), --place, --station and --select; the date by --date (and the
// prediction year).
struct PlaceDateOptions {
  std::optional<PlaceOption> place;  // --at
  std::string place_text;            // --at as given, for messages
  std::optional<TideOption> tide;
  std::optional<std::string> place_name;    // --place
  std::optional<std::string> station_name;  // --station
  std::optional<SelectOption> selection;
  DateChoice date;        // today when --date is not given
  std::string date_text = "today";  // --date as given, for messages
  // The prediction year of --year or TIDEWICKER_YEAR; when neither is
  // given, the year of the clock's date at the place (held to the years
  // that can be chosen).
  std::optional<int> year;
  TideChoice tides = TideChoice::by_year;  // --tides, or TIDEWICKER_TIDES
};

// The option texts as the command line gave them.
struct PlaceDateTexts {
  std::string at, tide, place, station, select, date, year, tides;
};

// Adds the eight options to `app`, in the order --at, --place, --station,
// --select, --tide, --date, --year, --tides; `date_help` says what the
// date is to the program.  The four place options exclude each other.
void add_place_date_options(CLI::App& app, PlaceDateTexts& texts, std::string_view date_help);

// Makes the option `name` refuse every other option of `app` but those
// `allowed` (and --help and --version): CLI11 then refuses a command line
// that gives it with another ("--constituents excludes --place").  To be
// called once all of them are added.
void exclude_all_but(CLI::App& app, std::string_view name, std::initializer_list<std::string_view> allowed);

// Runs CLI11 on the command line: the exit status when the program ends
// here (0 after --help or --version, which are printed; 2 after a
// malformed command line, reported on one line as "PROGRAM: ... (see
// --help)"), nothing when it goes on.
std::optional<int> parse_or_exit(CLI::App& app, int argc, const char* const* argv, std::string_view program);

// The settings of the environment a chart or a report reads: "" or the
// message refusing a malformed TIDEWICKER_NOW; a TZ that names no zone is
// reported here, once, as a warning of `program` on standard error (the
// United States Eastern rules stand in for it).
std::string read_environment(std::string_view program);

// Runs CLI11 on arguments that a program put together itself, as a command
// line would give them (the first is the program's name; a value joined to
// its option as "--name=value", so that it is never read as an option):
// "" or the message of a malformed command line.  Writes nothing; the
// arguments must not ask for --help or --version.
std::string parse_arguments(CLI::App& app, const std::vector<std::string>& arguments);

// The prediction year of --year, else of TIDEWICKER_YEAR; nothing when
// neither is given.  "" or a one-line message naming the option or the
// variable.
std::string read_year(const CLI::App& app, const PlaceDateTexts& texts, std::optional<int>& year);

// The place and the date, after read_year gave `year`; checked in this
// order: exactly one place option, --at, --tide (only with --at), --place,
// --station, --select, the date itself and its agreement with --year, then
// --tides (or TIDEWICKER_TIDES when it is not given).  "" or a one-line
// message naming the first argument that is wrong.
std::string read_place_and_date(const CLI::App& app, const PlaceDateTexts& texts, std::optional<int> year,
                                PlaceDateOptions& out);

// --tides, or else TIDEWICKER_TIDES: noaa or 1994; neither given, the
// choice by year.  "" or a one-line message naming the option or variable.
std::string read_tides(const CLI::App& app, const PlaceDateTexts& texts, TideChoice& choice);

// A place as the program's current settings hold it once chosen.
struct ResolvedPlace {
  ResolvedPlace() = default;
  ResolvedPlace(const ResolvedPlace&) = delete;  // settings.place_name may point into place_name
  ResolvedPlace& operator=(const ResolvedPlace&) = delete;

  CurrentSettings settings;  // place fields and date set
  std::string place_name;    // what settings.place_name points to for --at (code page 437)
  bool by_coordinates = false;  // --at: no gazetteer place
  bool tide_station = false;
  int harmonic_record = 0;   // 1 to 6 for a tide station
  // For --at outside the state's box: one line saying what the programs
  // assume there (time zone, daylight-saving rules); "" inside it.
  std::string warning;
};

// The title of a place given by coordinates: "40°34' N, 73°59' W" (code page
// 437 degree sign); negative latitudes are south, negative longitudes east.
std::string coordinates_name(const PlaceOption& at);

// The place and the date of the options, or a one-line message naming the
// option that cannot be satisfied (an unknown name lists up to five
// similar ones).  Gives "" when `place` is set.  The date is counted from
// the clock's date at the place: `now` read by `local_clock`, with the
// place's standard time.
std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place,
                          std::int64_t now = platform::now_unix_seconds(),
                          platform::LocalTime (*local_clock)(std::int64_t) = platform::local_time);

// The same where --select may also name one of `special_places` (the
// " 'Special' Places" row of an area menu, as the program's place menus
// have it).  `special_places` must outlive `place`, whose place name then
// points into it.
std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place, const SpecialPlaces& special_places,
                          std::int64_t now = platform::now_unix_seconds(),
                          platform::LocalTime (*local_clock)(std::int64_t) = platform::local_time);

// The --help lines of the settings that every program of a place and a
// date reads alike (the year, the clock and the tides; the local-time
// rule), so that the programs' Environment lists say them in one way.
inline constexpr std::string_view YEAR_CLOCK_AND_TIDES_HELP =
    "  TIDEWICKER_YEAR       the year of the predictions when --year is not given\n"
    "  TIDEWICKER_NOW        the clock's time, as UT (2027-01-05T14:00Z); unset:\n"
    "                        the system's clock\n"
    "  TIDEWICKER_TIDES      the tides at tide stations when --tides is not given:\n"
    "                        noaa or 1994\n";
inline constexpr std::string_view TIME_ZONE_HELP =
    "  TZ                    the local-time rule for daylight-saving time; unset\n"
    "                        (or naming no zone): United States Eastern rules\n";

// Both, in that order: the beginning of the batch tools' Environment list.
std::string environment_help();

}  // namespace tw::front_end
