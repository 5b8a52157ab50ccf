// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep astronomy against its two yardsticks, on every chart date of
// three years and on every 29th date from 1900 to 2100 (each day of the
// week and of the month in turn), at six places spread over the gazetteer
// (north to Albany, south to Cape May, west to the Delaware), with the clock
// rules of the program and without daylight-saving time:
//   - its AVX-512, AVX2 and plain x86-64 builds give the same bits in every
//     field and leave the search record the same;
//   - the plain scalar search (compute_day_events_reference, the library's
//     sin and cos) gives the same status words, phases and nearness, and
//     times that differ by at most a few units in the last place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "astro/day_events.h"
#include "astro/lane_steps_api.h"
#include "platform/clock.h"
#include "settings/calendar.h"
#include "tests/astro/six_places.h"

namespace tw {
namespace {

using Place = testing::TestPlace;
constexpr const auto& PLACES = testing::SIX_PLACES;
constexpr int YEARS[] = {1994, 2026, 2100};

bool eastern_dst(std::int64_t s) { return platform::eastern_local_time(s).daylight_saving; }

// 16:00 standard time (zone 5) on the day before the date.
std::int64_t chart_start_of(int year, int month, int day) {
  return (days_since_1970(year, month, day) - 1) * 86400 + 21 * 3600;
}

struct ChartDate {
  int year, month, day;  // month 0 to 11
};

// Every date of YEARS, then every 29th date of 1900 to 2100.
std::vector<ChartDate> chart_dates() {
  std::vector<ChartDate> dates;
  int n = 0;
  for (int year = 1900; year <= 2100; ++year) {
    for (int month = 0; month < 12; ++month) {
      for (int day = 1; day <= days_in_month(year, month); ++day, ++n) {
        if (std::find(std::begin(YEARS), std::end(YEARS), year) != std::end(YEARS) || n % 29 == 0) {
          dates.push_back({year, month, day});
        }
      }
    }
  }
  return dates;
}

template <typename Fn>
void for_each_chart(Fn&& fn) {
  static const std::vector<ChartDate> dates = chart_dates();
  for (const Place& place : PLACES) {
    for (const ChartDate& d : dates) {
      const DayEventsInput input{d.year, static_cast<std::int16_t>(d.month), static_cast<std::int16_t>(d.day),
                                 place.latitude, place.longitude, 5};
      // The clock rules alternate, so that both kinds of chart occur at every place.
      const DaylightSavingRule rule = d.day % 2 ? DaylightSavingRule(eastern_dst) : DaylightSavingRule();
      fn(place, input, chart_start_of(d.year, d.month, d.day), rule);
    }
  }
}

int chart_count() { return 6 * static_cast<int>(chart_dates().size()); }

int counted_calls = 0;
void count_call(void*) { ++counted_calls; }

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

std::int64_t ulps_apart(double a, double b) {
  const auto d = static_cast<std::int64_t>(bits(a) - bits(b));
  return d < 0 ? -d : d;
}

TEST(LockstepAstronomy, EveryBuildGivesTheSameBits) {
  struct Build {
    const char* name;
    const LaneSteps& steps;
    bool available;
  };
  const Build builds[] = {{"AVX-512", LANE_STEPS_AVX512, lane_steps_avx512_available()},
                          {"AVX2", LANE_STEPS_AVX2, lane_steps_avx2_available()}};
  if (!lane_steps_avx2_available()) GTEST_SKIP() << "no AVX2 here";
  if (!lane_steps_avx512_available()) std::printf("no AVX-512 here: its build is not compared\n");
  int charts = 0;
  for_each_chart([&](const Place& place, const DayEventsInput& input, std::int64_t start,
                     const DaylightSavingRule& rule) {
    EventSearch b;
    ChartDayEvents db;
    compute_day_events(LANE_STEPS_GENERIC, input, start, rule, b, db);
    for (const Build& build : builds) {
      if (!build.available) continue;
      EventSearch a;
      ChartDayEvents da;
      compute_day_events(build.steps, input, start, rule, a, da);
      for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
        const DayEvents& x = da[static_cast<std::size_t>(i)];
        const DayEvents& y = db[static_cast<std::size_t>(i)];
        const bool same = bits(x.sunrise) == bits(y.sunrise) && bits(x.sunset) == bits(y.sunset) &&
                          bits(x.moonrise) == bits(y.moonrise) && bits(x.moonset) == bits(y.moonset) &&
                          std::memcmp(&x.illumination_percent, &y.illumination_percent, sizeof(float)) == 0 &&
                          std::memcmp(&x.moon_nearness, &y.moon_nearness, sizeof(float)) == 0 &&
                          x.sun_status == y.sun_status && x.moon_status == y.moon_status;
        ASSERT_TRUE(same) << build.name << ": " << place.name << " " << input.year << "-" << input.month + 1 << "-"
                          << input.day << " day " << i;
      }
      ASSERT_EQ(bits(a.rise_time), bits(b.rise_time)) << build.name;
      ASSERT_EQ(bits(a.set_time), bits(b.set_time)) << build.name;
      ASSERT_EQ(bits(a.offset_hours), bits(b.offset_hours)) << build.name;
      ASSERT_EQ(a.passes, b.passes) << build.name;
    }
    ++charts;
  });
  EXPECT_EQ(charts, chart_count());
}

TEST(LockstepAstronomy, AgreesWithTheScalarReference) {
  std::int64_t worst_ulps = 0;
  double worst_hours = 0.0;
  int times_differing = 0;
  int not_found = 0;
  for_each_chart([&](const Place& place, const DayEventsInput& input, std::int64_t start,
                     const DaylightSavingRule& rule) {
    EventSearch fast, reference;
    fast.progress = reference.progress = count_call;
    ChartDayEvents df, dr;
    counted_calls = 0;
    compute_day_events(input, start, rule, fast, df);
    const int fast_calls = counted_calls;
    counted_calls = 0;
    compute_day_events_reference(input, start, rule, reference, dr);
    // The same passes: the progress mark blinks as often.
    ASSERT_EQ(fast_calls, counted_calls) << place.name << " " << input.year << "-" << input.month + 1 << "-" << input.day;
    ASSERT_EQ(fast.status, reference.status);
    ASSERT_EQ(fast.passes, reference.passes);
    for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
      const DayEvents& f = df[static_cast<std::size_t>(i)];
      const DayEvents& r = dr[static_cast<std::size_t>(i)];
      const auto where = [&] {
        return std::string(place.name) + " " + std::to_string(input.year) + "-" + std::to_string(input.month + 1) +
               "-" + std::to_string(input.day) + " day " + std::to_string(i);
      };
      ASSERT_EQ(f.sun_status, r.sun_status) << where();
      ASSERT_EQ(f.moon_status, r.moon_status) << where();
      ASSERT_EQ(f.illumination_percent, r.illumination_percent) << where();
      ASSERT_EQ(f.moon_nearness, r.moon_nearness) << where();
      not_found += (r.moon_status & (rise_not_found | set_not_found)) != 0;
      for (const auto& [a, b] : {std::pair{f.sunrise, r.sunrise}, std::pair{f.sunset, r.sunset},
                                 std::pair{f.moonrise, r.moonrise}, std::pair{f.moonset, r.moonset}}) {
        ASSERT_LT(std::fabs(a - b), 1e-12) << where();
        times_differing += a != b;
        worst_ulps = std::max(worst_ulps, ulps_apart(a, b));
        worst_hours = std::max(worst_hours, std::fabs(a - b));
      }
    }
  });
  EXPECT_GT(not_found, 1000);  // the failed refinements are among the days compared
  // For the record (issue notes): how far the two kinds of arithmetic drift.
  RecordProperty("times_differing", times_differing);
  RecordProperty("worst_ulps", static_cast<int>(worst_ulps));
  std::printf("times differing: %d, at most %lld units in the last place (%.3g h)\n", times_differing,
              static_cast<long long>(worst_ulps), worst_hours);
}

}  // namespace
}  // namespace tw
