// SPDX-License-Identifier: GPL-2.0-or-later
// The report's sun and moon found over the whole run (the program's way)
// against the day-by-day scalar searches, field by field as the outputs
// show them: runs of days at six places through 1900 to 2100, across the
// changes of the clock and New Year, with the built-in rules and a TZ.
#include "report/report_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "report/day_report.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

struct Place {
  std::int16_t latitude, longitude;
};
constexpr Place PLACES[] = {{4028, 7401}, {4239, 7345}, {3856, 7455}, {4013, 7445}, {4041, 7511}, {3921, 7425}};

// The sky as the outputs print it.
void expect_same_sky(const DayReport& run, const DayReport& reference) {
  const std::string day = std::to_string(reference.year) + "-" + std::to_string(reference.month + 1) + "-" +
                          std::to_string(reference.day);
  EXPECT_EQ(run.sunrises, reference.sunrises) << day;
  EXPECT_EQ(run.sunsets, reference.sunsets) << day;
  EXPECT_EQ(run.moonrises, reference.moonrises) << day;
  EXPECT_EQ(run.moonsets, reference.moonsets) << day;
  EXPECT_EQ(run.moon_upper_transits, reference.moon_upper_transits) << day;
  EXPECT_EQ(run.moon_lower_transits, reference.moon_lower_transits) << day;
  EXPECT_EQ(run.phase, reference.phase) << day;
  EXPECT_EQ(run.phase_instant, reference.phase_instant) << day;
  EXPECT_EQ(std::round(run.illumination_percent * 10.0), std::round(reference.illumination_percent * 10.0)) << day;
  EXPECT_NEAR(run.illumination_percent, reference.illumination_percent, 1e-9) << day;
}

// The reports of a run, and the same days with their sky found day by day.
void expect_run_as_day_by_day(const CurrentSettings& settings, int days) {
  std::vector<DayReport> run = compute_report(settings, false, days, platform::local_time);
  std::vector<DayReport> reference = run;
  for (DayReport& d : reference) {
    d.sunrises.clear();
    d.sunsets.clear();
    d.moonrises.clear();
    d.moonsets.clear();
    d.moon_upper_transits.clear();
    d.moon_lower_transits.clear();
  }
  fill_report_sky(settings, ClockReader(platform::local_time), reference, SkySearch::day_by_day);
  for (std::size_t k = 0; k < run.size(); ++k) expect_same_sky(run[k], reference[k]);
}

CurrentSettings at(const Place& place, int year, int month, int day) {
  CurrentSettings s;
  s.latitude = place.latitude;
  s.longitude = place.longitude;
  s.time_zone = 5;
  s.prediction_year = static_cast<std::int16_t>(year);
  s.month = static_cast<std::int16_t>(month);
  s.day = static_cast<std::int16_t>(day);
  return s;
}

TEST(ReportSky, TheRunShowsWhatTheDayByDaySearchesShow) {
  const testing::ScopedTz tz(nullptr);
  int k = 0;
  for (int year = 1900; year <= 2100; year += 3) {
    for (const Place& place : PLACES) {
      // A different month and day each time, the last days of a year among them.
      ++k;
      const int month = (k * 5) % 12, day = 1 + (k * 11) % 28;
      expect_run_as_day_by_day(at(place, year, month, month == 11 ? 27 : day), 6);
    }
  }
  // A whole year, both changes of the clock in it, and another zone's rules.
  expect_run_as_day_by_day(at(PLACES[0], 2026, 0, 1), 366);
  const testing::ScopedTz kolkata("Asia/Kolkata");
  expect_run_as_day_by_day(at(PLACES[3], 1994, 2, 20), 30);
}

}  // namespace
}  // namespace tw
