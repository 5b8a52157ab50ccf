// The report's sky over a run of days (sky_run) against the day-by-day
// scalar searches it replaces, from 1900 to 2100: every rise, set and
// transit at six places in two days of every year, and every principal
// phase of the two centuries, the same events on the same minutes.  (The
// lanes' sine and cosine are not the C library's: a refinement may stop
// at another iterate, within tenths of a second of the scalar one, and
// where that could move a minute the run takes the scalar search's.)
#include "astro/sky_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/day_events.h"
#include "astro/time_scale.h"

namespace tw {
namespace {

struct Place {
  const char* name;
  std::int16_t latitude, longitude;
};
constexpr Place PLACES[] = {
    {"Sandy Hook", 4028, 7401}, {"Albany", 4239, 7345},      {"Cape May", 3856, 7455},
    {"Trenton", 4013, 7445},    {"Phillipsburg", 4041, 7511}, {"Atlantic City", 3921, 7425},
};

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

TEST(SkyRun, EveryPrincipalPhaseFrom1900To2100AsTheScalarSearch) {
  const double from = day_number_from_date(1, 1.0, 1900), to = day_number_from_date(1, 1.0, 2101);
  const std::vector<RunPhase> phases = run_phases(from, to);
  ASSERT_GT(phases.size(), 9900u);
  double worst = 0.0;
  for (std::size_t k = 0; k < phases.size(); ++k) {
    const PhaseInstant& p = phases[k].phase;
    if (k > 0) {
      // One after another in their order, none left out.
      const PhaseInstant& before = phases[k - 1].phase;
      EXPECT_EQ(static_cast<int>(p.phase), (static_cast<int>(before.phase) + 1) % 4) << p.day_number;
      EXPECT_GT(p.day_number - before.day_number, 5.5);
      EXPECT_LT(p.day_number - before.day_number, 9.0);
    }
    if (p.day_number < from + 1.0 || p.day_number > to - 1.0) continue;
    const auto reference = principal_phase_between(p.day_number - 0.25, p.day_number + 0.25);
    ASSERT_TRUE(reference.has_value()) << p.day_number;
    EXPECT_EQ(reference->phase, p.phase) << p.day_number;
    EXPECT_EQ(minute_of(reference->day_number), minute_of(p.day_number)) << p.day_number;
    worst = std::max(worst, std::fabs(reference->day_number - p.day_number));
  }
  std::printf("%zu phases, worst difference %.3g s\n", phases.size(), worst * 86400.0);
  EXPECT_LT(worst * 86400.0, 0.5);
}

// A run answers for any span within it as the search of that span does.
TEST(SkyRun, PhaseOfADayFromTheRunsPhases) {
  const double from = day_number_from_date(3, 1.0, 2026);
  const std::vector<RunPhase> phases = run_phases(from, from + 40.0);
  int found = 0;
  for (double day = from; day + 1.0 < from + 40.0; day += 0.37) {
    const auto run = principal_phase_in(phases, day, day + 1.0);
    const auto reference = principal_phase_between(day, day + 1.0);
    ASSERT_EQ(run.has_value(), reference.has_value()) << day;
    if (!run) continue;
    ++found;
    EXPECT_EQ(run->phase, reference->phase);
    EXPECT_EQ(minute_of(run->day_number), minute_of(reference->day_number));
    EXPECT_NEAR(run->day_number, reference->day_number, 0.5 / 86400.0);
  }
  EXPECT_GT(found, 10);
}

}  // namespace
}  // namespace tw
