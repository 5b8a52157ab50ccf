// SPDX-License-Identifier: GPL-2.0-or-later
// NOAA's method: high and low waters against an independent computation
// (tests/tide/data/README.md), the subordinate stations' chart curve, and
// the passage from one year's table to the next.
#include "tide/noaa_tide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/calendar.h"

namespace tw {
namespace {

constexpr double HOUR = 3600.0;
constexpr double DAY = 86400.0;
constexpr double COLUMN = 360.0;  // the chart's 6 minutes

double unix_of(int year, int month, int day, double hours = 0.0) {
  return static_cast<double>(days_since_1970(year, month, day)) * DAY + hours * HOUR;
}

const NoaaStation& station(std::string_view id) {
  const NoaaStation* s = find_noaa_station(id);
  if (s == nullptr) throw std::runtime_error("no NOAA station " + std::string(id));
  return *s;
}

// "2026-07-04T09:25:50Z"
double parse_utc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &s);
  return unix_of(y, mo - 1, d) + h * HOUR + mi * 60.0 + s;
}

struct Reference {
  std::string station, day;
  TideTurn turn;
};

std::vector<Reference> read_reference() {
  const char* root = std::getenv("TIDEWICKER_TEST_DATA");
  std::ifstream in(std::string(root ? root : TIDE_TEST_DATA_DIR) + "/data/noaa_reference_2026.tsv");
  std::vector<Reference> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Reference r;
    std::string utc, type, height;
    std::getline(f, r.station, '\t');
    std::getline(f, r.day, '\t');
    std::getline(f, utc, '\t');
    std::getline(f, type, '\t');
    std::getline(f, height, '\t');
    r.turn = {parse_utc(utc), std::stod(height), type == "high"};
    rows.push_back(r);
  }
  return rows;
}

// Within 2 minutes and 0.05 foot of the independent computation: a harmonic
// station, a subordinate one with unequal offsets and a river station with
// a flat-topped tide; every extreme of the day once, none more.
TEST(NoaaTide, HighAndLowWatersAgreeWithAnIndependentComputation) {
  const std::vector<Reference> reference = read_reference();
  ASSERT_GE(reference.size(), 60u);
  std::map<std::pair<std::string, std::string>, std::vector<TideTurn>> expected;
  for (const Reference& r : reference) expected[{r.station, r.day}].push_back(r.turn);
  double worst_minutes = 0, worst_feet = 0, sum_minutes = 0, sum_feet = 0;
  int n = 0;
  for (const auto& [key, turns] : expected) {
    const auto& [id, day] = key;
    SCOPED_TRACE(id + " " + day);
    int y = 0, m = 0, d = 0;
    std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
    const double from = unix_of(y, m - 1, d, 5.0);  // the local day, EST
    const std::vector<TideTurn> ours = noaa_tide_turns(station(id), from, from + DAY);
    ASSERT_EQ(ours.size(), turns.size());
    for (std::size_t k = 0; k < turns.size(); ++k) {
      EXPECT_EQ(ours[k].high, turns[k].high);
      const double minutes = std::fabs(ours[k].unix_seconds - turns[k].unix_seconds) / 60.0;
      const double feet = std::fabs(ours[k].height_feet - turns[k].height_feet);
      EXPECT_LE(minutes, 2.0) << k;
      EXPECT_LE(feet, 0.05) << k;
      worst_minutes = std::max(worst_minutes, minutes);
      worst_feet = std::max(worst_feet, feet);
      sum_minutes += minutes * minutes;
      sum_feet += feet * feet;
      ++n;
    }
  }
  std::printf("against the independent computation, %d extremes: times within %.2f min (RMS %.2f), heights "
              "within %.3f ft (RMS %.3f)\n",
              n, worst_minutes, std::sqrt(sum_minutes / n), worst_feet, std::sqrt(sum_feet / n));
}

