// SPDX-License-Identifier: GPL-2.0-or-later
// The best periods of a constructed curve.
#include "report/best_periods.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

// A curve of humps: value at column i.
BestCurve humps(std::initializer_list<std::pair<int, double>> peaks) {
  BestCurve c{};
  for (int i = 2; i <= LAST_CHART_COLUMN - 1; ++i) {
    double v = 10.0;
    for (const auto& [centre, height] : peaks) v += height * std::exp(-std::pow((i - centre) / 8.0, 2));
    c[static_cast<std::size_t>(i)] = v;
  }
  return c;
}

TEST(BestPeriods, UpperThirdOfTheDaysRangeWithPeaksInTheDay) {
  // The day: columns 81 to 320.  A high hump, one just above the level, one
  // below it, and one that peaks before the day but reaches into it.
  const BestCurve c = humps({{70, 60.0}, {120, 60.0}, {200, 45.0}, {260, 30.0}});
  const DayLevels levels = day_levels(c, 81, 320);
  EXPECT_NEAR(levels.highest, 70.0, 0.01);
  EXPECT_NEAR(levels.lowest, 10.0, 0.01);
  const double level = 10.0 + 60.0 * BEST_PERIOD_LEVEL;  // 50
  const auto periods = best_periods(c, 81, 320);
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[0].peak, 120);
  EXPECT_EQ(periods[1].peak, 200);
  for (const BestPeriod& p : periods) {
    EXPECT_GE(c[static_cast<std::size_t>(p.start)], level);
    EXPECT_LT(c[static_cast<std::size_t>(p.start - 1)], level);
    EXPECT_GE(c[static_cast<std::size_t>(p.end)], level);
    EXPECT_LT(c[static_cast<std::size_t>(p.end + 1)], level);
    EXPECT_DOUBLE_EQ(p.value, c[static_cast<std::size_t>(p.peak)]);
  }
  // A period whose peak lies in the day keeps its columns beyond midnight.
  const auto late = best_periods(humps({{318, 60.0}}), 81, 320);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].peak, 318);
  EXPECT_GT(late[0].end, 320);
}

TEST(BestPeriods, AFlatDayHasNone) {
  BestCurve flat{};
  for (int i = 2; i < LAST_CHART_COLUMN; ++i) flat[static_cast<std::size_t>(i)] = 25.0;
  EXPECT_TRUE(best_periods(flat, 81, 320).empty());
}

TEST(BestPeriods, TheBestScaleIsTheAxisOfTheSpeciesViews) {
  ActivityCurve smoothed{};
  smoothed[100] = 366.0f;  // the top of the axis on the 480-line screen
  smoothed[101] = 183.0f;
  const BestCurve best = best_scale(smoothed, CHART_LAYOUTS[2]);
  EXPECT_DOUBLE_EQ(best[100], 100.0);
  EXPECT_DOUBLE_EQ(best[101], 50.0);
  smoothed[100] = 244.0f;  // the 350-line screen
  EXPECT_DOUBLE_EQ(best_scale(smoothed, CHART_LAYOUTS[1])[100], 100.0);
}

}  // namespace
}  // namespace tw
