// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/day_events.h"
#include "astro/time_scale.h"
#include "platform/clock.h"

namespace tw {
namespace {

// 40 deg 34' N, 73 deg 59' W.
EventSearch new_york_search(Body body, std::int16_t month, double day, double zone) {
  EventSearch s;
  s.body = body;
  s.site_latitude = radians_from_degrees(site_degrees(4034));
  s.site_longitude = -radians_from_degrees(site_degrees(7359));
  s.zone = zone;
  s.day_reference = day_number_from_date(month, day, 1994) + 0.6;
  return s;
}

TEST(RiseSetSiderealTimes, EquatorAndCelestialEquatorWidenByTheWholeDepression) {
  double rise = -1.0;
  double set = -1.0;
  std::int16_t visibility = 99;
  const double alpha = radians_from_degrees(90.0);  // 6 h
  rise_set_sidereal_times(alpha, 0.0, 0.0, STANDARD_DEPRESSION, rise, set, visibility);
  EXPECT_EQ(visibility, RISES_AND_SETS);
  const double half_arc_hours = hours_from_radians(PI / 2 + STANDARD_DEPRESSION);
  EXPECT_NEAR(rise, 24.0 + 6.0 - half_arc_hours, 1e-12);  // just before 0h sidereal
  EXPECT_NEAR(set, 6.0 + half_arc_hours, 1e-12);
}

TEST(RiseSetSiderealTimes, CircumpolarAndDegenerateLeaveTheTimesAlone) {
  struct Case {
    const char* what;
    double declination_deg, latitude_deg;
    std::int16_t visibility;
  };
  const Case cases[] = {
      {"midsummer sun at 70 N", 23.4, 70.0, STAYS_ABOVE},
      {"midwinter sun at 70 N", -23.4, 70.0, STAYS_BELOW},
      {"body at the celestial pole", 90.0, 40.0, POSITION_DEGENERATE},
      {"place at the north pole", 10.0, 90.0, POSITION_DEGENERATE},
      {"midsummer sun at 40 N", 23.4, 40.0, RISES_AND_SETS},
  };
  for (const Case& c : cases) {
    double rise = -7.0;
    double set = -7.0;
    std::int16_t visibility = 99;
    rise_set_sidereal_times(1.0, radians_from_degrees(c.declination_deg), radians_from_degrees(c.latitude_deg),
                            STANDARD_DEPRESSION, rise, set, visibility);
    EXPECT_EQ(visibility, c.visibility) << c.what;
    if (c.visibility != RISES_AND_SETS) {
      EXPECT_EQ(rise, -7.0) << c.what;
      EXPECT_EQ(set, -7.0) << c.what;
    } else {
      EXPECT_GE(rise, 0.0);
      EXPECT_LT(set, 24.0);
    }
  }
}

TEST(SearchDay, JuneSolsticeSunAtNewYork) {
  for (double day : {20.0, 21.0, 22.0, 23.0}) {
    EventSearch s = new_york_search(Body::sun, 6, day, 4.0);
    search_day(s);
    EXPECT_EQ(s.status, 0u) << day;
    EXPECT_GT(s.rise_time, 5.35) << day;
    EXPECT_LT(s.rise_time, 5.5) << day;
    EXPECT_GT(s.set_time, 20.45) << day;
    EXPECT_LT(s.set_time, 20.55) << day;
  }
}

TEST(SearchDay, ProgressHookBlinksTwicePerPass) {
  int calls = 0;
  EventSearch s = new_york_search(Body::moon, 6, 21.0, 4.0);
  s.progress = [](void* context) { ++*static_cast<int*>(context); };
  s.progress_context = &calls;
  const double noon = day_start(s.day_reference - s.zone / 24.0) + (12.0 + s.zone) / 24.0;
  const double noon_lst = local_sidereal_time(noon, s.site_longitude);
  body_step(s, noon);
  refine_event(s, RiseSetEvent::setting, noon_lst, noon);
  EXPECT_GE(s.passes, 2);
  EXPECT_LE(s.passes, 5);
  EXPECT_EQ(calls, 2 * s.passes);
}

TEST(SearchDay, SunNeverSetsOrRisesFarNorth) {
  EventSearch summer = new_york_search(Body::sun, 6, 21.0, 4.0);
  summer.site_latitude = radians_from_degrees(75.0);
  search_day(summer);
  EXPECT_EQ(summer.status, never_sets);

  EventSearch winter = new_york_search(Body::sun, 12, 21.0, 5.0);
  winter.site_latitude = radians_from_degrees(75.0);
  search_day(winter);
  EXPECT_EQ(winter.status, never_rises);
}

// Every day of 1994 at New York on its clock.  The Moon rises and sets
// about 50 minutes later each day, so about once a month a day has no
// moonrise and once no moonset; the refinement then swings across midnight
// and gives up.  Near-midnight bits belong to the Sun only.
TEST(SearchDay, MoonMissesOneRiseAndOneSetAMonth) {
  int rise_misses[12] = {};
  int set_misses[12] = {};
  const double first = day_number_from_date(1, 1.0, 1994);
  for (int i = 0; i < 365; ++i) {
    std::int16_t month = 0;
    std::int16_t year = 0;
    double day = 0.0;
    date_from_day_number(first + i, month, day, year);
    const std::int64_t four_pm = platform::unix_seconds_from_utc(1994, month, static_cast<int>(day), 21);
    const bool dst = platform::eastern_local_time(four_pm).daylight_saving;
    EventSearch moon = new_york_search(Body::moon, month, day, dst ? 4.0 : 5.0);
    search_day(moon);
    const std::string when = std::to_string(month) + "-" + std::to_string(static_cast<int>(day));
    EXPECT_EQ(moon.status & ~(rise_not_found | set_not_found), 0u) << when;
    EXPECT_NE(moon.status, rise_not_found | set_not_found) << when;
    if (moon.status & rise_not_found) ++rise_misses[month - 1];
    if (moon.status & set_not_found) ++set_misses[month - 1];
    if (!(moon.status & rise_not_found)) {
      EXPECT_GE(moon.rise_time, 0.0);
      EXPECT_LE(moon.rise_time, 24.0);
    }

    EventSearch sun = new_york_search(Body::sun, month, day, dst ? 4.0 : 5.0);
    search_day(sun);
    EXPECT_EQ(sun.status, 0u) << when;
  }
  int rise_total = 0;
  int set_total = 0;
  for (int m = 0; m < 12; ++m) {
    EXPECT_LE(rise_misses[m], 2) << "month " << m + 1;
    EXPECT_LE(set_misses[m], 2) << "month " << m + 1;
    rise_total += rise_misses[m];
    set_total += set_misses[m];
  }
  // 12.4 lunations in the year, and a few extra set misses just before midnight.
  EXPECT_GE(rise_total, 12);
  EXPECT_LE(rise_total, 14);
  EXPECT_GE(set_total, 12);
  EXPECT_LE(set_total, 16);
}

}  // namespace
}  // namespace tw
