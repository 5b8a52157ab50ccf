#include "tools/chart_tool/json_output.h"

#include <charconv>
#include <cstdlib>
#include <string>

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

Json place_json(const ChartToolOptions& options) {
  Json place = {
      {"latitude", options.place.latitude},
      {"longitude", options.place.longitude},
      {"time_zone", options.place.time_zone},
  };
  if (options.tide) {
    place["harmonic_record"] = options.tide->harmonic_record;
    place["tide_time_offset"] = options.tide->tide_time_offset;
    place["tide_height_percent"] = options.tide->tide_height_percent;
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
      {"illumination_percent", shortest(day.illumination_percent)},
      {"moon_nearness", shortest(day.moon_nearness)},
      {"sun_status", day.sun_status},
      {"moon_status", day.moon_status},
  };
}

}  // namespace

Json chart_json(const ChartToolOptions& options, const ChartData& data) {
  Json doc;
  doc["place"] = place_json(options);
  doc["date"] = {{"month", options.date.month + 1}, {"day", options.date.day}};
  doc["chart_start"] = data.chart_start;
  Json days = Json::array();
  for (const DayEvents& day : data.day_events) days.push_back(day_json(day));
  doc["day_events"] = days;
  Json times = Json::array();
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
    times.push_back(std::string(data.column_times[static_cast<std::size_t>(column - 1)].data()));
  }
  doc["column_times"] = times;
  if (options.tide) {
    Json heights = Json::array();
    for (float h : data.tide_heights) heights.push_back(shortest(h));
    doc["tide_heights"] = heights;
  }
  return doc;
}

}  // namespace tw::chart_tool
