// SPDX-License-Identifier: GPL-2.0-or-later
#include "report/best_periods.h"

#include <algorithm>

namespace tw {

BestCurve best_scale(const ActivityCurve& smoothed, const ChartLayout& layout) {
  BestCurve best{};
  const double scale = layout.curve_scale;
  for (std::size_t i = 0; i < best.size(); ++i) best[i] = smoothed[i] * 100.0 / scale;
  return best;
}

DayLevels day_levels(const BestCurve& curve, int first_column, int last_column) {
  DayLevels levels;
  first_column = std::max(first_column, 1);
  last_column = std::min(last_column, LAST_CHART_COLUMN);
  if (first_column > last_column) return levels;
  levels.lowest = levels.highest = curve[static_cast<std::size_t>(first_column)];
  double sum = 0.0;
  for (int i = first_column; i <= last_column; ++i) {
    const double v = curve[static_cast<std::size_t>(i)];
    levels.lowest = std::min(levels.lowest, v);
    levels.highest = std::max(levels.highest, v);
    sum += v;
  }
  levels.mean = sum / (last_column - first_column + 1);
  return levels;
}

std::vector<BestPeriod> best_periods(const BestCurve& curve, int first_column, int last_column) {
  return best_periods(curve, first_column, last_column, day_levels(curve, first_column, last_column));
}

std::vector<BestPeriod> best_periods(const BestCurve& curve, int first_column, int last_column,
                                     const DayLevels& levels) {
  std::vector<BestPeriod> periods;
  if (!(levels.highest > levels.lowest)) return periods;
  const double level = levels.lowest + (levels.highest - levels.lowest) * BEST_PERIOD_LEVEL;
  auto at = [&](int i) { return curve[static_cast<std::size_t>(i)]; };
  int i = 1;
  while (i <= LAST_CHART_COLUMN) {
    if (at(i) < level) {
      ++i;
      continue;
    }
    BestPeriod p{i, i, i, at(i)};
    while (i <= LAST_CHART_COLUMN && at(i) >= level) {
      if (at(i) > p.value) {
        p.peak = i;
        p.value = at(i);
      }
      p.end = i++;
    }
    if (p.peak >= first_column && p.peak <= last_column) periods.push_back(p);
  }
  return periods;
}

}  // namespace tw
