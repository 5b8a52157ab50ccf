// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace tw {

ChartScale chart_scale(int chart_view, const ChartLayout& layout, const HarmonicStation* station,
                       int tide_height_percent) {
  ChartScale scale;
  if (is_tide_view(chart_view) && station != nullptr) {
    const int percent = tide_height_percent > 0 ? tide_height_percent : 1;
    scale.msl_height = station->local_msl / 10.0;
    scale.full_scale = (station->max_rise / 10.0 + scale.msl_height) * percent / 100.0;
    if (scale.full_scale <= 0.0) scale.full_scale = 0.1;
  }
  scale.pixels_per_unit = layout.axis_scale / scale.full_scale;
  return scale;
}

ChartScale noaa_chart_scale(int chart_view, const ChartLayout& layout, double msl_feet, double highest_feet) {
  if (!is_tide_view(chart_view)) return chart_scale(chart_view, layout, nullptr, 100);
  ChartScale scale;
  scale.above_mllw = true;
  scale.msl_height = msl_feet;
  scale.full_scale = std::max(std::ceil(highest_feet * 10.0 - 1e-9) / 10.0, 0.1);
  scale.pixels_per_unit = layout.axis_scale / scale.full_scale;
  return scale;
}

int truncate_position(double value) {
  constexpr double NOISE = 1e-9;
  const double nearest = std::round(value);
  if (std::fabs(value - nearest) < NOISE) return static_cast<int>(nearest);
  return static_cast<int>(value);
}

}  // namespace tw
