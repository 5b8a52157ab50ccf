// The place-and-date front end of the batch programs (tidewicker-chart,
// tidewicker-report): the options --at, --tide, --place, --select, --date
// and --year on a CLI11 command line, their checks in one order, and the
// place they designate as the program's current settings would hold it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "places/special_places.h"
#include "settings/current_settings.h"
#include "tools/front_end/place_date_options.h"

namespace tw::front_end {

// The place is given by exactly one of --at (with --tide for a tide
// station), --place and --select; the date by --date (and --year).
struct PlaceDateOptions {
  std::optional<PlaceOption> place;  // --at
  std::string place_text;            // --at as given, for messages
  std::optional<TideOption> tide;
  std::optional<std::string> place_name;
  std::optional<SelectOption> selection;
  DateOption date;
  TideChoice tides = TideChoice::by_year;  // --tides, or TIDEWICKER_TIDES
};

// The option texts as the command line gave them.
struct PlaceDateTexts {
  std::string at, tide, place, select, date, year, tides;
};

// Adds the seven options to `app`, in the order --at, --place, --select,
// --tide, --date, --year, --tides; `date_help` says what the date is to the
// program.
void add_place_date_options(CLI::App& app, PlaceDateTexts& texts, std::string_view date_help);

// Runs CLI11 on the command line: the exit status when the program ends
// here (0 after --help or --version, which are printed; 2 after a
// malformed command line, reported on one line as "PROGRAM: ... (see
// --help)"), nothing when it goes on.
std::optional<int> parse_or_exit(CLI::App& app, int argc, const char* const* argv, std::string_view program);

// Runs CLI11 on arguments that a program put together itself, as a command
// line would give them (the first is the program's name; a value joined to
// its option as "--name=value", so that it is never read as an option):
// "" or the message of a malformed command line.  Writes nothing; the
// arguments must not ask for --help or --version.
std::string parse_arguments(CLI::App& app, const std::vector<std::string>& arguments);

// The year of --year, or PREDICTION_YEAR when it is not given.  "" or a
// one-line message naming the option.
std::string read_year(const CLI::App& app, const PlaceDateTexts& texts, int& year);

// The place and the date, after read_year gave `year`; checked in this
// order: --date given, exactly one place option, --at, --tide (only with
// --at), --place, --select, the date itself and its agreement with --year,
// then --tides (or TIDEWICKER_TIDES when it is not given).
// "" or a one-line message naming the first argument that is wrong.
std::string read_place_and_date(const CLI::App& app, const PlaceDateTexts& texts, int year, PlaceDateOptions& out);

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

// The place of the options, or a one-line message naming the option that
// cannot be satisfied (an unknown name lists up to five similar ones).
// Gives "" when `place` is set.
std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place);

// The same where --select may also name one of `special_places` (the
// " 'Special' Places" row of an area menu, as the program's place menus
// have it).  `special_places` must outlive `place`, whose place name then
// points into it.
std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place, const SpecialPlaces& special_places);

}  // namespace tw::front_end