// The chart's curve at a subordinate station passes through its listed
// high and low waters and makes no extreme of its own: every extreme of its
// 6-minute samples is one of the list's, within a column.
TEST(NoaaTide, SubordinateCurvePassesThroughItsExtremesAndNoOthers) {
  for (const char* id : {"8536449", "8533141", "8518989"}) {  // ratio with unequal offsets, ratio, fixed
    SCOPED_TRACE(id);
    const NoaaStation& s = station(id);
    ASSERT_EQ(s.kind, NoaaStationKind::subordinate);
    const double first = unix_of(2026, 6, 3, 21.0);  // 16:00 EST on the day before a chart's date
    constexpr int COLUMNS = 638;
    const std::vector<TideTurn> turns = noaa_tide_turns(s, first, first + (COLUMNS - 1) * COLUMN);
    ASSERT_GE(turns.size(), 9u);
    for (const TideTurn& t : turns) {
      float at = 0.0f;
      noaa_tide_heights(s, t.unix_seconds, COLUMN, 1, &at);
      EXPECT_NEAR(at, t.height_feet, 1e-4);
    }
    std::vector<float> h(COLUMNS);
    noaa_tide_heights(s, first, COLUMN, COLUMNS, h.data());
    std::vector<double> sampled;
    for (int i = 1; i + 1 < COLUMNS; ++i) {
      const bool peak = h[i] > h[i - 1] && h[i] >= h[i + 1];
      const bool trough = h[i] < h[i - 1] && h[i] <= h[i + 1];
      if (peak || trough) sampled.push_back(first + i * COLUMN);
      EXPECT_LT(std::fabs(h[i] - h[i - 1]), 0.2) << "continuous, column " << i;
    }
    ASSERT_EQ(sampled.size(), turns.size());
    for (std::size_t k = 0; k < turns.size(); ++k) EXPECT_LE(std::fabs(sampled[k] - turns[k].unix_seconds), COLUMN);
  }
}

// Across New Year the curve passes from one year's table to the next
// without a jump, and the extremes of a span that crosses it are found once
// each, as each year's own table gives them away from the passage.
TEST(NoaaTide, NewYearPassesSmoothlyFromOneYearsTableToTheNext) {
  const NoaaStation& sandy_hook = station("8531680");
  const double new_year = unix_of(2027, 0, 1);
  std::vector<float> h(2 * 240);
  noaa_tide_heights(sandy_hook, new_year - DAY, COLUMN, static_cast<int>(h.size()), h.data());
  for (std::size_t i = 2; i < h.size(); ++i) {
    const double second_difference = h[i] - 2.0 * h[i - 1] + h[i - 2];
    EXPECT_LT(std::fabs(second_difference), 0.02) << i;  // the tide's own curvature is below 0.015 ft per column squared
  }

  const double from = new_year - 3 * DAY, to = new_year + 3 * DAY;
  const std::vector<TideTurn> span = noaa_tide_turns(sandy_hook, from, to);
  for (std::size_t k = 1; k < span.size(); ++k) {
    EXPECT_NE(span[k].high, span[k - 1].high) << k;
    EXPECT_GT(span[k].unix_seconds - span[k - 1].unix_seconds, 2 * HOUR) << k;
  }
  // Away from the passage each year's turns are those of its own table.
  for (const int year : {2026, 2027}) {
    const double origin = unix_of(year, 0, 1);
    const HarmonicSum sum = noaa_year_sum(sandy_hook, year, origin);
    for (const TideTurn& t : span) {
      if (std::fabs(t.unix_seconds - new_year) < NEW_YEAR_BLEND_HOURS / 2 * HOUR) continue;
      if ((t.unix_seconds < new_year) != (year == 2026)) continue;
      EXPECT_NEAR(harmonic_rate(sum, (t.unix_seconds - origin) / HOUR), 0.0, 1e-3);
      EXPECT_NEAR(harmonic_height(sum, (t.unix_seconds - origin) / HOUR), t.height_feet, 1e-9);
    }
  }
}

