// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/day_events.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

using testing::ScopedTz;

// 16:00 local standard time on the day before month/day, zone 5.
std::int64_t chart_start_seconds(int month, int day) {
  return platform::unix_seconds_from_utc(1994, month, day - 1, 21);
}

bool platform_dst(std::int64_t seconds) { return platform::local_time(seconds).daylight_saving; }
bool never_dst(std::int64_t) { return false; }

ChartDayEvents compute(DayEventsInput input, const DaylightSavingRule& dst) {
  EventSearch search;
  ChartDayEvents days;
  compute_day_events(input, chart_start_seconds(input.month + 1, input.day), dst, search, days);
  return days;
}

DayEventsInput new_york(int month, int day) {  // month 1..12
  return {1994, static_cast<std::int16_t>(month - 1), static_cast<std::int16_t>(day), 4034, 7359, 5};
}

TEST(SiteDegrees, MinutesAddedToBothCoordinates) {
  struct Case {
    std::int16_t encoded;
    double degrees;
  };
  const Case cases[] = {{7359, 73 + 59 / 60.0}, {4034, 40 + 34 / 60.0}, {3900, 39.0}, {30, 0.5}, {-4030, -40.5}};
  for (const Case& c : cases) EXPECT_NEAR(site_degrees(c.encoded), c.degrees, 1e-12) << c.encoded;
}

TEST(DayEventsDriver, JuneSolsticeAtNewYork) {
  ScopedTz tz(nullptr);
  const ChartDayEvents days = compute(new_york(6, 21), platform_dst);
  for (const DayEvents& d : days) {
    EXPECT_GT(d.sunrise, 5.35);
    EXPECT_LT(d.sunrise, 5.5);
    EXPECT_NEAR(d.sunset, 20.5, 0.02);
    EXPECT_EQ(d.sun_status, 0u);
  }
  // The four days, June 20 to 23, run toward the full Moon of the 23rd.
  for (int i = 1; i < DAY_EVENT_DAYS; ++i) EXPECT_GT(days[i].illumination_percent, days[i - 1].illumination_percent);
}

TEST(DayEventsDriver, FullMoonDayIsBrightestOfItsNeighbours) {
  const ChartDayEvents days = compute(new_york(6, 23), platform_dst);  // June 22 to 25
  EXPECT_GT(days[1].illumination_percent, days[0].illumination_percent);
  EXPECT_GT(days[1].illumination_percent, days[2].illumination_percent);
  for (const DayEvents& d : days) {
    EXPECT_GT(d.moon_nearness, -0.3f);
    EXPECT_LT(d.moon_nearness, 1.3f);
  }
}

// Moonrise and moonset of every chart day of 1994: a missing moonrise is 0.0
// with the day's moonset kept, a missing moonset 24.0; never both.
TEST(DayEventsDriver, MissingMoonEventsBecomeTheDayEnds) {
  int rises_missing = 0;
  int sets_missing = 0;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 2; day <= 28; day += 4) {
      const ChartDayEvents days = compute(new_york(month, day), platform_dst);
      for (const DayEvents& d : days) {
        const bool rise_missing = (d.moon_status & rise_not_found) != 0;
        const bool set_missing = (d.moon_status & set_not_found) != 0;
        EXPECT_FALSE(rise_missing && set_missing);
        if (rise_missing) {
          ++rises_missing;
          EXPECT_EQ(d.moonrise, 0.0);
          EXPECT_GT(d.moonset, 0.0);
          EXPECT_LT(d.moonset, 24.0);
        }
        if (set_missing) {
          ++sets_missing;
          EXPECT_EQ(d.moonset, 24.0);
          EXPECT_GT(d.moonrise, 0.0);
        }
      }
    }
  }
  EXPECT_GT(rises_missing, 0);
  EXPECT_GT(sets_missing, 0);
}

// Sunrise on the clock: the DST shift of a day, in hours, against standard time.
double clock_shift(const DayEvents& with, const DayEvents& standard) { return with.sunrise - standard.sunrise; }

TEST(DayEventsDriver, DaylightSavingFollowsTheLocalTimeRule) {
  struct Case {
    const char* tz;  // nullptr: TZ unset, the United States Eastern rules
    int month, day;  // the chosen date; day 0 of the chart is the day before
    int shifted[DAY_EVENT_DAYS];  // hours each day's clock is ahead of standard time
  };
  const Case cases[] = {
      {nullptr, 4, 3, {0, 1, 1, 1}},   // day 0 Saturday April 2
      {nullptr, 10, 30, {1, 0, 0, 0}}, // day 0 Saturday October 29
      {nullptr, 1, 15, {0, 0, 0, 0}},
      {"EST5EDT,M4.1.0,M10.5.0", 4, 3, {0, 1, 1, 1}},
      {"EST5EDT,M4.1.0,M10.5.0", 10, 30, {1, 0, 0, 0}},
      // British summer time began March 27 and ended October 30.
      {"GMT0BST,M3.5.0/1,M10.5.0", 4, 3, {1, 1, 1, 1}},
      {"GMT0BST,M3.5.0/1,M10.5.0", 3, 27, {0, 1, 1, 1}},
      {"GMT0BST,M3.5.0/1,M10.5.0", 10, 30, {1, 0, 0, 0}},
      {"UTC0", 6, 21, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ScopedTz tz(c.tz);
    const ChartDayEvents with = compute(new_york(c.month, c.day), platform_dst);
    const ChartDayEvents standard = compute(new_york(c.month, c.day), never_dst);
    for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
      EXPECT_NEAR(clock_shift(with[i], standard[i]), c.shifted[i], 0.01)
          << (c.tz ? c.tz : "TZ unset") << " " << c.month << "-" << c.day << " day " << i;
    }
  }
}

TEST(DayEventsDriver, BodyUpOrDownAllDayGivesNoRiseOrSetAtAnyHour) {
  // 75 deg N: the midnight sun in June, the polar night in December.
  const DayEventsInput summer{1994, 5, 21, 7500, 7359, 5};
  for (const DayEvents& d : compute(summer, never_dst)) {
    EXPECT_EQ(d.sun_status, never_sets);
    EXPECT_EQ(d.sunrise, 0.0);
    EXPECT_EQ(d.sunset, 24.0);
  }
  const DayEventsInput winter{1994, 11, 21, 7500, 7359, 5};
  for (const DayEvents& d : compute(winter, never_dst)) {
    EXPECT_EQ(d.sun_status, never_rises);
    EXPECT_EQ(d.sunrise, 24.0);
    EXPECT_EQ(d.sunset, 0.0);
  }
}

TEST(DayEventsDriver, ResultsDoNotDependOnTheSearchBefore) {
  const ChartDayEvents fresh = compute(new_york(9, 14), never_dst);
  EventSearch used;
  ChartDayEvents days;
  compute_day_events({1994, 11, 21, 7500, 7359, 5}, chart_start_seconds(12, 21), never_dst, used, days);
  compute_day_events(new_york(9, 14), chart_start_seconds(9, 14), never_dst, used, days);
  for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
    EXPECT_EQ(days[i].sunrise, fresh[i].sunrise);
    EXPECT_EQ(days[i].moonrise, fresh[i].moonrise);
    EXPECT_EQ(days[i].moonset, fresh[i].moonset);
    EXPECT_EQ(days[i].moon_nearness, fresh[i].moon_nearness);
  }
}

}  // namespace
}  // namespace tw
