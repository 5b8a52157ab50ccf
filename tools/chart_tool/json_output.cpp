// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/json_output.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "places/gazetteer.h"
#include "report/report_formats.h"
#include "platform/cp437.h"
#include "tide/constituent_year.h"
#include "tide/constituents.h"

namespace tw::chart_tool {

namespace {

using Json = nlohmann::ordered_json;

// A float as the double nearest to its shortest decimal form, so that the
// document shows 2.53 rather than 2.5299999713897705.
double shortest(float value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

Json place_json(const ChartPlace& chart_place) {
  const CurrentSettings& settings = chart_place.settings;
  Json place = {
      {"name", platform::utf8_from_cp437(display_place_name(settings.place_name))},
      {"latitude", settings.latitude},
      {"longitude", settings.longitude},
      {"time_zone", settings.time_zone},
  };
  if (chart_place.tide_station) {
    place["harmonic_record"] = chart_place.harmonic_record;
    place["tide_time_offset"] = settings.tide_time_offset;
    place["tide_height_percent"] = settings.tide_height_percent;
  } else {
    place["harmonic_record"] = nullptr;
    place["tide_time_offset"] = nullptr;
    place["tide_height_percent"] = nullptr;
  }
  return place;
}

Json day_json(const DayEvents& day) {
  return {
      {"sunrise", day.sunrise},
      {"sunset", day.sunset},
      {"moonrise", day.moonrise},
      {"moonset", day.moonset},
      {"elongation_percent", shortest(day.illumination_percent)},  // the moon text's "illuminated" figure
      {"moon_nearness", shortest(day.moon_nearness)},
      {"sun_status", day.sun_status},
      {"moon_status", day.moon_status},
  };
}

Json curve_json(const ActivityCurve& curve) {
  Json values = Json::array();
  for (const float v : curve) values.push_back(shortest(v));
  return values;
}

}  // namespace

Json chart_json(const ChartPlace& place, const ChartData& data) {
  const ChartState& state = data.work.state;
  Json doc;
  doc["place"] = place_json(place);
  // NOAA's tide: where it comes from and its datum (the heights are feet above MLLW).
  if (place.tide_station && noaa_tides_shown(place.settings)) doc["tide_source"] = tide_source_json(*place.settings.noaa_station);
  const CurrentSettings& chosen = place.settings;
  doc["date"] = {{"year", chosen.prediction_year}, {"month", chosen.month + 1}, {"day", chosen.day}};
  doc["chart_start"] = state.chart_start;
  doc["chart_view"] = state.chart_view;
  Json days = Json::array();
  for (const DayEvents& day : data.work.days) days.push_back(day_json(day));
  doc["day_events"] = days;
  Json times = Json::array();
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
    times.push_back(std::string(state.column_times[static_cast<std::size_t>(column - 1)].data()));
  }
  doc["column_times"] = times;
  Json labels = Json::array();
  for (const std::string& label : state.day_labels) labels.push_back(label);
  doc["day_labels"] = labels;
  doc["moon_text"] = platform::utf8_from_cp437(state.moon_text);
  doc["activity_raw"] = curve_json(state.activity_raw);
  doc["activity_curve"] = curve_json(state.activity_curve);
  if (place.tide_station) {
    Json heights = Json::array();
    for (float h : data.tide_heights) heights.push_back(shortest(h));
    doc["tide_heights"] = heights;
  }
  return doc;
}

Json constituents_json(int year) {
  const YearConstituents table = tide_year_table(year);
  Json list = Json::array();
  for (std::size_t j = 0; j < constituents.size(); ++j) {
    list.push_back({{"name", constituents[j].name},
                    {"speed", constituents[j].speed},
                    {"node_factor", table[j].node_factor},
                    {"equilibrium_argument", table[j].equilibrium_argument}});
  }
  return list;
}

}  // namespace tw::chart_tool
