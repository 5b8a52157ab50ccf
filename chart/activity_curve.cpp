// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/activity_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/smoothing_pass.h"
#include "platform/cpu_features.h"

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

void smooth_curve(ActivityCurve& curve, ChartView chart_view, const ChartLayout& layout,
                  const std::function<void()>& blink) {
  double scale = layout.curve_scale;
  if (!is_tide_view(chart_view)) scale *= NO_TIDE_CURVE_FACTOR;
  static const SmoothingPass smooth = smoothing_pass();
  // Each pass reads the one before: two buffers in turn, whose four end
  // values stay 0 after the first pass (they are never computed).
  std::array<double, CHART_COLUMNS> a, b{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = curve[i] / RAW_UNITS_PER_HEIGHT;
  double* w = a.data();
  double* out = b.data();
  for (int pass = 0; pass < SMOOTHING_PASSES; ++pass) {
    if (blink) blink();
    smooth(w, out, CHART_COLUMNS);
    if (pass == 0) a[0] = a[1] = a[CHART_COLUMNS - 2] = a[CHART_COLUMNS - 1] = 0.0;
    std::swap(w, out);
  }
  const double* smoothed = w;
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<float>(smoothed[i] * scale);
  if (blink) blink();
}

void smoothing_pass_generic(const double* w, double* out, int count) { smoothing_pass_of(w, out, count); }

SmoothingPass smoothing_pass() {
#if defined(__x86_64__) || defined(__i386__)
  if (platform::processor_has_avx512()) return &smoothing_pass_avx512;
  if (platform::processor_has_avx2()) return &smoothing_pass_avx2;
#endif
  return &smoothing_pass_generic;
}

}  // namespace tw
