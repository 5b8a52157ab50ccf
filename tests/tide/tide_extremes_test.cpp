// SPDX-License-Identifier: GPL-2.0-or-later
// High and low waters as the extremes of the harmonic sum, against the
// tide curve's own 6-minute samples.
#include "tide/tide_extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "settings/calendar.h"
#include "tide/harmonic_stations.h"
#include "tide/noaa_tide.h"

namespace tw {
namespace {

constexpr int COLUMNS = 638;

struct Case {
  const char* name;
  int record;           // 1 to 6
  std::int16_t offset;  // hours x 100 + minutes
  int percent;
  TideDate date;
};

// Stations of the gazetteer with their corrections, on dates through the year.
const Case CASES[] = {
    {"Sandy Hook", 3, 0, 100, {2026, 6, 4}},
    {"Hudson", 1, 705, 86, {2026, 0, 1}},
    {"Mantoloking", 3, 535, 11, {2026, 2, 8}},
    {"Ship John Shoal Lt", 4, -134, 105, {1994, 9, 30}},
    {"Philadelphia", 2, 0, 100, {2026, 11, 31}},
    {"Albany", 6, 0, 100, {2100, 1, 28}},
};

TideState prepared(const Case& c) {
  TideState state;
  prepare_tide(harmonic_stations[static_cast<std::size_t>(c.record - 1)], tide_year_table(c.date.year), c.offset,
               c.date, state);
  return state;
}

// The columns (from 0 for the first) whose sample is above both neighbours
// or below both, as the chart ticks high and low water.
std::vector<int> sampled_extremes(const std::vector<float>& h, std::vector<bool>& high) {
  std::vector<int> columns;
  for (std::size_t i = 1; i + 1 < h.size(); ++i) {
    const bool peak = h[i] > h[i - 1] && h[i] >= h[i + 1];
    const bool trough = h[i] < h[i - 1] && h[i] <= h[i + 1];
    if (peak || trough) {
      columns.push_back(static_cast<int>(i));
      high.push_back(peak);
    }
  }
  return columns;
}

TEST(TideExtremes, EachWithinOneColumnOfTheSampledExtreme) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const TideState state = prepared(c);
    TideState walk = state;
    std::vector<float> samples;
    for (int i = 0; i < COLUMNS; ++i) samples.push_back(next_tide_height(walk));
    std::vector<bool> sampled_high;
    const std::vector<int> sampled = sampled_extremes(samples, sampled_high);

    // Away from the ends, where the samples cannot show an extreme.
    const double first = 0.5, last = (COLUMNS - 1) * 0.1 - 0.5;
    const std::vector<TideExtreme> found = find_tide_extremes(state, first, last, 100);
    int sampled_inside = 0;
    for (const int column : sampled) sampled_inside += column * 0.1 >= first && column * 0.1 < last ? 1 : 0;
    ASSERT_EQ(static_cast<int>(found.size()), sampled_inside);
    ASSERT_GE(found.size(), 9u);
    for (std::size_t k = 0; k < found.size(); ++k) {
      const TideExtreme& e = found[k];
      const double column = e.hours / 0.1;
      std::size_t nearest = 0;
      for (std::size_t s = 0; s < sampled.size(); ++s) {
        if (std::fabs(sampled[s] - column) < std::fabs(sampled[nearest] - column)) nearest = s;
      }
      EXPECT_LE(std::fabs(sampled[nearest] - column), 1.0) << "extreme at " << e.hours << " h";
      EXPECT_EQ(e.high, sampled_high[nearest]) << "extreme at " << e.hours << " h";
      // Between the columns around it, the refined extreme is at least as
      // extreme as either sample (up to the table cosine's rounding).
      const int below = static_cast<int>(std::floor(column));
      const float a = samples[static_cast<std::size_t>(below)];
      const float b = samples[static_cast<std::size_t>(below + 1)];
      if (e.high) {
        EXPECT_GE(e.height_feet, std::max(a, b) - 0.003);
      } else {
        EXPECT_LE(e.height_feet, std::min(a, b) + 0.003);
      }
      // Truly a root of the derivative, and high and low alternate.
      EXPECT_LT(std::fabs(tide_rate_at(state, e.hours)), 0.001);
      if (k > 0) {
        EXPECT_NE(e.high, found[k - 1].high);
      }
    }
  }
}

TEST(TideExtremes, TheContinuousSumMeetsTheColumns) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const TideState state = prepared(c);
    TideState walk = state;
    for (int i = 0; i < COLUMNS; ++i) {
      const float sample = next_tide_height(walk);
      // The quarter-turn table rounds each angle to half a unit of 8192.
      ASSERT_NEAR(tide_height_at(state, i * 0.1), sample, 0.005) << "column " << i;
    }
  }
}

