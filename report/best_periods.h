// SPDX-License-Identifier: GPL-2.0-or-later
// The chart's activity curve read as a person reads it against the "Best"
// axis (0 at the bottom line, 100 at the top of the axis), and the best
// fishing periods of a day taken from it.
#pragma once

#include <array>
#include <vector>

#include "chart/activity_curve.h"
#include "chart/chart_layout.h"

namespace tw {

// The smoothed curve on the "Best" scale, column by column.
using BestCurve = std::array<double, CHART_COLUMNS>;

// The "Best" axis of the species views puts 0 on the bottom line and 100
// `curve_scale` pixels above it (12.5 per eighth of the axis), so a column's
// value is its height in pixels x 100 / curve_scale.  The tide view draws
// the same curve on the same pixels without that axis (and without the 1.5
// of the species views), so its values are read on the same scale.
// Heights above the axis give values above 100.
BestCurve best_scale(const ActivityCurve& smoothed, const ChartLayout& layout);

// One best period: columns of the chart and the peak's value.
struct BestPeriod {
  int start = 0;  // first column at or above the level
  int peak = 0;   // the highest column of the period: a local maximum of the curve
  int end = 0;    // last column at or above the level
  double value = 0.0;  // the curve at the peak, on the "Best" scale
};

// The levels of a day: its lowest, highest and mean value over the day's
// columns (first_column to last_column, both included).
struct DayLevels {
  double lowest = 0.0;
  double highest = 0.0;
  double mean = 0.0;
};
DayLevels day_levels(const BestCurve& curve, int first_column, int last_column);

// Where a best period begins: this far up from the day's lowest value to its highest.
inline constexpr double BEST_PERIOD_LEVEL = 2.0 / 3.0;

// The best periods of a day: the stretches of the chart where the curve
// stands in the upper third of the day's range, at or above lowest + 2/3 x
// (highest - lowest) of the day's columns, whose highest column lies in
// the day.  A stretch runs on across midnight as far as the curve stays up
// (to columns 1 and 638 at most); its peak is its highest column (the first
// of equal ones), which is always a local maximum of the curve.  In time
// order; none when the day's curve is flat.
std::vector<BestPeriod> best_periods(const BestCurve& curve, int first_column, int last_column);
// The same with the day's levels already known (day_levels of the same columns).
std::vector<BestPeriod> best_periods(const BestCurve& curve, int first_column, int last_column,
                                     const DayLevels& levels);

}  // namespace tw
