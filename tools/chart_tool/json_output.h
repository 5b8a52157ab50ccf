// SPDX-License-Identifier: GPL-2.0-or-later
// The JSON document of tidewicker-chart.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/chart_place.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

// {"place", "date", "chart_start", "chart_view", "day_events", "column_times",
//  "day_labels", "moon_text", "activity_raw", "activity_curve"[, "tide_heights"]}:
// see README.md.  32-bit values are written with the fewest digits that
// read back to the same float; texts of the chart are turned from code page
// 437 into UTF-8.
nlohmann::ordered_json chart_json(const ChartPlace& place, const ChartData& data);

// [{"name", "speed", "node_factor", "equilibrium_argument"}, ...]: the 37
// constituents of a year in table order; speed in degrees per hour, the
// node factor in thousandths and V0 + u in tenths of a degree, as the tide
// model takes them.
nlohmann::ordered_json constituents_json(int year);

}  // namespace tw::chart_tool
