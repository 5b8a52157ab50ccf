// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's transits, principal phases and lit fraction against an
// independent computation (data/lunar_events_2026.tsv,
// data/moon_phases_1900_2100.tsv, data/moon_illumination_2026.tsv, see
// data/README.md), and the names of the days around a new and a full moon.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/lunar_events.h"
#include "astro/time_scale.h"

namespace tw {
namespace {

constexpr double UNIX_EPOCH_DAY_NUMBER = 25567.5;  // 1970-01-01 00:00 UT
constexpr double BARNEGAT_LIGHT_EAST = -(74.0 + 6.0 / 60.0) * PI / 180.0;

double day_number_of(long long unix_seconds) { return UNIX_EPOCH_DAY_NUMBER + unix_seconds / 86400.0; }

std::ifstream data_file(const char* name) {
  const char* root = std::getenv("TIDEWICKER_TEST_DATA");
  return std::ifstream(std::string(root ? root : ASTRO_TEST_DATA_DIR) + "/data/" + name);
}

// Instants by their name, from a file of "name<TAB>seconds since 1970" lines.
std::map<std::string, std::vector<double>> reference_events(const char* name = "lunar_events_2026.tsv") {
  std::ifstream in = data_file(name);
  std::map<std::string, std::vector<double>> events;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    long long seconds = 0;
    fields >> name >> seconds;
    events[name].push_back(day_number_of(seconds));
  }
  return events;
}

// Every reference instant of `kind` found by `find` in a span of a day
// around it, within `tolerance_minutes`; prints the worst and RMS difference.
template <typename Find>
void expect_all_found(const std::vector<double>& reference, double tolerance_minutes, Find find) {
  ASSERT_FALSE(reference.empty());
  double worst = 0.0, squares = 0.0;
  for (const double expected : reference) {
    // A span of a day that begins at a varying hour before the event.
    const double from = expected - 0.3 - 0.4 * std::fmod(expected * 7.0, 1.0);
    const std::optional<double> found = find(from, from + 1.0);
    ASSERT_TRUE(found.has_value()) << "no event near day number " << expected;
    const double minutes = std::fabs(*found - expected) * 1440.0;
    worst = std::max(worst, minutes);
    squares += minutes * minutes;
  }
  const double rms = std::sqrt(squares / static_cast<double>(reference.size()));
  EXPECT_LE(worst, tolerance_minutes) << "worst " << worst << " min, RMS " << rms << " min of " << reference.size();
}

TEST(LunarEvents, TransitsAllYearAgainstTheReference) {
  const auto events = reference_events();
  ASSERT_GT(events.at("upper").size(), 350u);
  expect_all_found(events.at("upper"), 0.5,
                   [](double from, double to) { return moon_transits(from, to, BARNEGAT_LIGHT_EAST).upper; });
  expect_all_found(events.at("lower"), 0.5,
                   [](double from, double to) { return moon_transits(from, to, BARNEGAT_LIGHT_EAST).lower; });
}

// The phases of 2026 and of every twentieth year from 1900 to 2100, within
// half a minute: the series evaluated at Terrestrial Time (Delta T grows
// from -3 s in 1900 to 203 s in 2100), the Sun placed by ERFA.
TEST(LunarEvents, PrincipalPhasesFrom1900To2100AgainstTheReference) {
  const std::pair<const char*, PrincipalPhase> kinds[] = {{"new", PrincipalPhase::new_moon},
                                                         {"first", PrincipalPhase::first_quarter},
                                                         {"full", PrincipalPhase::full_moon},
                                                         {"last", PrincipalPhase::last_quarter}};
  for (const char* file : {"lunar_events_2026.tsv", "moon_phases_1900_2100.tsv"}) {
    const auto events = reference_events(file);
    for (const auto& [name, phase] : kinds) {
      SCOPED_TRACE(std::string(file) + " " + name);
      expect_all_found(events.at(name), 0.5, [phase](double from, double to) -> std::optional<double> {
        const auto found = principal_phase_between(from, to);
        if (!found || found->phase != phase) return std::nullopt;
        return found->day_number;
      });
    }
  }
}

// The lit share of the disc at 12:00 Eastern time on every day of 2026.
TEST(LunarEvents, IlluminatedFractionAgainstTheReference) {
  std::ifstream in = data_file("moon_illumination_2026.tsv");
  std::string line;
  std::getline(in, line);  // header
  int days = 0;
  double worst = 0.0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string date;
    long long seconds = 0;
    double fraction = 0.0;
    fields >> date >> seconds >> fraction;
    const double points = std::fabs(moon_illuminated_fraction(day_number_of(seconds)) - fraction) * 100.0;
    worst = std::max(worst, points);
    EXPECT_LT(points, 0.5) << date;
    ++days;
  }
  EXPECT_EQ(days, 365);
  EXPECT_LT(worst, 0.5) << "worst " << worst << " points";
}

TEST(LunarEvents, NoTransitOnOneDayAMonth) {
  // The Moon comes back to the meridian some 50 minutes later each day, so
  // a month of local days has one without an upper transit.
  const double first = day_number_from_date(7, 1.0, 2026) + 4.0 / 24.0;  // 00:00 EDT
  int without_upper = 0, without_lower = 0;
  for (int day = 0; day < 29; ++day) {
    const MoonTransits t = moon_transits(first + day, first + day + 1, BARNEGAT_LIGHT_EAST);
    without_upper += t.upper ? 0 : 1;
    without_lower += t.lower ? 0 : 1;
    if (t.upper && t.lower) {
      EXPECT_GT(std::fabs(*t.upper - *t.lower), 0.45);
    }
  }
  EXPECT_EQ(without_upper, 1);
  EXPECT_EQ(without_lower, 1);
}

// The days around the full moon of 29 July 2026 (14:37 UT, 10:37 EDT) and
// the new moon of 14 July 2026 (09:44 UT), local days of Eastern daylight time.
TEST(LunarEvents, NamesOfTheDaysAroundNewAndFullMoon) {
  const double july_1 = day_number_from_date(7, 1.0, 2026) + 4.0 / 24.0;
  auto name_of = [&](int day_of_month) {
    const double from = july_1 + day_of_month - 1;
    return std::string(phase_name_text(day_phase_name(from, from + 1.0)));
  };
  EXPECT_EQ(name_of(12), "waning crescent");
  EXPECT_EQ(name_of(13), "waning crescent");
  EXPECT_EQ(name_of(14), "new moon");
  EXPECT_EQ(name_of(15), "waxing crescent");
  EXPECT_EQ(name_of(21), "first quarter");
  EXPECT_EQ(name_of(22), "waxing gibbous");
  EXPECT_EQ(name_of(28), "waxing gibbous");
  EXPECT_EQ(name_of(29), "full moon");
  EXPECT_EQ(name_of(30), "waning gibbous");
  // The new moon of 15 June 2026 at 02:54 UT is 22:54 EDT on the 14th.
  const double june_14 = day_number_from_date(6, 14.0, 2026) + 4.0 / 24.0;
  EXPECT_EQ(phase_name_text(day_phase_name(june_14, june_14 + 1.0)), "new moon");
  EXPECT_EQ(phase_name_text(day_phase_name(june_14 + 1.0, june_14 + 2.0)), "waxing crescent");
}

}  // namespace
}  // namespace tw
