// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/constituent_year.h"
#include "settings/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "tide/constituents.h"

namespace tw {
namespace {

// Difference a - b of two arguments in tenths of a degree, across the wrap
// from 3599 to 0: in [-1800, 1800).
int argument_difference(int a, int b) { return ((a - b) % 3600 + 5400) % 3600 - 1800; }

TEST(YearConstituents, Reproduce1994WithinOneInTheLastDigit) {
  const YearConstituents year = year_constituents(1994);
  const YearConstituents& published = PUBLISHED_1994_CONSTITUENTS;
  for (std::size_t j = 0; j < year.size(); ++j) {
    const std::string_view name = constituents[j].name;
    EXPECT_LE(std::abs(year[j].node_factor - published[j].node_factor), 1) << name;
    EXPECT_LE(std::abs(argument_difference(year[j].equilibrium_argument, published[j].equilibrium_argument)), 1)
        << name;
  }
  EXPECT_EQ(tide_year_table(1994)[14].node_factor, 689) << "1994 keeps the published table";
  EXPECT_EQ(tide_year_table(2026)[0].node_factor, 967) << "other years are computed";
}

// Published yearly tables of the same method, independent of this code:
// the node factors for the middle of each year and the Greenwich
// equilibrium arguments at the beginning of each year in the harmonic
// constants file harmonics-dwf-20191229-free.tcd of Debian's xtide-data
// package (written by its generator congen), dumped to text by
// restore_tide_db (tcd-utils).  f to 4 decimals, V0 + u in degrees to 2,
// in the order of the constituent table (LDA2 and RHO1 there are LAM2 and
// RHO here).
struct Published {
  double node_factor;
  double argument_degrees;
};
struct PublishedYear {
  int year;
  std::array<Published, CONSTITUENT_COUNT> values;
};
const PublishedYear PUBLISHED[] = {
    {1900, {{
        {1.0133, 8.32}, {1.0000, 0.00}, {1.0133, 65.68}, {0.9729, 18.90}, {1.0267, 16.65},
        {0.9556, 345.26}, {1.0404, 24.97}, {0.9858, 27.22}, {1.0000, 0.00}, {1.0267, 74.00},
        {1.0133, 317.29}, {1.0000, 0.00}, {1.0133, 14.65}, {1.0133, 123.04}, {0.8483, 240.86},
        {1.0133, 239.35}, {1.0000, 180.00}, {1.8399, 97.36}, {0.9681, 325.70}, {1.0446, 302.64},
        {1.0000, 200.38}, {1.0000, 280.19}, {1.0133, 351.68}, {0.9009, 217.80}, {0.9556, 294.23},
        {0.9556, 42.62}, {1.0000, 1.03}, {1.0000, 178.97}, {0.9556, 99.98}, {1.0000, 349.81},
        {1.0133, 351.68}, {1.0200, 192.48}, {0.7883, 127.10}, {0.9989, 357.75}, {0.9152, 217.48},
        {1.0542, 33.29}, {1.0133, 8.32},
    }}},
    {2000, {{
        {1.0162, 134.54}, {1.0000, 0.00}, {1.0162, 6.09}, {0.9629, 1.46}, {1.0327, 269.07},
        {0.9394, 137.21}, {1.0495, 43.61}, {0.9785, 135.99}, {1.0000, 0.00}, {1.0327, 140.62},
        {1.0162, 39.44}, {1.0000, 0.00}, {1.0162, 270.99}, {1.0162, 237.64}, {0.8012, 37.44},
        {1.0162, 49.63}, {1.0000, 180.00}, {0.8804, 251.39}, {0.9532, 125.78}, {1.0550, 128.45},
        {1.0000, 199.95}, {1.0000, 279.97}, {1.0162, 225.46}, {0.8680, 40.12}, {0.9394, 42.12},
        {0.9394, 8.76}, {1.0000, 2.97}, {1.0000, 177.03}, {0.9394, 240.31}, {1.0000, 350.03},
        {1.0162, 225.46}, {1.0245, 21.80}, {1.2402, 83.71}, {0.9944, 267.61}, {0.8936, 183.36},
        {1.0665, 178.14}, {1.0162, 134.54},
    }}},
    {2026, {{
        {0.9674, 66.36}, {1.0000, 0.00}, {0.9674, 59.66}, {1.1031, 14.26}, {0.9358, 132.71},
        {1.1668, 50.65}, {0.9052, 199.07}, {1.0671, 80.62}, {1.0000, 0.00}, {0.9358, 126.02},
        {0.9674, 138.41}, {1.0000, 0.00}, {0.9674, 131.72}, {0.9674, 52.97}, {1.6946, 160.77},
        {0.9674, 174.30}, {1.0000, 180.00}, {1.0994, 25.28}, {1.1522, 22.40}, {0.8856, 6.69},
        {1.0000, 201.33}, {1.0000, 280.67}, {0.9674, 293.64}, {1.4069, 145.06}, {1.1668, 122.70},
        {1.1668, 43.96}, {1.0000, 2.72}, {1.0000, 177.28}, {1.1668, 37.26}, {1.0000, 349.33},
        {0.9674, 293.64}, {0.9515, 99.53}, {1.3288, 250.96}, {1.0323, 118.45}, {1.2815, 208.93},
        {0.8757, 265.43}, {0.9674, 66.36},
    }}},
    {2100, {{
        {0.9652, 242.89}, {1.0000, 0.00}, {0.9652, 275.54}, {1.1083, 13.22}, {0.9315, 125.78},
        {1.1754, 228.67}, {0.8991, 8.68}, {1.0697, 256.12}, {1.0000, 0.00}, {0.9315, 158.44},
        {0.9652, 92.44}, {1.0000, 0.00}, {0.9652, 125.09}, {0.9652, 308.20}, {1.7400, 339.76},
        {0.9652, 213.34}, {1.0000, 180.00}, {1.9545, 50.62}, {1.1591, 341.57}, {0.8781, 327.35},
        {1.0000, 201.49}, {1.0000, 280.74}, {0.9652, 117.11}, {1.4309, 325.54}, {1.1754, 78.22},
        {1.1754, 261.33}, {1.0000, 3.92}, {1.0000, 176.08}, {1.1754, 293.98}, {1.0000, 349.26},
        {0.9652, 117.11}, {0.9482, 184.34}, {0.9176, 7.76}, {1.0324, 112.56}, {1.3000, 206.74},
        {0.8677, 251.57}, {0.9652, 242.89},
    }}},
};

TEST(YearConstituents, MatchPublishedTablesOfOtherYears) {
  // Our values are rounded to the last digit; the published ones carry a
  // tenth more, so half a unit of rounding and 0.1 of difference are allowed.
  constexpr double tolerance = 0.6;
  for (const PublishedYear& published : PUBLISHED) {
    const YearConstituents year = year_constituents(published.year);
    for (std::size_t j = 0; j < year.size(); ++j) {
      const Published& p = published.values[j];
      const std::string_view name = constituents[j].name;
      EXPECT_NEAR(year[j].node_factor, p.node_factor * 1000.0, tolerance) << published.year << ' ' << name;
      double d = year[j].equilibrium_argument - p.argument_degrees * 10.0;
      d -= 3600.0 * std::round(d / 3600.0);
      EXPECT_LE(std::abs(d), tolerance) << published.year << ' ' << name << ' ' << year[j].equilibrium_argument;
    }
  }
}

TEST(YearConstituents, M2Of2026) {
  const YearConstituent m2 = year_constituents(2026)[0];
  ASSERT_EQ(constituents[0].name, "M2");
  EXPECT_EQ(m2.node_factor, 967);
  EXPECT_EQ(m2.equilibrium_argument, 664);
}

// Every year of the range, its ends and years far outside it give values
// of the table's form; the purely solar constituents keep their values at
// 00:00 UT (the mean sun's hour angle is 180 degrees then) and f = 1.
TEST(YearConstituents, EveryYearGivesValuesInRange) {
  std::vector<int> years;
  for (int y = FIRST_PREDICTION_YEAR; y <= LAST_PREDICTION_YEAR; ++y) years.push_back(y);
  for (int y : {1582, 1899, 2101, 3000, -4712, INT_MIN, INT_MAX}) years.push_back(y);
  for (int y : years) {
    const YearConstituents year = year_constituents(y);
    for (std::size_t j = 0; j < year.size(); ++j) {
      const std::string_view name = constituents[j].name;
      ASSERT_GE(year[j].node_factor, 300) << y << ' ' << name;
      ASSERT_LE(year[j].node_factor, 2500) << y << ' ' << name;
      ASSERT_GE(year[j].equilibrium_argument, 0) << y << ' ' << name;
      ASSERT_LE(year[j].equilibrium_argument, 3599) << y << ' ' << name;
    }
    for (const auto& [index, argument] : {std::pair{1, 0}, {8, 0}, {11, 0}, {16, 1800}}) {  // S2, S4, S6, S1
      EXPECT_EQ(year[index].node_factor, 1000) << y << ' ' << constituents[index].name;
      EXPECT_EQ(year[index].equilibrium_argument, argument) << y << ' ' << constituents[index].name;
    }
  }
}

}  // namespace
}  // namespace tw
