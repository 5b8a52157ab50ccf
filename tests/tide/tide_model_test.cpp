// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/tide_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "settings/current_settings.h"
#include "tide/harmonic_stations.h"
#include "tide/tide_columns.h"

namespace tw {
namespace {

constexpr int COLUMNS = 638;
constexpr int YEAR = 1994;
const YearConstituents TABLE_1994 = tide_year_table(YEAR);

void prepare(const HarmonicStation& station, std::int16_t offset, int month, int day, TideState& state) {
  prepare_tide(station, TABLE_1994, offset, TideDate{YEAR, month, day}, state);
}

std::vector<float> curve(const HarmonicStation& station, std::int16_t offset, std::int16_t month, std::int16_t day,
                         int columns = COLUMNS) {
  TideState state;
  prepare(station, offset, month, day, state);
  std::vector<float> heights;
  for (int i = 0; i < columns; ++i) heights.push_back(next_tide_height(state));
  return heights;
}

// The angle difference a - b in units, folded into [-4096, 4096).
float unit_difference(float a, float b) {
  float d = std::fmod(a - b, 8192.0f);
  if (d >= 4096.0f) d -= 8192.0f;
  if (d < -4096.0f) d += 8192.0f;
  return d;
}

TEST(CosineTable, EntriesAreTheCosineToSixPlaces) {
  ASSERT_EQ(cosine_table.size(), 2049u);
  EXPECT_EQ(cosine_table[0], 1.0f);
  EXPECT_EQ(cosine_table[1024], 0.707107f);
  EXPECT_EQ(cosine_table[2048], 0.0f);
  for (int k = 0; k < COSINE_TABLE_SIZE; ++k) {
    const double rounded = std::round(std::cos(k * 2.0 * 3.141592653589793 / 8192.0) * 1e6) / 1e6;
    ASSERT_EQ(cosine_table[static_cast<std::size_t>(k)], static_cast<float>(rounded)) << k;
  }
}

TEST(CosineTable, QuadrantsAndNearestEntry) {
  struct Case {
    float x;
    float expected;
  };
  const float e1 = cosine_table[1];
  const Case cases[] = {
      {0.0f, 1.0f},        {2048.0f, 0.0f},    {4096.0f, -1.0f},      {6144.0f, 0.0f},      {1024.0f, 0.707107f},
      {3072.0f, -0.707107f}, {5120.0f, -0.707107f}, {7168.0f, 0.707107f}, {0.5f, e1},        {0.49f, 1.0f},
      {4095.5f, -e1},      {4096.5f, -e1},     {8191.5f, e1},         {8191.6f, 1.0f},      {2047.5f, 0.0f},
      {8192.0f, 1.0f},     {-1.0f, e1},        // folded into the range
  };
  for (const Case& c : cases) EXPECT_EQ(table_cosine(c.x), c.expected) << c.x;
}

TEST(TideModel, HoursFromHoursAndMinutes) {
  struct Case {
    std::int16_t hhmm;
    float hours;
  };
  const Case cases[] = {{0, 0.0f}, {113, 1 + 13 / 60.0f}, {-119, -(1 + 19 / 60.0f)}, {-30, -0.5f}, {1559, 15 + 59 / 60.0f}};
  for (const Case& c : cases) EXPECT_NEAR(hhmm_to_hours(c.hhmm), c.hours, 1e-5f) << c.hhmm;
}

TEST(TideModel, EpochAboveTheArgumentWrapsToAPositivePhase) {
  EXPECT_FLOAT_EQ(constituent_phase_units(1, 2), 359.9f * DEGREES_TO_UNITS);
  EXPECT_FLOAT_EQ(constituent_phase_units(2, 1), 0.1f * DEGREES_TO_UNITS);
  EXPECT_FLOAT_EQ(constituent_phase_units(2780, 2780), 0.0f);
  EXPECT_NEAR(constituent_phase_units(0, 3599), 0.1f * DEGREES_TO_UNITS, 1e-3f);
}

TEST(TideModel, ActiveConstituentsOfTheSixRecords) {
  const int expected[HARMONIC_STATION_COUNT] = {23, 31, 23, 27, 27, 22};
  for (int r = 0; r < HARMONIC_STATION_COUNT; ++r) {
    TideState state;
    prepare(harmonic_stations[static_cast<std::size_t>(r)], 0, 5, 21, state);
    EXPECT_EQ(state.active_count, expected[r]) << "record " << r + 1;
    // In table order: the first active constituent is M2, with the node factor applied.
    EXPECT_FLOAT_EQ(state.amplitude[0], harmonic_stations[static_cast<std::size_t>(r)].amplitudes[0] * 1024 / 1e6f);
    for (int j = 0; j < state.active_count; ++j) {
      EXPECT_GE(state.argument[static_cast<std::size_t>(j)], 0.0f);
      EXPECT_LT(state.argument[static_cast<std::size_t>(j)], 8192.0f);
    }
    for (int j = state.active_count; j < CONSTITUENT_SLOTS; ++j) EXPECT_EQ(state.amplitude[static_cast<std::size_t>(j)], 0.0f);
  }
}

// Each prepared argument is, bit for bit, the remainder that std::fmod
// leaves of speed x start hours + phase after whole turns (a negative one
// moved up a turn), for every chart date of the year at several offsets.
TEST(TideModel, PreparedArgumentsAreRemaindersOfWholeTurns) {
  for (const HarmonicStation& station : harmonic_stations) {
    for (std::int16_t offset : {0, -119, 230, -1559}) {
      for (int day = 1; day <= 365; ++day) {
        const int month = static_cast<int>(std::upper_bound(days_before_month.begin(), days_before_month.end(), day - 1) -
                                           days_before_month.begin()) - 1;
        const int day_of_month = day - days_before_month[static_cast<std::size_t>(month)];
        TideState state;
        prepare(station, offset, month, day_of_month, state);
        const float start = 24.0f * static_cast<float>(day - 1) - 8.0f - hhmm_to_hours(offset);
        int slot = 0;
        for (std::size_t j = 0; j < CONSTITUENT_COUNT; ++j) {
          if (station.amplitudes[j] == 0) continue;
          const float speed = static_cast<float>(constituents[j].speed) * DEGREES_TO_UNITS;
          const float phase = constituent_phase_units(TABLE_1994[j].equilibrium_argument, station.epochs[j]);
          float expected = std::fmod(speed * start + phase, 8192.0f);
          if (expected < 0.0f) expected += 8192.0f;
          const float got = state.argument[static_cast<std::size_t>(slot++)];
          ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << constituents[j].name << " day " << day << " offset "
                                                                  << offset << ": " << got << " for " << expected;
        }
      }
    }
  }
}

TEST(TideModel, StationWithoutConstituentsIsFlatAtMeanSeaLevel) {
  HarmonicStation still;
  still.local_msl = 25;
  for (float h : curve(still, 0, 6, 1, 20)) EXPECT_EQ(h, 2.5f);
}

// The same harmonic sum, term by term in double precision with exact
// cosines, at hours from the tables' origin: the fast model must follow it,
// column i (from 0) lying i * 6 minutes after the start, so that ten calls
// make an hour.
double direct_height(const HarmonicStation& s, double hours) {
  double sum = s.local_msl / 10.0;
  for (std::size_t j = 0; j < constituents.size(); ++j) {
    if (s.amplitudes[j] == 0) continue;
    const Constituent& c = constituents[j];
    const YearConstituent& y = TABLE_1994[j];
    const double amplitude = s.amplitudes[j] * y.node_factor / 1e6;
    const double degrees = c.speed * hours + (y.equilibrium_argument - s.epochs[j]) / 10.0;
    sum += amplitude * std::cos(degrees * 3.141592653589793 / 180.0);
  }
  return sum;
}

TEST(TideModel, FollowsTheDirectHarmonicSum) {
  for (int r = 0; r < HARMONIC_STATION_COUNT; ++r) {
    const HarmonicStation& station = harmonic_stations[static_cast<std::size_t>(r)];
    for (const auto& [month, day, offset] : {std::tuple{0, 2, 0}, std::tuple{5, 21, -119}, std::tuple{11, 31, 230}}) {
      const double start = 24.0 * (day_of_year(YEAR, month, day) - 1) - 8.0 - hhmm_to_hours(static_cast<std::int16_t>(offset));
      const std::vector<float> fast = curve(station, static_cast<std::int16_t>(offset), static_cast<std::int16_t>(month),
                                            static_cast<std::int16_t>(day));
      double worst = 0.0;
      for (int i = 0; i < COLUMNS; ++i) {
        worst = std::max(worst, std::fabs(fast[static_cast<std::size_t>(i)] - direct_height(station, start + i / 10.0)));
      }
      EXPECT_LT(worst, 0.02) << "record " << r + 1 << " month " << month << " day " << day << " (feet)";
    }
  }
}

// One column as written out: the sum over the active constituents, in table
// order, of amplitude times table_cosine(argument), then every argument
// advanced by its step.  The column step must give exactly this.
float column_one_at_a_time(TideState& s) {
  float sum = 0.0f;
  for (int j = 0; j < s.active_count; ++j) {
    const auto i = static_cast<std::size_t>(j);
    sum += s.amplitude[i] * table_cosine(s.argument[i]);
    s.argument[i] += s.step[i];
    while (s.argument[i] >= 8192.0f) s.argument[i] -= 8192.0f;
  }
  return sum + s.mean_sea_level;
}

// The plain sums of the next `columns` columns of a copy of `state`.
std::vector<float> plain_curve(const TideState& start, int columns) {
  TideState state = start;
  std::vector<float> heights;
  for (int i = 0; i < columns; ++i) heights.push_back(column_one_at_a_time(state));
  return heights;
}

// The builds of the column step that can run here: the generic one always,
// the AVX2 one where the processor has it.
std::vector<TideKernel> available_kernels() {
  std::vector<TideKernel> kernels{TideKernel::generic};
  if (tide_kernel_available(TideKernel::avx2)) kernels.push_back(TideKernel::avx2);
  return kernels;
}

const char* kernel_name(TideKernel kernel) { return kernel == TideKernel::avx2 ? "avx2" : "generic"; }

// The first column at which `heights` differs in any bit from `plain`, or -1.
int first_difference(const std::vector<float>& heights, const std::vector<float>& plain) {
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (std::memcmp(&heights[i], &plain[i], sizeof(float)) != 0) return static_cast<int>(i);
  }
  return -1;
}

// `state`'s curve over `columns` columns, as the chart takes it and as each
// build of the column step computes it, against the plain sums, bit for bit.
void expect_plain_sums(const TideState& state, int columns, const std::string& what) {
  const std::vector<float> plain = plain_curve(state, columns);
  TideState chart = state;
  std::vector<float> heights;
  for (int i = 0; i < columns; ++i) heights.push_back(next_tide_height(chart));
  const int at = first_difference(heights, plain);
  EXPECT_EQ(at, -1) << what << ", next_tide_height, column " << at << ": " << heights[std::max(at, 0)] << " for "
                    << plain[std::max(at, 0)];
  const int whole = (columns + TIDE_BATCH_COLUMNS - 1) / TIDE_BATCH_COLUMNS * TIDE_BATCH_COLUMNS;
  for (TideKernel kernel : available_kernels()) {
    TideState fast = state;
    std::vector<float> computed(static_cast<std::size_t>(whole));
    compute_tide_columns(kernel, fast, computed.data(), whole);
    computed.resize(static_cast<std::size_t>(columns));
    const int k = first_difference(computed, plain);
    EXPECT_EQ(k, -1) << what << ", " << kernel_name(kernel) << ", column " << k << ": " << computed[std::max(k, 0)]
                     << " for " << plain[std::max(k, 0)];
  }
}

// Every chart date of a year for each record: the builds of the column step
// and next_tide_height give the plain sums bit for bit.
TEST(TideModel, ColumnStepIsExactlyTheTermByTermSum) {
  const std::int16_t offsets[HARMONIC_STATION_COUNT] = {-119, 0, 230, -45, 107, -300};
  for (int r = 0; r < HARMONIC_STATION_COUNT; ++r) {
    for (int month = 0; month < 12; ++month) {
      for (int day = 1; day <= days_in_month(YEAR, month); ++day) {
        TideState state;
        prepare(harmonic_stations[static_cast<std::size_t>(r)], offsets[r], month, day, state);
        expect_plain_sums(state, COLUMNS,
                          "record " + std::to_string(r + 1) + " " + std::to_string(month + 1) + "/" + std::to_string(day));
        if (HasFailure()) return;
      }
    }
  }
}

// Arguments set by hand where the table lookup is most easily got wrong:
// exactly half-way between two table units in every quadrant, on the
// quadrant boundaries, at zero (both signs), just below half a unit and
// just below a turn, tiny, and one step short of a turn, so that the step
// lands on the turn exactly.  All 37 constituents take part, so every slot
// group is used, and the curve runs over two batches.
TEST(TideModel, ColumnStepIsExactInOddStates) {
  const float odd[] = {0.5f,     1000.5f,     2047.5f, 2048.5f, 3000.5f,    4095.5f, 4096.5f, 5000.5f,
                       6143.5f,  6144.5f,     8191.5f, 0.0f,    -0.0f,      2048.0f, 4096.0f, 6144.0f,
                       1.0e-30f, 0.49999997f, 1.5f,    7000.5f, 8191.9995f, 1.0e-40f};
  constexpr int ODD = static_cast<int>(sizeof odd / sizeof odd[0]);
  HarmonicStation all;
  all.local_msl = 25;
  for (std::size_t j = 0; j < CONSTITUENT_COUNT; ++j) all.amplitudes[j] = static_cast<std::int16_t>(100 + 37 * j);
  for (int shift = 0; shift < ODD; ++shift) {
    TideState state;
    prepare(all, 0, 5, 21, state);
    ASSERT_EQ(state.active_count, CONSTITUENT_COUNT);
    for (int j = 0; j < CONSTITUENT_COUNT; ++j) {
      const auto i = static_cast<std::size_t>(j);
      state.argument[i] = (j + shift) % (ODD + 1) == ODD ? 8192.0f - state.step[i] : odd[(j + shift) % (ODD + 1)];
    }
    expect_plain_sums(state, 2 * TIDE_BATCH_COLUMNS + 20, "shift " + std::to_string(shift));
  }
  // One constituent alone at each odd argument.
  HarmonicStation one;
  one.amplitudes[1] = 1000;  // S2 alone, node factor 1
  for (float x : odd) {
    TideState state;
    prepare(one, 0, 5, 21, state);
    state.argument[0] = x;
    expect_plain_sums(state, COLUMNS, "S2 alone at " + std::to_string(x));
  }
}

TEST(TideModel, OffsetMovesTheReferenceCurve) {
  const HarmonicStation& station = harmonic_stations[2];
  const std::vector<float> reference = curve(station, 0, 5, 21, COLUMNS + 20);
  // One hour earlier is ten columns to the left.
  const std::vector<float> earlier = curve(station, -100, 5, 21);
  const std::vector<float> later = curve(station, 100, 5, 21);
  for (int i = 0; i < COLUMNS - 10; ++i) {
    EXPECT_NEAR(earlier[static_cast<std::size_t>(i)], reference[static_cast<std::size_t>(i + 10)], 0.01f) << i;
    EXPECT_NEAR(later[static_cast<std::size_t>(i + 10)], reference[static_cast<std::size_t>(i)], 0.01f) << i;
  }
  // -119 starts the arguments 1 h 19 min further on.
  TideState zero;
  TideState minus;
  prepare(station, 0, 5, 21, zero);
  prepare(station, -119, 5, 21, minus);
  const float speed_m2 = static_cast<float>(constituents[0].speed) * DEGREES_TO_UNITS;
  EXPECT_NEAR(unit_difference(minus.argument[0], zero.argument[0]),
              unit_difference(speed_m2 * (1 + 19 / 60.0f), 0.0f), 0.3f);  // float rounding of 4000 hours
}

// A chart of 1 January starts at 16:00 on 31 December, before the year
// table's origin: its curve runs a day ahead of the chart of 2 January, as
// every other day's does (the two sums round differently and may pick
// neighbouring cosine entries).
TEST(TideModel, FirstOfJanuaryShowsItsOwnTide) {
  constexpr int DAY_COLUMNS = 240;
  for (std::int16_t offset : {0, -119, 230}) {
    const std::vector<float> first = curve(harmonic_stations[0], offset, 0, 1);
    const std::vector<float> second = curve(harmonic_stations[0], offset, 0, 2);
    for (std::size_t i = 0; i + DAY_COLUMNS < first.size(); ++i)
      EXPECT_NEAR(first[i + DAY_COLUMNS], second[i], 0.01f) << offset << " " << i;
    EXPECT_GT(std::fabs(first[0] - second[0]), 0.01f) << "not the curve of 2 January";
  }
}

// Sandy Hook's record over the chart of 21 June 1994: a semidiurnal tide
// around its mean sea level of 2.5 ft, two highs and two lows a day.
TEST(TideModel, SemidiurnalCurveAroundMeanSeaLevel) {
  const std::vector<float> h = curve(harmonic_stations[2], 0, 5, 21);
  const double mean = std::accumulate(h.begin(), h.end(), 0.0) / h.size();
  EXPECT_NEAR(mean, 2.5, 0.5);
  const auto [low, high] = std::minmax_element(h.begin(), h.end());
  EXPECT_GT(*high - *low, 4.0f);
  EXPECT_LT(*high - *low, 8.0f);
  int highs = 0;
  int lows = 0;
  for (std::size_t i = 1; i + 1 < h.size(); ++i) {
    if (h[i] > h[i - 1] && h[i] >= h[i + 1]) ++highs;
    if (h[i] < h[i - 1] && h[i] <= h[i + 1]) ++lows;
  }
  // 63.7 hours hold five or six of each at 12.4 hours apart.
  EXPECT_GE(highs, 5);
  EXPECT_LE(highs, 6);
  EXPECT_GE(lows, 5);
  EXPECT_LE(lows, 6);
}

}  // namespace
}  // namespace tw
