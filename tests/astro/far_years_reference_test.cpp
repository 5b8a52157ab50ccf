// SPDX-License-Identifier: GPL-2.0-or-later
// Sun and moon rise and set far from 1994 (1900, 2026, 2100) against an
// independent implementation (see data/README.md): the engines' accuracy
// does not depend on the year.  The chart's search day by day, and the
// report's search for the upper limb over each local day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "astro/day_events.h"
#include "astro/horizon_events.h"
#include "astro/time_scale.h"
#include "chart/chart_time.h"

namespace tw {
namespace {

constexpr double SUN_TOLERANCE_MINUTES = 0.5;
// The program holds the Moon's centre a little higher at rise and set than
// the reference's upper limb, which makes its moonrise some 1.5 minutes
// earlier and its moonset as much later.
constexpr double MOON_TOLERANCE_MINUTES = 2.5;
// Days on which one side finds an event just before midnight that the other
// finds just after it.
constexpr int MISSING_EVENTS_ALLOWED = 2;

std::optional<double> hours(const std::string& field) {
  if (field == "NA") return std::nullopt;
  return std::stod(field);
}

struct Differences {
  int count = 0;
  int missing_on_one_side = 0;
  double worst = 0.0;
  double sum_squares = 0.0;
  std::string worst_date;

  void add(const std::string& date, std::optional<double> computed, std::optional<double> reference) {
    if (computed.has_value() != reference.has_value()) {
      ++missing_on_one_side;
      return;
    }
    if (!computed) return;
    const double minutes = (*computed - *reference) * 60.0;
    ++count;
    sum_squares += minutes * minutes;
    if (std::fabs(minutes) > worst) {
      worst = std::fabs(minutes);
      worst_date = date;
    }
  }
  double rms() const { return count > 0 ? std::sqrt(sum_squares / count) : 0.0; }
};

std::optional<double> rise(double t) { return t == 0.0 ? std::nullopt : std::optional<double>(t); }
std::optional<double> set(double t) { return t == 24.0 ? std::nullopt : std::optional<double>(t); }

// The four events of the chosen date, hours after local midnight (EST).
struct DayTimes {
  std::optional<double> sunrise, sunset, moonrise, moonset;
};

// The chart's search: day 1 of the four days of a chart.
DayTimes chart_day(int year, int month, int day) {
  const DayEventsInput input{year, static_cast<std::int16_t>(month), static_cast<std::int16_t>(day), 4028, 7401, 5};
  EventSearch search;
  ChartDayEvents days;
  compute_day_events(input, chart_start(year, month, day, 5), DaylightSavingRule{}, search, days);
  const DayEvents& d = days[1];
  return {rise(d.sunrise), set(d.sunset), rise(d.moonrise), set(d.moonset)};
}

// The report's search over the local day, the first event of each kind.
DayTimes horizon_day(int year, int month, int day) {
  const double midnight = day_number_from_date(static_cast<std::int16_t>(month + 1), day, static_cast<std::int16_t>(year)) +
                          5.0 / 24.0;
  const double latitude = radians_from_degrees(site_degrees(4028));
  const double east_longitude = -radians_from_degrees(site_degrees(7401));
  DayTimes times;
  for (const Body body : {Body::sun, Body::moon}) {
    for (const HorizonEvent& e : horizon_events(body, midnight, midnight + 1.0, latitude, east_longitude)) {
      std::optional<double>& slot = body == Body::sun ? (e.rising ? times.sunrise : times.sunset)
                                                      : (e.rising ? times.moonrise : times.moonset);
      if (!slot) slot = (e.day_number - midnight) * 24.0;
    }
  }
  return times;
}

void compare_with_the_reference(DayTimes (*computed)(int, int, int), double sun_tolerance, double moon_tolerance,
                                int missing_allowed) {
  const char* root = std::getenv("TIDEWICKER_TEST_DATA");
  for (const int year : {1900, 2026, 2100}) {
    const std::string name = "far_year_times_" + std::to_string(year) + ".tsv";
    std::ifstream in(std::string(root ? root : ASTRO_TEST_DATA_DIR) + "/data/" + name);
    ASSERT_TRUE(in) << name << " not found";
    std::string line;
    std::getline(in, line);  // header
    Differences sunrise, sunset, moonrise, moonset;
    int days_read = 0;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string date, sr, ss, mr, ms;
      fields >> date >> sr >> ss >> mr >> ms;
      const DayTimes d = computed(year, std::stoi(date.substr(5, 2)) - 1, std::stoi(date.substr(8, 2)));
      sunrise.add(date, d.sunrise, hours(sr));
      sunset.add(date, d.sunset, hours(ss));
      moonrise.add(date, d.moonrise, hours(mr));
      moonset.add(date, d.moonset, hours(ms));
      ++days_read;
    }
    EXPECT_EQ(days_read, 365) << year;
    const struct {
      const char* what;
      const Differences& d;
      double tolerance;
    } kinds[] = {{"sunrise", sunrise, sun_tolerance},
                 {"sunset", sunset, sun_tolerance},
                 {"moonrise", moonrise, moon_tolerance},
                 {"moonset", moonset, moon_tolerance}};
    for (const auto& k : kinds) {
      EXPECT_LE(k.d.worst, k.tolerance) << year << " " << k.what << ": max " << k.d.worst << " min on " << k.d.worst_date
                                        << ", RMS " << k.d.rms() << " min";
      EXPECT_LE(k.d.missing_on_one_side, missing_allowed) << year << " " << k.what;
      std::printf("%d %-8s against the reference: max %.2f min, RMS %.2f min over %d days; %d missing on one side\n",
                  year, k.what, k.d.worst, k.d.rms(), k.d.count, k.d.missing_on_one_side);
    }
  }
}

TEST(FarYearsReference, ChartSearchAtSandyHookIn1900And2026And2100) {
  compare_with_the_reference(chart_day, SUN_TOLERANCE_MINUTES, MOON_TOLERANCE_MINUTES, MISSING_EVENTS_ALLOWED);
}

// The report's search takes the same convention as the reference and the
// whole local day: every event found, each within a few seconds.
TEST(FarYearsReference, HorizonEventsAtSandyHookIn1900And2026And2100) {
  compare_with_the_reference(horizon_day, 0.25, 0.25, 0);
}

}  // namespace
}  // namespace tw
