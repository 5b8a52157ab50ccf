// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/activity_curve.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr int SMOOTHING_PASSES = 5;
constexpr double NO_TIDE_CURVE_FACTOR = 1.5;
constexpr double RAW_UNITS_PER_HEIGHT = 20.0;

}  // namespace

float day_baseline(const ChartDayEvents& days, int k) {
  const DayEvents& day = days[static_cast<std::size_t>(k)];
  const double phase = 2.0 * std::fabs(day.illumination_percent / 100.0 - 0.5);
  double season = (day.sunset - day.sunrise - 10.0) / 2.0;
  if (season < 0.0) season = 0.0;
  return static_cast<float>(phase + season);
}

void add_bonus(ActivityCurve& curve, int centre, int before, int after, float amount, int lowest) {
  const int first = std::max(centre - before, std::max(lowest, 0));
  const int last = std::min(centre + after, CHART_COLUMNS - 1);
  for (int i = first; i <= last; ++i) curve[static_cast<std::size_t>(i)] += amount;
}

void smooth_curve(ActivityCurve& curve, int chart_view, const ChartLayout& layout,
                  const std::function<void()>& blink) {
  double scale = layout.curve_scale;
  if (!is_tide_view(chart_view)) scale *= NO_TIDE_CURVE_FACTOR;
  std::array<double, CHART_COLUMNS> w;
  std::array<double, CHART_COLUMNS> out{};  // the four end values are never computed
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = curve[i] / RAW_UNITS_PER_HEIGHT;
  for (int pass = 0; pass < SMOOTHING_PASSES; ++pass) {
    if (blink) blink();
    for (std::size_t i = 2; i + 2 < w.size(); ++i) {
      out[i] = 0.1 * w[i - 2] + 0.2 * w[i - 1] + 0.4 * w[i] + 0.2 * w[i + 1] + 0.1 * w[i + 2];
    }
    w = out;
  }
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<float>(out[i] * scale);
  if (blink) blink();
}

}  // namespace tw
