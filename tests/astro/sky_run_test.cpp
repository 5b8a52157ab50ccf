// SPDX-License-Identifier: GPL-2.0-or-later
// The report's sky over a run of days (sky_run) against the day-by-day
// scalar searches it replaces, from 1900 to 2100: every rise, set and
// transit at six places in two days of every year, the same events on the
// same minutes (the lanes' sine and cosine are not the C library's: a
// refinement may stop at another iterate, within tenths of a second of the
// scalar one, and where that could move a minute the run takes the scalar
// search's); and the table of the principal phases against the search that
// made it.
#include "astro/sky_run.h"

#include "astro/phase_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/day_events.h"
#include "astro/time_scale.h"
#include "tests/astro/six_places.h"

namespace tw {
namespace {

using Place = testing::TestPlace;
constexpr const auto& PLACES = testing::SIX_PLACES;

// An instant's minute as the report rounds it (day numbers; the
// comparison only needs the same rounding on both sides).
long long minute_of(double day_number) { return static_cast<long long>(std::floor(day_number * 1440.0 + 0.5)); }

// The largest difference of two lists of instants, in days; the lists
// must pair up one to one with the same kinds.
template <typename Event, typename Kind>
double worst_difference(const std::vector<Event>& run, const std::vector<Event>& reference, Kind kind, const char* what) {
  EXPECT_EQ(run.size(), reference.size()) << what;
  double worst = 0.0;
  for (std::size_t k = 0; k < std::min(run.size(), reference.size()); ++k) {
    EXPECT_EQ(kind(run[k]), kind(reference[k])) << what << " at day number " << reference[k].day_number;
    EXPECT_EQ(minute_of(run[k].day_number), minute_of(reference[k].day_number)) << what << " at " << reference[k].day_number;
    worst = std::max(worst, std::fabs(run[k].day_number - reference[k].day_number));
  }
  return worst;
}

TEST(SkyRun, RisesSetsAndTransitsAsTheDayByDaySearches) {
  double worst = 0.0;
  int events = 0;
  for (const Place& place : PLACES) {
    const double latitude = radians_from_degrees(site_degrees(place.latitude));
    const double east = -radians_from_degrees(site_degrees(place.longitude));
    for (int year = 1900; year <= 2100; ++year) {
      // Two days from a day of the year and an hour of the day that move
      // on from year to year.
      const double from = day_number_from_date(1, 1.0 + (year * 37) % 364, static_cast<std::int16_t>(year)) +
                          (year % 24) / 24.0 + 0.013;
      const double to = from + 2.0;
      const SkyRun run = sky_run(from, to, latitude, east);
      const auto rising = [](const HorizonEvent& e) { return e.rising; };
      worst = std::max(worst, worst_difference(run.sun, horizon_events(Body::sun, from, to, latitude, east), rising, "sun"));
      worst = std::max(worst, worst_difference(run.moon, horizon_events(Body::moon, from, to, latitude, east), rising, "moon"));
      worst = std::max(worst, worst_difference(run.transits, moon_transit_events(from, to, east),
                                               [](const TransitEvent& e) { return e.upper; }, "transit"));
      events += static_cast<int>(run.sun.size() + run.moon.size() + run.transits.size());
    }
  }
  std::printf("%d events, worst difference %.3g s\n", events, worst * 86400.0);
  EXPECT_GT(events, 6 * 201 * 2 * 5);
  EXPECT_LT(worst * 86400.0, 0.5);
}

// The table holds every phase of the span, in order, and answers for any
// day as the search of that day does, to the last bit.
TEST(PhaseTable, EveryPhaseAsTheScalarSearchPlacesIt) {
  const std::span<const FoundPhase> table = phase_table();
  ASSERT_GT(table.size(), 9990u);
  EXPECT_LT(phase_table_from(), day_number_from_date(1, 1.0, 1900) - 1.0);
  EXPECT_GT(phase_table_to(), day_number_from_date(1, 1.0, 2102) + 1.0);
  for (std::size_t k = 1; k < table.size(); ++k) {
    EXPECT_EQ(static_cast<int>(table[k].phase), (static_cast<int>(table[k - 1].phase) + 1) % 4) << table[k].day_number;
    EXPECT_GT(table[k].day_number - table[k - 1].day_number, 5.5);
    EXPECT_LT(table[k].day_number - table[k - 1].day_number, 9.0);
  }
  // Spans of a day, a tenth of a day apart, around every twentieth phase
  // and on through the weeks between.
  int found = 0;
  for (std::size_t k = 0; k + 1 < table.size(); k += 20) {
    for (double day = table[k].day_number - 1.05; day < table[k].day_number + 0.1; day += 0.1) {
      const auto phases = tabled_phases(day - PHASE_BRACKET_DAYS, day + 1.0 + PHASE_BRACKET_DAYS);
      ASSERT_TRUE(phases.has_value()) << day;
      const auto tabled = principal_phase_in(*phases, day, day + 1.0);
      const auto searched = principal_phase_between(day, day + 1.0);
      ASSERT_EQ(tabled.has_value(), searched.has_value()) << day;
      if (!tabled) continue;
      ++found;
      EXPECT_EQ(tabled->phase, searched->phase) << day;
      EXPECT_EQ(tabled->day_number, searched->day_number) << day;
    }
  }
  EXPECT_GT(found, 4000);
  EXPECT_FALSE(tabled_phases(phase_table_from() - 1.0, phase_table_from() + 1.0).has_value());
}

}  // namespace
}  // namespace tw