TEST(TideExtremes, HeightRatioScalesTheWholeHeight) {
  const Case& c = CASES[0];
  const TideState state = prepared(c);
  const auto full = find_tide_extremes(state, 8.0, 32.0, 100);
  const auto half = find_tide_extremes(state, 8.0, 32.0, 50);
  ASSERT_EQ(full.size(), half.size());
  for (std::size_t k = 0; k < full.size(); ++k) {
    EXPECT_DOUBLE_EQ(full[k].hours, half[k].hours);
    EXPECT_NEAR(half[k].height_feet, full[k].height_feet / 2, 1e-9);
    EXPECT_NEAR(full[k].height_feet, tide_height_at(state, full[k].hours), 1e-9);
  }
  EXPECT_TRUE(find_tide_extremes(state, 8.0, 8.0, 100).empty());
}

TEST(TideExtremes, AnOffsetShiftsTheExtremes) {
  Case early = CASES[0];
  early.offset = -119;  // 1 h 19 min earlier than the reference
  const auto reference = find_tide_extremes(prepared(CASES[0]), 10.0, 30.0, 100);
  const auto shifted = find_tide_extremes(prepared(early), 10.0 - 79.0 / 60.0, 30.0 - 79.0 / 60.0, 100);
  ASSERT_EQ(reference.size(), shifted.size());
  for (std::size_t k = 0; k < reference.size(); ++k) {
    // The state's start moves by the offset in 32-bit float hours: a few seconds.
    EXPECT_NEAR(shifted[k].hours, reference[k].hours - 79.0 / 60.0, 5.0 / 3600.0);
  }
}

// The lanes' refinement of extremes that only go to print, against the
// library's: the same extremes on the same minutes with the same heights to
// the hundredth, from 1900 to 2100, for the six reference records (the 1994
// model, four days a year each, a day at a time with a station's height
// ratio) and six of NOAA's harmonic stations (two days of every year, across
// New Year every tenth).
struct Printed {
  long long minute, hundredths, tenths;
  bool high;
  friend bool operator==(const Printed&, const Printed&) = default;
};

std::vector<Printed> printed(const std::vector<TideExtreme>& extremes, double scale) {
  std::vector<Printed> p;
  for (const TideExtreme& e : extremes) {
    const double feet = e.height_feet * scale;
    p.push_back({std::llround(std::floor(e.hours * 60.0 + 0.5)), std::llround(feet * 100.0), std::llround(feet * 10.0),
                 e.high});
  }
  return p;
}

double worst_difference(const std::vector<TideExtreme>& a, const std::vector<TideExtreme>& b) {
  double worst = 0.0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
    worst = std::max({worst, std::fabs(a[k].hours - b[k].hours) * 3600.0, std::fabs(a[k].height_feet - b[k].height_feet)});
  }
  return worst;
}

TEST(TideExtremes, TheLanesPrintTheLibrarysMinutesAndDigits) {
  double worst = 0.0;
  int extremes = 0;
  int n = 0;
  for (int year = 1900; year <= 2100; ++year) {
    const YearConstituents table = tide_year_table(year);
    for (int k = 0; k < 24; ++k, ++n) {
      const int record = 1 + k % 6;
      const TideDate date{year, (n + k / 6 * 3) % 12, 1 + (n * 7) % 28};
      const int percent = 60 + (n * 13) % 80;
      TideState state;
      prepare_tide(harmonic_stations[static_cast<std::size_t>(record - 1)], table, static_cast<std::int16_t>(n % 300),
                   date, state);
      const auto library = find_tide_extremes(state, 7.0, 32.0, percent);
      const auto lanes = find_tide_extremes(state, 7.0, 32.0, percent, true);
      ASSERT_EQ(printed(lanes, 1.0), printed(library, 1.0)) << year << " record " << record;
      worst = std::max(worst, worst_difference(lanes, library));
      extremes += static_cast<int>(library.size());
    }
  }
  const char* const stations[] = {"8531680", "8533615", "8534720", "8536110", "8518750", "8545240"};
  for (int year = 1900; year <= 2100; ++year) {
    for (const char* id : stations) {
      const NoaaStation& station = *find_noaa_station(id);
      ASSERT_EQ(station.kind, NoaaStationKind::harmonic) << id;
      // Two days from a day that moves on through the year, the last one
      // across New Year.
      const int day = (year * 37 + id[6] * 11) % 364;
      const double from = static_cast<double>(days_since_1970(year, 0, 1) + (year % 10 == 0 ? 364 : day)) * 86400.0;
      const double origin = std::floor(from / 360.0) * 360.0;
      const YearSums curve = noaa_year_sums(station, from, from + 2 * 86400.0, origin);
      const double first = (from - origin) / 3600.0, last = first + 48.0;
      const auto library = find_year_sums_extremes(curve, first, last);
      const auto lanes = find_year_sums_extremes(curve, first, last, PrintedExtremes{});
      ASSERT_EQ(printed(lanes, 1.0), printed(library, 1.0)) << year << " " << id;
      worst = std::max(worst, worst_difference(lanes, library));
      extremes += static_cast<int>(library.size());
    }
  }
  std::printf("%d extremes, worst difference %.3g (seconds or feet)\n", extremes, worst);
  EXPECT_GT(extremes, 25000);
  EXPECT_LT(worst, 1e-6);
}

}  // namespace
}  // namespace tw
