// The JSON document of tidewicker-chart.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

// {"place", "date", "chart_start", "day_events", "column_times"[, "tide_heights"]}:
// see README.md.  32-bit values are written with the fewest digits that
// read back to the same float.
nlohmann::ordered_json chart_json(const ChartToolOptions& options, const ChartData& data);

}  // namespace tw::chart_tool
