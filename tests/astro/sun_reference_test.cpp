// SPDX-License-Identifier: GPL-2.0-or-later
// Sunrise and sunset of every day of 1994 against times computed by an
// independent algorithm (see data/README.md).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "astro/day_events.h"
#include "platform/clock.h"

namespace tw {
namespace {

constexpr double TOLERANCE_MINUTES = 0.5;

double clock_hours(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) + std::stoi(hhmmss.substr(3, 2)) / 60.0 +
         std::stoi(hhmmss.substr(6, 2)) / 3600.0;
}

struct Place {
  std::string name;
  std::int16_t latitude, longitude;
};

TEST(SunReference, RiseAndSetWithinHalfAMinuteAllYear) {
  const char* root = std::getenv("TIDEWICKER_TEST_DATA");
  std::ifstream in(std::string(root ? root : ASTRO_TEST_DATA_DIR) + "/data/sun_times_1994.tsv");
  ASSERT_TRUE(in) << "sun_times_1994.tsv not found";
  const Place places[] = {{"4034N07359W", 4034, 7359}, {"3856N07455W", 3856, 7455}};

  std::string line;
  std::getline(in, line);  // header
  int count = 0;
  double worst = 0.0;
  double sum_squares = 0.0;
  std::string worst_case;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, date, rise, set;
    fields >> name >> date >> rise >> set;
    const Place* place = nullptr;
    for (const Place& p : places) {
      if (p.name == name) place = &p;
    }
    ASSERT_NE(place, nullptr) << line;
    const int month = std::stoi(date.substr(0, 2));
    const int day = std::stoi(date.substr(3, 2));
    // Day 1 of a chart is the chosen date.
    const DayEventsInput input{1994, static_cast<std::int16_t>(month - 1), static_cast<std::int16_t>(day), place->latitude,
                               place->longitude, 5};
    EventSearch search;
    ChartDayEvents days;
    compute_day_events(input, platform::unix_seconds_from_utc(1994, month, day - 1, 21),
                       [](std::int64_t s) { return platform::eastern_local_time(s).daylight_saving; }, search,
                       days);
    for (const auto& [computed, reference] : {std::pair{days[1].sunrise, clock_hours(rise)},
                                              std::pair{days[1].sunset, clock_hours(set)}}) {
      const double minutes = (computed - reference) * 60.0;
      sum_squares += minutes * minutes;
      ++count;
      if (std::fabs(minutes) > worst) {
        worst = std::fabs(minutes);
        worst_case = line;
      }
    }
  }
  ASSERT_EQ(count, 2 * 2 * 365);
  const double rms = std::sqrt(sum_squares / count);
  EXPECT_LE(worst, TOLERANCE_MINUTES) << "max " << worst << " min (" << worst_case << "), RMS " << rms << " min";
  std::printf("sunrise and sunset against the reference: max %.3f min, RMS %.3f min over %d times\n", worst, rms,
              count);
  RecordProperty("max_minutes", std::to_string(worst));
  RecordProperty("rms_minutes", std::to_string(rms));
}

}  // namespace
}  // namespace tw
