#include "tools/front_end/front_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "places/gazetteer.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "places/special_places.h"
#include "settings/prediction_date.h"
#include "tide/harmonic_stations.h"
#include "tools/batch/batch_front.h"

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
  const std::string rules = tz != nullptr && *tz != '\0'
                                ? "daylight-saving time as TZ=" + shown(tz) + " has it"
                                : "the United States daylight-saving rules (TZ is not set)";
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

std::string similar_names_text(const std::string& name) {
  const std::vector<std::string> similar = similar_place_names(name, SIMILAR_NAMES_SHOWN);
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
  app.add_option("--select", texts.select, "a place of the gazetteer by its region, area and place menu indexes")
      ->type_name("R,A,P");
  app.add_option("--tide", texts.tide,
                 "a tide station: its reference record 1-6, its time offset from the reference as "
                 "hours x 100 + minutes (default 0) and its height ratio in percent (default 100)")
      ->type_name("RECORD[,OFFSET[,PERCENT]]");
  app.add_option("--date", texts.date, std::string(date_help))->type_name("[YYYY-]MM-DD");
  app.add_option("--year", texts.year,
                 "the year of the predictions, " + std::to_string(FIRST_PREDICTION_YEAR) + " to " +
                     std::to_string(LAST_PREDICTION_YEAR) + " or now (the clock's year); default " +
                     std::to_string(PREDICTION_YEAR))
      ->type_name("YYYY|now");
  add_tides_option(app, texts);
}

std::optional<int> parse_or_exit(CLI::App& app, int argc, const char* const* argv, std::string_view program) {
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

std::string read_year(const CLI::App& app, const PlaceDateTexts& texts, int& year) {
  year = PREDICTION_YEAR;
  if (app.count("--year") == 0) return {};
  const auto chosen = parse_year(texts.year);
  if (!chosen.value) return chosen.error;
  year = *chosen.value;
  return {};
}

std::string read_place_and_date(const CLI::App& app, const PlaceDateTexts& texts, int year, PlaceDateOptions& out) {
  if (app.count("--date") == 0) return "--date is required";
  const std::size_t place_options = app.count("--at") + app.count("--place") + app.count("--select");
  if (place_options != 1) return "give the place by exactly one of --at, --place and --select";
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
    if (texts.place.empty()) return "--place: NAME must not be empty";
    out.place_name = texts.place;
  }
  if (app.count("--select") > 0) {
    const auto selection = parse_select(texts.select);
    if (!selection.value) return selection.error;
    out.selection = *selection.value;
  }
  const auto date = parse_date(texts.date, year);
  if (!date.value) return date.error;
  if (app.count("--year") > 0 && date.value->year != year) {
    return "--date " + shown(texts.date) + " and --year " + shown(texts.year) + " name different years";
  }
  out.date = *date.value;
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
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    return shown(e.what());
  }
  return {};
}

std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place) {
  static const SpecialPlaces no_special_places;
  return resolve_place(options, place, no_special_places);
}

std::string resolve_place(const PlaceDateOptions& options, ResolvedPlace& place, const SpecialPlaces& special_places) {
  place.settings.prediction_year = options.date.year;
  place.settings.month = options.date.month;
  place.settings.day = options.date.day;
  place.settings.tide_choice = options.tides;
  if (options.place) {
    place_from_coordinates(options, place);
  } else if (options.place_name) {
    PlaceSelection found;
    if (!find_place_by_name(*options.place_name, found) || !place_from_selection(found, place, special_places)) {
      return "--place \"" + shown(*options.place_name) + "\": no place of that name" +
             similar_names_text(*options.place_name);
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
  return {};
}

}  // namespace tw::front_end
