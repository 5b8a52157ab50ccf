#include "tools/chart_tool/chart_data.h"

#include "platform/clock.h"
#include "tide/harmonic_stations.h"
#include "tide/tide_model.h"

namespace tw::chart_tool {

namespace {

bool daylight_saving_at(std::int64_t unix_seconds) { return platform::local_time(unix_seconds).daylight_saving; }

std::vector<float> tide_curve(const TideOption& tide, const DateOption& date) {
  const HarmonicStation& station = harmonic_stations[static_cast<std::size_t>(tide.harmonic_record - 1)];
  TideState state;
  prepare_tide(station, tide.tide_time_offset, date.month, date.day, state);
  std::vector<float> heights;
  heights.reserve(LAST_CHART_COLUMN);
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) heights.push_back(next_tide_height(state));
  return heights;
}

}  // namespace

ChartData compute_chart_data(const ChartToolOptions& options) {
  ChartData data;
  const DayEventsInput input{options.date.month, options.date.day, options.place.latitude, options.place.longitude,
                             options.place.time_zone};
  data.chart_start = chart_start(input.month, input.day, input.time_zone);
  EventSearch search;
  compute_day_events(input, data.chart_start, daylight_saving_at, search, data.day_events);
  fill_column_times(data.chart_start, platform::local_time, data.column_times);
  if (options.tide) data.tide_heights = tide_curve(*options.tide, options.date);
  return data;
}

}  // namespace tw::chart_tool
