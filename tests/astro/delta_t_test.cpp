// SPDX-License-Identifier: GPL-2.0-or-later
// Delta T against the values observed (IERS), and its pieces joined.
#include "astro/delta_t.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/time_scale.h"

namespace tw {
namespace {

double at_year_start(int year) { return day_number_from_date(1, 1.0, static_cast<std::int16_t>(year)); }

TEST(DeltaT, NearTheObservedValues) {
  struct Case {
    int year;
    double observed_seconds;
  };
  const Case cases[] = {{1900, -2.7}, {1925, 23.6}, {1950, 29.1}, {1975, 45.5}, {2000, 63.8}, {2005, 64.7}};
  for (const Case& c : cases) {
    EXPECT_NEAR(delta_t_seconds(at_year_start(c.year)), c.observed_seconds, 1.0) << c.year;
  }
  // Beyond the observations it rises, as every ephemeris's extrapolation does.
  EXPECT_GT(delta_t_seconds(at_year_start(2100)), 150.0);
}

TEST(DeltaT, PiecesJoinWithoutSteps) {
  for (const int year : {1860, 1900, 1920, 1941, 1961, 1986, 2005, 2050, 2150}) {
    const double join = at_year_start(year);
    const double step = delta_t_seconds(join + 1e-6) - delta_t_seconds(join - 1e-6);
    EXPECT_LT(std::fabs(step), 0.7) << year;
  }
  EXPECT_DOUBLE_EQ(terrestrial_day_number(at_year_start(2000)),
                   at_year_start(2000) + delta_t_seconds(at_year_start(2000)) / 86400.0);
}

}  // namespace
}  // namespace tw
