#include "tools/chart_tool/chart_place.h"

#include <cstdio>
#include <cstdlib>

#include "chart/chart_layout.h"
#include "places/gazetteer.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "places/special_places.h"
#include "tide/harmonic_stations.h"
#include "tools/batch/batch_front.h"

namespace tw::chart_tool {

namespace {

constexpr std::size_t SIMILAR_NAMES_SHOWN = 5;

// The title of a chart for coordinates: "40°34' N, 73°59' W" (code page 437
// degree sign); negative latitudes are south, negative longitudes east.
std::string coordinates_name(const PlaceOption& at) {
  const int latitude = std::abs(at.latitude);
  const int longitude = std::abs(at.longitude);
  char text[48];
  std::snprintf(text, sizeof text, "%d\370%02d' %c, %d\370%02d' %c", latitude / 100, latitude % 100,
                at.latitude < 0 ? 'S' : 'N', longitude / 100, longitude % 100, at.longitude < 0 ? 'E' : 'W');
  return text;
}

// "UTC-5 (5 hours west of Greenwich)" for a time zone in hours west.
std::string zone_text(int hours_west) {
  if (hours_west == 0) return "UTC (Greenwich)";
  const int hours = std::abs(hours_west);
  return std::string("UTC") + (hours_west > 0 ? "-" : "+") + std::to_string(hours) + " (" + std::to_string(hours) +
         (hours == 1 ? " hour " : " hours ") + (hours_west > 0 ? "west" : "east") + " of Greenwich)";
}

// The warning for coordinates outside the state's box: what the chart
// takes for granted there, the standard time of the zone given (or 5) and
// the daylight-saving rule of TZ, or the United States' rules when TZ is unset.
std::string outside_state_warning(const PlaceOption& at, const std::string& at_text) {
  const Gazetteer& g = gazetteer;
  const char* tz = std::getenv("TZ");
  const std::string rules = tz != nullptr && *tz != '\0'
                                ? "daylight-saving time as TZ=" + batch::shown(tz) + " has it"
                                : "the United States daylight-saving rules (TZ is not set)";
  return "warning: " + batch::quoted("--at", at_text) + "outside " + g.state_name + " (latitude " +
         std::to_string(g.lat_min) + " to " + std::to_string(g.lat_max) + ", longitude " + std::to_string(g.lon_min) +
         " to " + std::to_string(g.lon_max) + "); assuming standard time " + zone_text(at.time_zone) + " and " + rules;
}

void place_from_coordinates(const ChartToolOptions& options, ChartPlace& place) {
  const PlaceOption& at = *options.place;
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

// A gazetteer place: the selection applied to the settings as the place menus do.
bool place_from_selection(PlaceSelection selection, ChartPlace& place) {
  const SpecialPlaces no_special_places;
  set_selection(place.settings, selection);
  if (!apply_place_selection(place.settings, no_special_places)) return false;
  place.tide_station = classify_selection(selection) == PlaceKind::tide_station;
  if (place.tide_station && place.settings.harmonic_station != nullptr) {
    place.harmonic_record = static_cast<int>(place.settings.harmonic_station - harmonic_stations.data()) + 1;
  }
  return true;
}

int view_of(ViewOption view, bool tide_station) {
  switch (view) {
    case ViewOption::tide: return TIDE_VIEW;
    case ViewOption::species: return tide_station ? 2 : 0;
    case ViewOption::plain: return 1;
    case ViewOption::start: break;
  }
  return tide_station ? TIDE_VIEW : 0;
}

}  // namespace

std::string resolve_chart_place(const ChartToolOptions& options, ChartPlace& place) {
  place.settings.prediction_year = options.date.year;
  place.settings.month = options.date.month;
  place.settings.day = options.date.day;
  if (options.place) {
    place_from_coordinates(options, place);
  } else if (options.place_name) {
    PlaceSelection found;
    if (!find_place_by_name(*options.place_name, found) || !place_from_selection(found, place)) {
      return "--place \"" + batch::shown(*options.place_name) + "\": no place of that name" +
             similar_names_text(*options.place_name);
    }
  } else if (options.selection) {
    const SelectOption& s = *options.selection;
    const auto index = [](int v) { return static_cast<std::uint16_t>(v > 0xFFFF ? 0xFFFF : v); };
    const PlaceSelection selection{index(s.region_index), index(s.area_index), index(s.place_index)};
    if (!place_from_selection(selection, place)) {
      return "--select " + std::to_string(s.region_index) + "," + std::to_string(s.area_index) + "," +
             std::to_string(s.place_index) + ": no place has these menu indexes";
    }
  }
  if (options.view == ViewOption::tide && !place.tide_station) {
    return "--view tide: the place is not a tide station";
  }
  place.chart_view = view_of(options.view, place.tide_station);
  if (options.place) place.settings.place_name = place.place_name.c_str();
  return {};
}

}  // namespace tw::chart_tool
