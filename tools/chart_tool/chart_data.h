// What tidewicker-chart computes for one chart: the time base, the four
// days of astronomy and, for a tide station, the tide of every column.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/day_events.h"
#include "chart/chart_time.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

struct ChartData {
  std::int64_t chart_start = 0;  // seconds since 1970-01-01 00:00 UT
  ChartDayEvents day_events{};
  ColumnTimes column_times{};
  std::vector<float> tide_heights;  // feet, columns 1 to 638, before the height ratio; tide stations only
};

// Computes the chart's data with the platform's local-time rule (TZ when
// set, else United States Eastern 1994 rules) for daylight-saving time.
ChartData compute_chart_data(const ChartToolOptions& options);

}  // namespace tw::chart_tool
