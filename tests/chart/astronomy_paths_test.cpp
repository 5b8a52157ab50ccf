// SPDX-License-Identifier: GPL-2.0-or-later
// The chart does not see which arithmetic found its sun and moon events:
// every chart of 1994 at a tide station and at a town comes out with the
// same activity curve, moon text and event times to the minute whether the
// lockstep astronomy or the plain scalar search (the reference of
// tests/astro/lockstep_test.cpp) filled its days.
#include <gtest/gtest.h>

#include "chart/chart_picture.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

bool clock_dst(std::int64_t s) { return platform::local_time(s).daylight_saving; }

TEST(AstronomyPaths, EveryChartOfTheYearIsTheSame) {
  testing::ScopedTz tz(nullptr);
  for (const char* name : {"Sandy Hook", "Trenton"}) {
    CurrentSettings settings;
    PlaceSelection selection;
    ASSERT_TRUE(find_place_by_name(name, selection)) << name;
    set_selection(settings, selection);
    ASSERT_TRUE(apply_place_selection(settings, SpecialPlaces{}));
    const int view = initial_chart_view(settings);
    for (std::int16_t month = 0; month < 12; ++month) {
      for (std::int16_t day = 1; day <= days_in_month(settings.prediction_year, month); ++day) {
        settings.month = month;
        settings.day = day;
        ChartWork fast;
        compute_chart(settings, view, 480, fast, platform::local_time);

        ChartWork reference;
        compute_day_events_reference(
            day_events_input(settings),
            chart_start(settings.prediction_year, month, day, settings.time_zone), clock_dst, reference.search,
            reference.days);
        reference.state.skip_astronomy = true;
        compute_chart(settings, view, 480, reference, platform::local_time);

        const auto where = [&] { return std::string(name) + " " + std::to_string(month + 1) + "-" + std::to_string(day); };
        ASSERT_EQ(fast.state.activity_raw, reference.state.activity_raw) << where();
        ASSERT_EQ(fast.state.activity_curve, reference.state.activity_curve) << where();
        ASSERT_EQ(fast.state.moon_text, reference.state.moon_text) << where();
        for (std::size_t i = 0; i < fast.days.size(); ++i) {
          const DayEvents& f = fast.days[i];
          const DayEvents& r = reference.days[i];
          for (const auto& [a, b] : {std::pair{f.sunrise, r.sunrise}, std::pair{f.sunset, r.sunset},
                                     std::pair{f.moonrise, r.moonrise}, std::pair{f.moonset, r.moonset}}) {
            ASSERT_EQ(format_event_time(a), format_event_time(b)) << where();
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw
