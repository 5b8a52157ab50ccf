// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/front_end/front_end.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "places/gazetteer.h"
#include "places/name_matching.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "places/special_places.h"
#include "platform/clock.h"
#include "settings/prediction_date.h"
#include "tide/harmonic_stations.h"
#include "tools/front_end/batch_front.h"

namespace tw::front_end {

namespace {

constexpr std::size_t SIMILAR_NAMES_SHOWN = 5;

using batch::shown;

// "UTC-5 (5 hours west of Greenwich)" for a time zone in hours west.
std::string zone_text(int hours_west) {
  if (hours_west == 0) return "UTC (Greenwich)";
  const int hours = std::abs(hours_west);
  return std::string("UTC") + (hours_west > 0 ? "-" : "+") + std::to_string(hours) + " (" + std::to_string(hours) +
         (hours == 1 ? " hour " : " hours ") + (hours_west > 0 ? "west" : "east") + " of Greenwich)";
}

// The warning for coordinates outside the state's box: what the programs
// take for granted there, the standard time of the zone given (or 5) and
// the daylight-saving rule of TZ, or the United States' rules when TZ is unset.
std::string outside_state_warning(const PlaceOption& at, const std::string& at_text) {
  const Gazetteer& g = gazetteer;
  const char* tz = std::getenv("TZ");
  const bool tz_set = tz != nullptr && *tz != '\0';
  const std::string rules = !tz_set ? "the United States daylight-saving rules (TZ is not set)"
                            : platform::names_time_zone(tz)
                                ? "daylight-saving time as TZ=" + shown(tz) + " has it"
                                : "the United States daylight-saving rules (TZ=" + shown(tz) + " names no zone)";
  return "warning: " + batch::quoted("--at", at_text) + "outside " + g.state_name + " (latitude " +
         std::to_string(g.lat_min) + " to " + std::to_string(g.lat_max) + ", longitude " + std::to_string(g.lon_min) +
         " to " + std::to_string(g.lon_max) + "); assuming standard time " + zone_text(at.time_zone) + " and " + rules;
}

void place_from_coordinates(const PlaceDateOptions& options, ResolvedPlace& place) {
  const PlaceOption& at = *options.place;
  place.by_coordinates = true;
  place.place_name = coordinates_name(at);
  if (!inside_state_bounds(at.latitude, at.longitude)) place.warning = outside_state_warning(at, options.place_text);
  place.settings.latitude = at.latitude;
  place.settings.longitude = at.longitude;
  place.settings.time_zone = at.time_zone;
  place.settings.area_name = "";
  if (options.tide) {
    place.tide_station = true;
    place.harmonic_record = options.tide->harmonic_record;
    place.settings.harmonic_station = &harmonic_stations[static_cast<std::size_t>(options.tide->harmonic_record - 1)];
    place.settings.tide_time_offset = options.tide->tide_time_offset;
    place.settings.tide_height_percent = options.tide->tide_height_percent;
  }
}

std::string similar_names_text(const std::string& name, PlaceKinds kinds) {
  const std::vector<std::string> similar = similar_place_names(name, SIMILAR_NAMES_SHOWN, kinds);
  if (similar.empty()) return "";
  std::string text = "; similar names:";
  for (std::size_t i = 0; i < similar.size(); ++i) text += (i == 0 ? " \"" : ", \"") + similar[i] + "\"";
  return text;
}

// A gazetteer place (or a special place): the selection applied to the
// settings as the place menus do.
bool place_from_selection(PlaceSelection selection, ResolvedPlace& place, const SpecialPlaces& special_places) {
  set_selection(place.settings, selection);
  if (!apply_place_selection(place.settings, special_places)) return false;
  place.tide_station = classify_selection(selection) == PlaceKind::tide_station;
  if (place.tide_station && place.settings.harmonic_station != nullptr) {
    place.harmonic_record = static_cast<int>(place.settings.harmonic_station - harmonic_stations.data()) + 1;
  }
  return true;
}

void add_tides_option(CLI::App& app, PlaceDateTexts& texts) {
  app.add_option("--tides", texts.tides,
                 "the tides at tide stations: noaa (NOAA's predictions, heights above MLLW) or 1994 (the 1994 "
                 "model); default 1994 for the year 1994 and noaa for every other year, or TIDEWICKER_TIDES")
      ->type_name("noaa|1994");
}

// CLI11's help without the lists of options that each option excludes:
// a refused combination is named when it is given ("--search excludes
// --near"), and the lists would add a line to every option.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts = CLI::Formatter::make_option_opts(option);
    if (const auto at = opts.find(" " + get_label("Excludes") + ":"); at != std::string::npos) opts.erase(at);
    return opts;
  }
};

// Before any parse: the help as the programs give it.
void prepare(CLI::App& app) { app.formatter(std::make_shared<HelpFormatter>()); }

}  // namespace