// Unequal offsets never make two extremes of a subordinate station change
// places (which would leave them out): every station's extremes alternate
// between high and low through a whole year.
TEST(NoaaTide, SubordinateExtremesAlternateAtEveryStation) {
  for (const NoaaStation& s : noaa_stations()) {
    if (s.kind != NoaaStationKind::subordinate) continue;
    SCOPED_TRACE(std::string(s.id));
    const double from = unix_of(2026, 0, 1);
    const std::vector<TideTurn> turns = noaa_tide_turns(s, from, from + 365 * DAY);
    ASSERT_GT(turns.size(), 700u);
    for (std::size_t k = 1; k < turns.size(); ++k) ASSERT_NE(turns[k].high, turns[k - 1].high) << k;
  }
}

// A run that keeps its columns' heights answers every question exactly as
// one that works them out: on its grid (the first column, one a day on,
// the last that fits), off it (a second or a half column late, another
// step, running past the grid's end) and at a subordinate station, which
// keeps nothing.
TEST(NoaaTide, KeptHeightsAreTheHeightsWorkedOut) {
  constexpr int GRID = 3 * 240 + 638;  // four days' charts
  const double from = unix_of(2026, 11, 30, 21.0);  // across New Year
  struct Question {
    double first, step;
    int count;
  };
  const Question questions[] = {
      {from, COLUMN, 638},
      {from + DAY, COLUMN, 638},
      {from + (GRID - 638) * COLUMN, COLUMN, 638},
      {from + 17 * COLUMN, COLUMN, 1},
      {from + 1.0, COLUMN, 638},
      {from + COLUMN / 2, COLUMN, 100},
      {from, 2 * COLUMN, 300},
      {from + (GRID - 10) * COLUMN, COLUMN, 20},
  };
  for (const char* id : {"8531680", "8536449"}) {  // harmonic, subordinate
    SCOPED_TRACE(id);
    const NoaaStation& s = station(id);
    const double to = from + (GRID + 20) * COLUMN;
    const NoaaTideRun plain(s, from, to);
    NoaaTideRun kept(s, from, to);
    kept.keep_heights(from, COLUMN, GRID);
    for (const Question& q : questions) {
      SCOPED_TRACE(q.first - from);
      std::vector<float> expected(static_cast<std::size_t>(q.count)), got(expected.size());
      plain.heights(q.first, q.step, q.count, expected.data());
      kept.heights(q.first, q.step, q.count, got.data());
      for (int i = 0; i < q.count; ++i) ASSERT_EQ(got[i], expected[i]) << "instant " << i;
    }
  }
}

// The chart's lines: a harmonic station's mean sea level is its datum above
// MLLW; a subordinate one's comes from its reference's through its
// corrections, and so does its highest tide.
TEST(NoaaTide, MeanSeaLevelAndHighestTideAboveMllw) {
  const NoaaStation& sandy_hook = station("8531680");
  EXPECT_NEAR(noaa_mean_sea_level_feet(sandy_hook), (1.551 - 0.766) / METRES_PER_FOOT, 1e-6);
  EXPECT_NEAR(noaa_highest_tide_feet(sandy_hook), 2.020 / METRES_PER_FOOT, 1e-6);
  const NoaaStation& dias_creek = station("8536449");  // Lewes x 0.46
  const NoaaDatums& lewes = reference_station(dias_creek).datums;
  EXPECT_NEAR(noaa_mean_sea_level_feet(dias_creek), 0.46 * ((lewes.mhw + lewes.mlw) / 2 - lewes.mllw) / METRES_PER_FOOT,
              1e-5);
  const NoaaStation& castleton = station("8518989");  // Albany -0.06 m at high water, +0.03 m at low water
  const NoaaDatums& albany = reference_station(castleton).datums;
  EXPECT_NEAR(noaa_mean_sea_level_feet(castleton),
              ((albany.mhw - 0.06f - albany.mllw) + (albany.mlw + 0.03f - albany.mllw)) / 2 / METRES_PER_FOOT, 1e-5);
}

}  // namespace
}  // namespace tw
