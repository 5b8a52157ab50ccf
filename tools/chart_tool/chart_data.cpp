// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/chart_data.h"

#include "chart/vector_chart.h"
#include "platform/clock.h"
#include "tide/noaa_tide.h"
#include "tide/tide_model.h"

namespace tw::chart_tool {

namespace {

std::vector<float> tide_curve(const CurrentSettings& settings, ConstituentYearCache& years) {
  TideState state;
  prepare_tide(*settings.harmonic_station, years.table_for(settings.prediction_year), settings.tide_time_offset,
               tide_date(settings), state);
  std::vector<float> heights;
  heights.reserve(LAST_CHART_COLUMN);
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) heights.push_back(next_tide_height(state));
  return heights;
}

// The heights of the chart's columns, 1 to 638, from its first column's instant.
std::vector<float> noaa_curve(const NoaaStation& station, std::int64_t chart_start) {
  std::vector<float> heights(LAST_CHART_COLUMN);
  noaa_tide_heights(station, static_cast<double>(chart_start), COLUMN_SECONDS, LAST_CHART_COLUMN, heights.data());
  return heights;
}

}  // namespace

std::unique_ptr<ChartData> compute_chart_data(const ChartToolOptions& options, const ChartPlace& place) {
  auto data = std::make_unique<ChartData>();
  const bool screen = (options.png_path && !png_from_vector(options)) || options.print;
  const bool vector = options.svg_path || options.pdf_path || (options.png_path && png_from_vector(options)) ||
                      options.system_printer;
  if (screen) {
    data->picture = chart_surface(options.screen_lines);
    draw_chart_picture(place.settings, place.chart_view, *data->picture, data->work, platform::local_time);
  }
  if (vector && !screen) {
    data->vector = draw_vector_chart(place.settings, place.chart_view, options.screen_lines, data->work,
                                     platform::local_time);
  } else if (vector) {
    // The same days again, without computing them a second time.
    ChartWork again;
    again.days = data->work.days;
    again.state.skip_astronomy = true;
    data->vector = draw_vector_chart(place.settings, place.chart_view, options.screen_lines, again,
                                     platform::local_time);
  }
  if (!screen && !vector) {
    compute_chart(place.settings, place.chart_view, options.screen_lines, data->work, platform::local_time);
  }
  if (place.tide_station && place.settings.harmonic_station != nullptr) {
    // NOAA's heights are the station's own, above its MLLW; the 1994
    // model's are the reference's curve before the station's height ratio.
    data->tide_heights = noaa_tides_shown(place.settings)
                             ? noaa_curve(*place.settings.noaa_station, data->work.state.chart_start)
                             : tide_curve(place.settings, data->work.state.tide_years);
  }
  return data;
}

}  // namespace tw::chart_tool