std::string read_tides(const CLI::App& app, const PlaceDateTexts& texts, TideChoice& choice) {
  choice = TideChoice::by_year;
  std::string text = texts.tides;
  std::string source = "--tides " + shown(text);
  if (app.count("--tides") == 0) {
    const char* environment = std::getenv("TIDEWICKER_TIDES");
    if (environment == nullptr || *environment == '\0') return {};
    text = environment;
    source = "TIDEWICKER_TIDES=" + shown(text);
  }
  const std::optional<TideChoice> chosen = parse_tide_choice(text);
  if (!chosen) return source + ": expected noaa or 1994";
  choice = *chosen;
  return {};
}

void exclude_all_but(CLI::App& app, std::string_view name, std::initializer_list<std::string_view> allowed) {
  CLI::Option* option = app.get_option(std::string(name));
  for (CLI::Option* other : app.get_options()) {
    if (other == option || other == app.get_help_ptr() || other == app.get_version_ptr()) continue;
    if (std::find(allowed.begin(), allowed.end(), other->get_name()) != allowed.end()) continue;
    option->excludes(other);
  }
}

void add_place_date_options(CLI::App& app, PlaceDateTexts& texts, std::string_view date_help) {
  app.add_option("--at", texts.at,
                 "the place: latitude north and longitude west as degrees x 100 + minutes (negative: south, "
                 "east), or decimal degrees with east positive as maps give them (39.76,-74.10); and the "
                 "standard time zone in hours west of Greenwich, -12 to 12 (default 5); outside New Jersey a "
                 "warning says what is assumed")
      ->type_name("LAT,LON[,ZONE]");
  app.add_option("--place", texts.place,
                 "a place of the gazetteer by its name (the first in menu order: towns, then tide stations)")
      ->type_name("NAME");
  app.add_option("--station", texts.station,
                 "a tide station of the gazetteer by its name, also where a town has the same name")
      ->type_name("NAME");
  app.add_option("--select", texts.select, "a place of the gazetteer by its region, area and place menu indexes")
      ->type_name("R,A,P");
  app.add_option("--tide", texts.tide,
                 "a tide station: its reference record 1-6, its time offset from the reference as "
                 "hours x 100 + minutes (default 0) and its height ratio in percent (default 100)")
      ->type_name("RECORD[,OFFSET[,PERCENT]]");
  app.add_option("--date", texts.date,
                 std::string(date_help) +
                     ": [YYYY-]MM-DD (MM-DD in the prediction year), today, tomorrow, +N (days from today) or a "
                     "weekday (sat, saturday: the next one, today included); default today at the place")
      ->type_name("[YYYY-]MM-DD|today|tomorrow|+N|sun|mon|tue|wed|thu|fri|sat");
  app.add_option("--year", texts.year,
                 "the year of the predictions, " + std::to_string(FIRST_PREDICTION_YEAR) + " to " +
                     std::to_string(LAST_PREDICTION_YEAR) + " or now; default " + PREDICTION_YEAR_VARIABLE +
                     ", else the clock's year (1994 gives the 1994 edition)")
      ->type_name("YYYY|now");
  add_tides_option(app, texts);
  // One place: each of the four refuses the others.
  const std::array<CLI::Option*, 4> places = {app.get_option("--at"), app.get_option("--place"),
                                              app.get_option("--station"), app.get_option("--select")};
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) places[i]->excludes(places[j]);
  }
}

std::optional<int> parse_or_exit(CLI::App& app, int argc, const char* const* argv, std::string_view program) {
  prepare(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::ostringstream help;
    const int status = app.exit(e, help);
    return batch::print(program, help.str()) ? status : batch::EXIT_OUTPUT_ERROR;
  } catch (const CLI::CallForVersion&) {
    return batch::print(program, std::string(program) + " " + TIDEWICKER_VERSION + "\n") ? batch::EXIT_DONE
                                                                                         : batch::EXIT_OUTPUT_ERROR;
  } catch (const CLI::ParseError& e) {
    batch::report(program, shown(e.what()) + " (see --help)");
    return batch::EXIT_USAGE_ERROR;
  }
  return std::nullopt;
}

std::string read_environment(std::string_view program) {
  if (std::string error = platform::clock_setting_error(); !error.empty()) return error;
  if (const std::string warning = platform::unknown_time_zone_warning(); !warning.empty()) {
    batch::report(program, warning);
  }
  return {};
}

std::string read_year(const CLI::App& app, const PlaceDateTexts& texts, std::optional<int>& year) {
  year.reset();
  if (app.count("--year") > 0) {
    const auto chosen = parse_year(texts.year);
    if (!chosen.value) return chosen.error;
    year = *chosen.value;
    return {};
  }
  const char* environment = std::getenv(PREDICTION_YEAR_VARIABLE);
  if (environment == nullptr || *environment == '\0') return {};
  const auto chosen = parse_prediction_year(environment, platform::system_today().year);
  if (!chosen) {
    return std::string(PREDICTION_YEAR_VARIABLE) + "=" + shown(environment) + ": expected a year from " +
           std::to_string(FIRST_PREDICTION_YEAR) + " to " + std::to_string(LAST_PREDICTION_YEAR) + ", or now";
  }
  year = *chosen;
  return {};
}

