// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/moon_phase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/moon.h"
#include "astro/time_scale.h"

namespace tw {
namespace {

TEST(MoonPhase, NearnessEndPoints) {
  EXPECT_FLOAT_EQ(nearness_from_parallax(0.0156), 0.0f);
  EXPECT_FLOAT_EQ(nearness_from_parallax(0.0156 + 0.0023), 1.0f);
  EXPECT_LT(nearness_from_parallax(0.0155), 0.0f);  // not clamped
}

TEST(MoonPhase, ElongationNeverBelowLatitudeAndSymmetric) {
  const double latitude = radians_from_degrees(5.0);
  EXPECT_NEAR(moon_elongation(1.0, latitude, 1.0), latitude, 1e-12);
  EXPECT_NEAR(moon_elongation(1.0 + PI, 0.0, 1.0), PI, 1e-12);
  EXPECT_DOUBLE_EQ(moon_elongation(1.3, latitude, 1.0), moon_elongation(0.7, latitude, 1.0));
}

// New and full Moons of 1994 (UT): January 11 23:10 new, January 27 13:23 full,
// June 9 8:26 new, June 23 11:33 full.
TEST(MoonPhase, ExtremesFallOnTheDaysOfNewAndFullMoon) {
  struct Case {
    std::int16_t month;
    double day;  // of the event, with fraction
    bool full;
  };
  const Case cases[] = {{1, 11.965, false}, {1, 27.558, true}, {6, 9.351, false}, {6, 23.481, true}};
  for (const Case& c : cases) {
    const double event = day_number_from_date(c.month, c.day, 1994);
    const float at = phase_percent(event);
    for (double hours : {-24.0, -12.0, 12.0, 24.0}) {
      const float near = phase_percent(event + hours / 24);
      if (c.full) EXPECT_LT(near, at) << c.month << "/" << c.day << " " << hours;
      else EXPECT_GT(near, at) << c.month << "/" << c.day << " " << hours;
    }
    if (c.full) {
      EXPECT_GT(at, 90.0f);
      EXPECT_LT(at, 100.0f);
    } else {
      EXPECT_LT(at, 10.0f);
      EXPECT_GT(at, 0.0f);
    }
  }
}

}  // namespace
}  // namespace tw
