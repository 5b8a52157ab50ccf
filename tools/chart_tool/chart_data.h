// SPDX-License-Identifier: GPL-2.0-or-later
// What tidewicker-chart computes for one chart: the chart drawn by the
// program's own column walk (into a picture when one is asked for), with its
// time base, the four days of astronomy, the activity curve and, for a tide
// station, the tide of every column.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chart/chart_picture.h"
#include "chart/vector_picture.h"
#include "platform/graphics_surface.h"
#include "tools/chart_tool/chart_place.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

struct ChartData {
  ChartWork work;                      // the drawing's state and astronomy
  std::vector<float> tide_heights;     // feet, columns 1 to 638, before the height ratio; tide stations only
  std::unique_ptr<platform::GraphicsSurface> picture;  // the screen's pixels, when --png or --print MODEL asks for them
  std::optional<VectorPicture> vector;  // the vector chart, for --svg, --pdf, a scaled --png and --print QUEUE
};

// Draws the chart with the platform's local-time rule (TZ when set, else
// the United States Eastern rules of the year) for daylight-saving time.
std::unique_ptr<ChartData> compute_chart_data(const ChartToolOptions& options, const ChartPlace& place);

}  // namespace tw::chart_tool
