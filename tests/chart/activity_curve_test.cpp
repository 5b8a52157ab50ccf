// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/activity_curve.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ActivityCurve, BaselineOfPhaseAndSeason) {
  struct Case {
    float illumination;
    double sunrise, sunset;
    float baseline;
  };
  const Case cases[] = {
      {50, 6.0, 16.0, 0.0f},   // quarter moon, 10 hours of daylight
      {0, 6.0, 16.0, 1.0f},    // new moon
      {100, 6.0, 15.0, 1.0f},  // full moon; less than 10 hours count as 0
      {50, 5.0, 19.0, 2.0f},   // 14 hours of daylight
      {25, 5.0, 19.0, 2.5f},
  };
  for (const Case& c : cases) {
    ChartDayEvents days{};
    days[2].illumination_percent = c.illumination;
    days[2].sunrise = c.sunrise;
    days[2].sunset = c.sunset;
    EXPECT_FLOAT_EQ(day_baseline(days, 2), c.baseline) << c.illumination << " " << c.sunrise << "-" << c.sunset;
  }
}

TEST(ActivityCurve, BonusWindowsAreCutAtTheEdgesAndTheLowestColumn) {
  ActivityCurve curve{};
  add_bonus(curve, 3, 8, 7, 2.0f, 1);  // a moon window near the start: never column 0
  EXPECT_EQ(curve[0], 0.0f);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(curve[static_cast<std::size_t>(i)], 2.0f) << i;
  EXPECT_EQ(curve[11], 0.0f);
  add_bonus(curve, 2, 5, 5, 1.0f, 0);  // a sun window may touch column 0
  EXPECT_EQ(curve[0], 1.0f);
  EXPECT_EQ(curve[7], 3.0f);
  add_bonus(curve, 636, 8, 7, 4.0f, 1);
  EXPECT_EQ(curve[627], 0.0f);
  EXPECT_EQ(curve[628], 4.0f);
  EXPECT_EQ(curve[639], 4.0f);
}

TEST(ActivityCurve, WhenTheBodiesAreUp) {
  struct Case {
    double rise, set, t;
    bool moon, sun;
  };
  const Case cases[] = {
      {6.0, 18.0, 6.0, true, true},  // both bounds count
      {6.0, 18.0, 18.0, true, true},
      {6.0, 18.0, 5.9, false, false},
      {6.0, 18.0, 18.1, false, false},
      {20.0, 4.0, 3.9, true, false},  // the moon sets before it rises: up before the set ...
      {20.0, 4.0, 4.0, false, false},   // ... down at it ...
      {20.0, 4.0, 20.0, false, false},  // ... and at the rise ...
      {20.0, 4.0, 20.1, true, false},   // ... up after it
      {20.0, 4.0, 12.0, false, false},
      {0.0, 24.0, 0.0, true, true},     // rise and set not found: up all day
      {24.0, 0.0, 12.0, false, false},  // never up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moon_is_up(c.rise, c.set, c.t), c.moon) << c.rise << " " << c.set << " " << c.t;
    EXPECT_EQ(sun_is_up(c.rise, c.set, c.t), c.sun) << c.rise << " " << c.set << " " << c.t;
  }
}

TEST(ActivityCurve, SmoothingLeavesTheEndsAtZeroAndScalesByView) {
  ActivityCurve raw{};
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = 20.0f + static_cast<float>(i % 7);
  ActivityCurve tide = raw, species = raw;
  int blinks = 0;
  smooth_curve(tide, TIDE_VIEW, CHART_LAYOUTS[2], [&] { ++blinks; });
  EXPECT_EQ(blinks, 6);  // before each of the five passes and once at the end: the mark ends hidden
  smooth_curve(species, 0, CHART_LAYOUTS[2]);
  for (const std::size_t end : {0u, 1u, 638u, 639u}) {
    EXPECT_EQ(tide[end], 0.0f) << end;
    EXPECT_EQ(species[end], 0.0f) << end;
  }
  for (std::size_t i = 2; i < 638; ++i) EXPECT_NEAR(species[i], 1.5f * tide[i], 1e-3f) << i;
  for (const int view : {1, 2}) {
    ActivityCurve other = raw;
    smooth_curve(other, view, CHART_LAYOUTS[2]);
    EXPECT_EQ(other, species) << view;
  }

  ActivityCurve flat{};
  flat.fill(20.0f);
  smooth_curve(flat, TIDE_VIEW, CHART_LAYOUTS[1]);
  EXPECT_NEAR(flat[320], 244.0f, 1e-3f);  // a value of 20 is the layout's curve scale
  EXPECT_LT(flat[2], flat[3]);             // the zero ends pull the curve down towards them
}

}  // namespace
}  // namespace tw