std::string read_place_and_date(const CLI::App& app, const PlaceDateTexts& texts, std::optional<int> year,
                                PlaceDateOptions& out) {
  const std::size_t place_options =
      app.count("--at") + app.count("--place") + app.count("--station") + app.count("--select");
  if (place_options != 1) return "give the place by exactly one of --at, --place, --station and --select";
  if (app.count("--at") > 0) {
    const auto place = parse_place(texts.at);
    if (!place.value) return place.error;
    out.place = *place.value;
    out.place_text = texts.at;
  }
  if (app.count("--tide") > 0) {
    if (!out.place) return "--tide goes with --at; a gazetteer place brings its own tide";
    const auto tide = parse_tide(texts.tide);
    if (!tide.value) return tide.error;
    out.tide = *tide.value;
  }
  if (app.count("--place") > 0) {
    if (trimmed_name(texts.place).empty()) return "--place: NAME must not be empty";
    out.place_name = texts.place;
  }
  if (app.count("--station") > 0) {
    if (trimmed_name(texts.station).empty()) return "--station: NAME must not be empty";
    out.station_name = texts.station;
  }
  if (app.count("--select") > 0) {
    const auto selection = parse_select(texts.select);
    if (!selection.value) return selection.error;
    out.selection = *selection.value;
  }
  out.year = year;
  if (app.count("--date") > 0) {
    const auto date = parse_date(texts.date, year.value_or(clock_prediction_year(platform::system_today().year)));
    if (!date.value) return date.error;
    if (app.count("--year") > 0 && date.value->kind == DateChoice::Kind::whole_date && date.value->date.year != *year) {
      return "--date " + shown(texts.date) + " and --year " + shown(texts.year) + " name different years";
    }
    out.date = *date.value;
    out.date_text = texts.date;
  }
  return read_tides(app, texts, out.tides);
}

std::string coordinates_name(const PlaceOption& at) {
  const int latitude = std::abs(at.latitude);
  const int longitude = std::abs(at.longitude);
  char text[48];
  std::snprintf(text, sizeof text, "%d\370%02d' %c, %d\370%02d' %c", latitude / 100, latitude % 100,
                at.latitude < 0 ? 'S' : 'N', longitude / 100, longitude % 100, at.longitude < 0 ? 'E' : 'W');
  return text;
}

std::string parse_arguments(CLI::App& app, const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  prepare(app);
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    return shown(e.what());
  }
  return {};
}

std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place, std::int64_t now,
                          platform::LocalTime (*local_clock)(std::int64_t)) {
  static const SpecialPlaces no_special_places;
  return resolve_place(options, place, no_special_places, now, local_clock);
}

std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place, const SpecialPlaces& special_places,
                          std::int64_t now, platform::LocalTime (*local_clock)(std::int64_t)) {
  place.settings.tide_choice = options.tides;
  if (options.place) {
    place_from_coordinates(options, place);
  } else if (options.place_name || options.station_name) {
    const bool station = options.station_name.has_value();
    const std::string& name = station ? *options.station_name : *options.place_name;
    const PlaceKinds kinds = station ? PlaceKinds::tide_stations : PlaceKinds::all;
    PlaceSelection found;
    if (!find_place_by_name(name, found, kinds) || !place_from_selection(found, place, special_places)) {
      return (station ? "--station \"" : "--place \"") + shown(name) +
             (station ? "\": no tide station of that name" : "\": no place of that name") +
             similar_names_text(name, kinds);
    }
  } else if (options.selection) {
    const SelectOption& s = *options.selection;
    const auto index = [](int v) { return static_cast<std::uint16_t>(v > 0xFFFF ? 0xFFFF : v); };
    const PlaceSelection selection{index(s.region_index), index(s.area_index), index(s.place_index)};
    if (!place_from_selection(selection, place, special_places)) {
      return "--select " + std::to_string(s.region_index) + "," + std::to_string(s.area_index) + "," +
             std::to_string(s.place_index) + ": no place has these menu indexes";
    }
  }
  if (options.place) place.settings.place_name = place.place_name.c_str();

  const platform::CalendarDate today = date_at_place(place.settings.time_zone, now, local_clock);
  const int year = options.year.value_or(clock_prediction_year(today.year));
  const auto date = chosen_date(options.date, options.date_text, year, today);
  if (!date.value) return date.error;
  place.settings.prediction_year = date.value->year;
  place.settings.month = date.value->month;
  place.settings.day = date.value->day;
  return {};
}

std::string environment_help() { return std::string(YEAR_CLOCK_AND_TIDES_HELP) + std::string(TIME_ZONE_HELP); }

}  // namespace tw::front_end
