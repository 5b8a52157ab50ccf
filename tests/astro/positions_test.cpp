// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun's and the Moon's positions, nutation and the coordinate rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/moon.h"
#include "astro/moon_series.h"
#include "astro/moon_series_table.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {
namespace {

constexpr double ARCSECOND = PI / 180.0 / 3600.0;

double degrees(double radians) { return radians * 180.0 / PI; }

// Day numbers of every day of 1994 at 14:24 UT, the instants the chart uses.
template <typename F>
void for_each_day_of_1994(F f) {
  const double first = day_number_from_date(1, 1.0, 1994) + 0.6;
  for (int i = 0; i < 365; ++i) f(first + i);
}

TEST(SunPosition, LongitudeStaysInOneTurnBothSidesOf1900) {
  for (double d : {-400000.0, -36525.0, -1.3, 0.0, 0.4, 34333.6, 36525.0, 73000.25}) {
    const double l = sun_longitude(d);
    EXPECT_GE(l, 0.0) << d;
    EXPECT_LT(l, TWO_PI) << d;
  }
}

TEST(SunPosition, CrossesSolsticeAndEquinoxOf1994) {
  // June solstice 1994 June 21 14:48 UT; March equinox 1994 March 20 20:28 UT.
  const double solstice = day_number_from_date(6, 21.0, 1994) + (14 + 48 / 60.0) / 24;
  EXPECT_LT(sun_longitude(solstice - 0.1), PI / 2);
  EXPECT_GT(sun_longitude(solstice + 0.1), PI / 2);
  const double equinox = day_number_from_date(3, 20.0, 1994) + (20 + 28 / 60.0) / 24;
  EXPECT_GT(sun_longitude(equinox - 0.1), TWO_PI - 0.01);  // just below a whole turn
  EXPECT_LT(sun_longitude(equinox + 0.1), 0.01);
}

TEST(SunPosition, MatchesPublishedExample) {
  // 1992 October 13, 0h dynamical time: true geometric longitude 199.90988 deg
  // (Meeus, Astronomical Algorithms, example 25.a).
  const double d = day_number_from_date(10, 13.0, 1992);
  EXPECT_NEAR(degrees(sun_longitude(d)), 199.90988, 0.01);
}

TEST(Kepler, CircularOrbitAndEquationSatisfied) {
  double nu = 0.0;
  double e_anomaly = 0.0;
  solve_kepler(1.234, 0.0, nu, e_anomaly);
  EXPECT_DOUBLE_EQ(nu, 1.234);
  EXPECT_DOUBLE_EQ(e_anomaly, 1.234);
  solve_kepler(TWO_PI + 0.5, 0.0, nu, e_anomaly);  // whole turns removed first
  EXPECT_NEAR(e_anomaly, 0.5, 1e-12);

  for (double m : {0.1, 1.0, 2.5, 3.1, -2.0, 5.9}) {
    const double e = 0.016751;
    solve_kepler(m, e, nu, e_anomaly);
    const double m0 = m - TWO_PI * static_cast<int>(m / TWO_PI);
    EXPECT_NEAR(e_anomaly - e * std::sin(e_anomaly), m0, 1e-6) << m;
    EXPECT_NEAR(std::tan(nu / 2), std::sqrt((1 + e) / (1 - e)) * std::tan(e_anomaly / 2), 1e-9) << m;
  }
}

TEST(Kepler, UnusableInputStillReturns) {
  double nu = 0.0;
  double e_anomaly = 0.0;
  solve_kepler(std::nan(""), 0.0167, nu, e_anomaly);
  EXPECT_TRUE(std::isnan(e_anomaly));
}

TEST(Nutation, StaysWithinItsBoundsThrough1994) {
  for_each_day_of_1994([](double d) {
    double delta_obliquity = 0.0;
    double delta_longitude = 0.0;
    nutation(d, delta_obliquity, delta_longitude);
    EXPECT_LT(std::fabs(delta_longitude), 20 * ARCSECOND) << d;
    EXPECT_LT(std::fabs(delta_obliquity), 10 * ARCSECOND) << d;
  });
}

TEST(Nutation, MatchesPublishedExample) {
  // 1987 April 10, 0h TD: nutation -3.788" in longitude, +9.443" in obliquity,
  // mean obliquity 23 deg 26' 27.407" (Meeus, example 22.a, full theory).
  const double d = day_number_from_date(4, 10.0, 1987);
  double delta_obliquity = 0.0;
  double delta_longitude = 0.0;
  nutation(d, delta_obliquity, delta_longitude);
  EXPECT_NEAR(delta_longitude / ARCSECOND, -3.788, 0.5);
  EXPECT_NEAR(delta_obliquity / ARCSECOND, 9.443, 0.2);
  EXPECT_NEAR(mean_obliquity(d) / ARCSECOND, (23 * 3600 + 26 * 60 + 27.407), 1.0);
}

TEST(Obliquity, JustBelowItsEpochValueIn1994) {
  const double epsilon = degrees(mean_obliquity(day_number_from_date(6, 1.0, 1994)));
  EXPECT_LT(epsilon, 23.45229444);
  EXPECT_GT(epsilon, 23.45229444 - 0.02);
  EXPECT_DOUBLE_EQ(degrees(mean_obliquity(0.0)), 23.45229444);
}

double true_obliquity(double d) {
  double delta_obliquity = 0.0;
  double delta_longitude = 0.0;
  nutation(d, delta_obliquity, delta_longitude);
  return mean_obliquity(d) + delta_obliquity;
}

TEST(EclipticToEquatorial, SolsticePointAndPoles) {
  const double d = day_number_from_date(6, 21.0, 1994);
  const double epsilon = true_obliquity(d);
  struct Case {
    const char* what;
    double latitude, longitude, right_ascension, declination;
  };
  const Case cases[] = {
      {"solstice point", 0.0, PI / 2, PI / 2, epsilon},
      {"north ecliptic pole", PI / 2, 0.0, 3 * PI / 2, PI / 2 - epsilon},
      {"south ecliptic pole", -PI / 2, 0.0, PI / 2, -(PI / 2 - epsilon)},
      {"equinox", 0.0, 0.0, 0.0, 0.0},
      {"autumn equinox", 0.0, PI, PI, 0.0},
  };
  for (const Case& c : cases) {
    double alpha = -1.0;
    double delta = -1.0;
    ecliptic_to_equatorial(d, c.latitude, c.longitude, alpha, delta);
    EXPECT_NEAR(alpha, c.right_ascension, 1e-9) << c.what;
    EXPECT_NEAR(delta, c.declination, 1e-9) << c.what;
  }
}

TEST(EclipticToEquatorial, RightAscensionInOneTurnAllAround) {
  const double d = day_number_from_date(1, 1.0, 1994);
  for (int k = 0; k < 72; ++k) {
    double alpha = 0.0;
    double delta = 0.0;
    ecliptic_to_equatorial(d, 0.09, k * TWO_PI / 72, alpha, delta);
    EXPECT_GE(alpha, 0.0);
    EXPECT_LT(alpha, TWO_PI);
    // The ecliptic's right ascension follows its longitude within a few degrees.
    double lag = alpha - k * TWO_PI / 72;
    if (lag > PI) lag -= TWO_PI;
    if (lag < -PI) lag += TWO_PI;
    EXPECT_LT(std::fabs(degrees(lag)), 8.0) << k;
  }
}

TEST(MoonSeries, TableHoldsThePublishedRows) {
  EXPECT_EQ(MOON_LONGITUDE_SERIES.size(), 50u);
  EXPECT_EQ(MOON_LATITUDE_SERIES.size(), 45u);
  EXPECT_EQ(MOON_PARALLAX_SERIES.size(), 30u);
  struct Row {
    double amplitude;
    int kd, km, kmp, kf;
  };
  auto has = [](const auto& series, Row r) {
    for (const MoonSeriesTerm& t : series) {
      if (t.amplitude_degrees == r.amplitude && t.k_elongation == r.kd && t.k_sun_anomaly == r.km &&
          t.k_moon_anomaly == r.kmp && t.k_latitude_arg == r.kf) {
        return true;
      }
    }
    return false;
  };
  const Row longitude_rows[] = {{6.28875, 0, 0, 1, 0},  {1.27402, 2, 0, -1, 0},   {0.658309, 2, 0, 0, 0},
                                {0.213616, 0, 0, 2, 0}, {-0.185596, 0, 1, 0, 0},  {-0.114336, 0, 0, 0, 2},
                                {0.058793, 2, 0, -2, 0}, {0.057212, 2, -1, -1, 0}, {0.000486, -1, 0, 2, 0}};
  const Row latitude_rows[] = {{5.12819, 0, 0, 0, 1},   {0.280606, 0, 0, 1, 1},  {0.277693, 0, 0, 1, -1},
                               {0.173238, 2, 0, 0, -1}, {0.055413, 2, 0, -1, 1}, {0.046272, 2, 0, -1, -1},
                               {-0.000283, 0, 0, 1, 3}};
  const Row parallax_rows[] = {{0.051818, 0, 0, 1, 0}, {0.009531, 2, 0, -1, 0}, {0.007843, 2, 0, 0, 0},
                               {0.002824, 0, 0, 2, 0}, {0.000857, 2, 0, 1, 0},  {0.000019, 4, -1, -1, 0}};
  for (const Row& r : longitude_rows) EXPECT_TRUE(has(MOON_LONGITUDE_SERIES, r)) << r.amplitude;
  for (const Row& r : latitude_rows) EXPECT_TRUE(has(MOON_LATITUDE_SERIES, r)) << r.amplitude;
  for (const Row& r : parallax_rows) EXPECT_TRUE(has(MOON_PARALLAX_SERIES, r)) << r.amplitude;
}

// The series summed term by term with a sine or cosine per row.
template <typename Series>
double direct_sum(const Series& series, const MoonSeriesArguments& a, double e, bool cosine) {
  double sum = 0.0;
  for (const MoonSeriesTerm& t : series) {
    const double argument = t.k_elongation * a.elongation + t.k_sun_anomaly * a.sun_anomaly +
                            t.k_moon_anomaly * a.moon_anomaly + t.k_latitude_arg * a.latitude_arg;
    const double factor = std::pow(e, std::abs(t.k_sun_anomaly));
    sum += t.amplitude_degrees * factor * (cosine ? std::cos(argument) : std::sin(argument));
  }
  return sum;
}

TEST(MoonSeries, AngleAdditionAgreesWithTermByTermSines) {
  const MoonSeriesArguments cases[] = {
      {0.0, 0.0, 0.0, 0.0}, {1.0, 2.0, 3.0, 4.0}, {6.2, 0.1, 5.9, 3.3}, {-1.5, 4.4, -0.7, 2.2}, {3.14159, 1.5708, 0.5, 6.0},
  };
  for (const MoonSeriesArguments& a : cases) {
    const double e = 0.99765;
    const MoonSeriesSums sums = moon_series_sums(a, e);
    EXPECT_NEAR(sums.longitude, direct_sum(MOON_LONGITUDE_SERIES, a, e, false), 1e-13);
    EXPECT_NEAR(sums.latitude, direct_sum(MOON_LATITUDE_SERIES, a, e, false), 1e-13);
    EXPECT_NEAR(sums.parallax, direct_sum(MOON_PARALLAX_SERIES, a, e, true), 1e-13);
  }
}

TEST(MoonPosition, MatchesPublishedExample) {
  // 1992 April 12, 0h TD: longitude 133.162655 deg, latitude -3.229126 deg,
  // parallax 0.991990 deg (Meeus, example 47.a, from a fuller theory).
  const double d = day_number_from_date(4, 12.0, 1992);
  double longitude = 0.0;
  double latitude = 0.0;
  double parallax = 0.0;
  moon_position(d, longitude, latitude, parallax);
  EXPECT_NEAR(degrees(longitude), 133.162655, 0.02);
  EXPECT_NEAR(degrees(latitude), -3.229126, 0.01);
  EXPECT_NEAR(degrees(parallax), 0.991990, 0.001);
}

TEST(MoonPosition, RangesThroughTheYear) {
  double lowest_parallax = 1.0;
  double highest_parallax = 0.0;
  double highest_latitude = 0.0;
  for_each_day_of_1994([&](double d) {
    for (double hour = 0; hour < 24; hour += 6) {
      double longitude = 0.0;
      double latitude = 0.0;
      double parallax = 0.0;
      moon_position(d + hour / 24, longitude, latitude, parallax);
      EXPECT_GE(longitude, 0.0);
      EXPECT_LT(longitude, TWO_PI);
      lowest_parallax = std::min(lowest_parallax, degrees(parallax));
      highest_parallax = std::max(highest_parallax, degrees(parallax));
      highest_latitude = std::max(highest_latitude, std::fabs(degrees(latitude)));
    }
  });
  EXPECT_GT(lowest_parallax, 0.89);
  EXPECT_LT(lowest_parallax, 0.91);
  EXPECT_GT(highest_parallax, 1.0);
  EXPECT_LT(highest_parallax, 1.03);
  EXPECT_GT(highest_latitude, 5.0);
  EXPECT_LT(highest_latitude, 5.35);
}

}  // namespace
}  // namespace tw
