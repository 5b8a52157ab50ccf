// SPDX-License-Identifier: GPL-2.0-or-later
// A year of reports at four places against astronomy-engine's list of
// every sunrise, sunset, moonrise and moonset (data/sun_moon_days.tsv, see
// data/README.md): each event appears exactly once, within a minute, on the
// local day its minute falls in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "places/place_selection.h"
#include "platform/clock.h"
#include "report/day_report.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

constexpr std::int64_t TOLERANCE_SECONDS = 60;
const char* const KINDS[] = {"sunrise", "sunset", "moonrise", "moonset"};

// Instants by place code and kind (0 to 3, as KINDS).
using ReferenceEvents = std::map<std::string, std::array<std::vector<std::int64_t>, 4>>;

ReferenceEvents reference_events() {
  const char* root = std::getenv("TIDEWICKER_TEST_DATA");
  std::ifstream in(std::string(root ? root : REPORT_TEST_DATA_DIR) + "/data/sun_moon_days.tsv");
  EXPECT_TRUE(in) << "sun_moon_days.tsv not found";
  ReferenceEvents events;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string place, date;
    fields >> place >> date;
    const std::int64_t midnight =
        platform::unix_seconds_from_utc(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
    for (auto& list : events[place]) {
      std::string field;
      fields >> field;
      if (field == "-") continue;
      std::istringstream instants(field);
      for (std::string seconds; std::getline(instants, seconds, ',');) list.push_back(midnight + std::stoll(seconds));
    }
  }
  return events;
}

struct Found {
  std::int64_t unix_seconds;
  std::size_t day;  // index into the year's reports
};

TEST(SkyEvents, AYearAtFourPlacesAgainstTheReference) {
  testing::ScopedTz tz(nullptr);  // the United States Eastern rules
  const ReferenceEvents reference = reference_events();
  const std::pair<const char*, const char*> places[] = {
      {"SH", "Sandy Hook"}, {"BI", "Barnegat Inlet"}, {"CM", "Cape May"}, {"MO", "Montague"}};
  for (const auto& [code, name] : places) {
    for (const int year : {2026, 2030}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(year));
      CurrentSettings settings;
      ASSERT_TRUE(select_place_named(settings, name));
      settings.prediction_year = static_cast<std::int16_t>(year);
      settings.month = 0;
      settings.day = 1;
      const bool station = classify_selection(selection_of(settings)) == PlaceKind::tide_station;
      const std::vector<DayReport> days = compute_report(settings, station, days_in_year(year), platform::local_time);
      const std::int64_t first = days.front().midnight.unix_seconds, last = days.back().next_midnight.unix_seconds;
      for (std::size_t kind = 0; kind < 4; ++kind) {
        std::vector<Found> found;
        for (std::size_t k = 0; k < days.size(); ++k) {
          const DayReport& d = days[k];
          for (const ReportTime& t : *std::array{&d.sunrises, &d.sunsets, &d.moonrises, &d.moonsets}[kind]) {
            found.push_back({t.unix_seconds, k});
          }
        }
        std::vector<bool> matched(found.size(), false);
        std::int64_t worst = 0;
        for (const std::int64_t instant : reference.at(code)[kind]) {
          // The year's first and last minute may hold an event of the days beside it.
          if (instant < first - TOLERANCE_SECONDS || instant >= last + TOLERANCE_SECONDS) continue;
          const bool at_an_end = instant < first + TOLERANCE_SECONDS || instant >= last - TOLERANCE_SECONDS;
          int times = 0;
          for (std::size_t f = 0; f < found.size(); ++f) {
            const std::int64_t difference = std::llabs(found[f].unix_seconds - instant);
            if (difference > TOLERANCE_SECONDS) continue;
            ++times;
            matched[f] = true;
            worst = std::max(worst, difference);
            // Its own local day, or the one beside it when the event is within a minute of midnight.
            const DayReport& d = days[found[f].day];
            EXPECT_TRUE(instant >= d.midnight.unix_seconds - TOLERANCE_SECONDS &&
                        instant < d.next_midnight.unix_seconds + TOLERANCE_SECONDS)
                << KINDS[kind] << " at " << instant << " reported on " << d.year << "-" << d.month + 1 << "-" << d.day;
          }
          EXPECT_TRUE(times == 1 || (times == 0 && at_an_end))
              << KINDS[kind] << " at " << instant << " (s since 1970) reported " << times << " times";
        }
        for (std::size_t f = 0; f < found.size(); ++f) {
          EXPECT_TRUE(matched[f]) << KINDS[kind] << " at " << found[f].unix_seconds << " is not in the reference";
        }
        std::printf("%s %d %-8s %zu events, worst %.2f min from the reference\n", name, year, KINDS[kind], found.size(),
                    static_cast<double>(worst) / 60.0);
      }
    }
  }
}

}  // namespace
}  // namespace tw
