// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/time_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

struct Date {
  std::int16_t month;
  double day;
  std::int16_t year;
};

TEST(TimeScale, DatesRoundTripAndMidnightsEndInHalf) {
  const Date dates[] = {
      {1, 1.0, 1994},  {2, 28.0, 1994}, {3, 1.0, 1994},    {12, 31.0, 1994}, {2, 29.0, 2000}, {1, 1.0, 1900},
      {12, 31.0, 1899}, {3, 1.0, 1600}, {10, 4.0, 1582},   {10, 15.0, 1582}, {7, 4.0, 1000}, {1, 1.0, 1},
      {12, 31.0, -1},  {3, 15.0, -44},  {6, 21.75, 1994},
  };
  for (const Date& date : dates) {
    const double d = day_number_from_date(date.month, date.day, date.year);
    std::int16_t month = 0;
    std::int16_t year = 0;
    double day = 0.0;
    date_from_day_number(d, month, day, year);
    EXPECT_EQ(month, date.month) << date.year << "-" << date.month << "-" << date.day;
    EXPECT_NEAR(day, date.day, 1e-9) << date.year << "-" << date.month;
    EXPECT_EQ(year, date.year) << date.year << "-" << date.month;
    if (date.day == std::floor(date.day)) {
      EXPECT_EQ(d - std::floor(d), 0.5) << date.year;
    }
  }
}

TEST(TimeScale, KnownDayNumbers) {
  EXPECT_EQ(day_number_from_date(12, 31.5, 1899), 0.0);               // the epoch
  EXPECT_EQ(day_number_from_date(1, 1.5, 2000), 2451545.0 - 2415020);  // J2000.0
  EXPECT_EQ(day_number_from_date(1, 1.0, 1994), 2449353.5 - 2415020);
  // January 0.0 is 0h UT of 31 December, one day before 1 January.
  EXPECT_EQ(day_number_from_date(1, 0.0, 1994), day_number_from_date(12, 31.0, 1993));
  EXPECT_EQ(day_number_from_date(1, 1.0, 1994) - day_number_from_date(1, 0.0, 1994), 1.0);
}

TEST(TimeScale, GregorianReformSkipsTenDays) {
  const double julian_last = day_number_from_date(10, 4.0, 1582);
  const double gregorian_first = day_number_from_date(10, 15.0, 1582);
  EXPECT_EQ(gregorian_first - julian_last, 1.0);
  EXPECT_EQ(julian_last + 2415020.0, 2299159.5);
}

TEST(TimeScale, DayStartAndHoursOfDay) {
  const double midnight = day_number_from_date(6, 21.0, 1994);
  EXPECT_EQ(day_start(midnight + 0.6), midnight);
  EXPECT_EQ(day_start(midnight), midnight);
  EXPECT_EQ(day_start(midnight - 1e-6), midnight - 1.0);
  EXPECT_DOUBLE_EQ(hours_of_day(midnight + 0.25), 6.0);
  EXPECT_EQ(hours_of_day(midnight), 0.0);
}

TEST(TimeScale, NormaliseRange) {
  struct Case {
    double value, period, expected;
  };
  const Case cases[] = {
      {-0.5, 24.0, 23.5}, {24.0, 24.0, 0.0}, {49.0, 24.0, 1.0}, {0.0, 24.0, 0.0},
      {-48.0, 24.0, 0.0}, {7.0, TWO_PI, 7.0 - TWO_PI}, {-1.0, TWO_PI, TWO_PI - 1.0},
  };
  for (const Case& c : cases) {
    double v = c.value;
    normalise_range(v, c.period);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " mod " << c.period;
  }
}

TEST(SiderealTime, TwelveHoursLaterIsTwelveSiderealHoursAndALittleMore) {
  const double d0 = day_number_from_date(3, 20.0, 1994);
  double expected = greenwich_sidereal_time(d0, 0.0) + 12.0 * 1.0027379079723622;
  normalise_range(expected, 24.0);
  EXPECT_NEAR(greenwich_sidereal_time(d0, 12.0), expected, 1e-12);
}

// Greenwich mean sidereal time at 0h UT by the IAU 1982 expression, an
// independent check of the year-start offset and the daily rate.
double iau_sidereal_hours(double day_number) {
  const double t = (day_number + 2415020.0 - 2451545.0) / 36525.0;
  double g = 6.697374558 + 2400.051336 * t + 0.000025862 * t * t;
  g = std::fmod(g, 24.0);
  return g < 0 ? g + 24.0 : g;
}

TEST(SiderealTime, AgreesWithIauExpressionThroughTheYear) {
  for (std::int16_t month = 1; month <= 12; ++month) {
    for (double day : {1.0, 15.0, 28.0}) {
      const double d0 = day_number_from_date(month, day, 1994);
      double diff = greenwich_sidereal_time(d0, 0.0) - iau_sidereal_hours(d0);
      if (diff > 12) diff -= 24;
      if (diff < -12) diff += 24;
      EXPECT_LT(std::fabs(diff) * 3600.0, 0.5) << "1994-" << month << "-" << day << " (seconds)";
    }
  }
}

// The offsets of recent days are kept: whatever was asked before, among
// them days that share a place in that store (512 days apart) asked in
// turn, every day's sidereal time is the one its first question gave.
TEST(SiderealTime, TheSameWhateverWasAskedBefore) {
  const double first = day_start(day_number_from_date(1, 1.0, 2026));
  std::vector<double> days;
  for (int k = 0; k < 12; ++k) days.push_back(first + k);
  for (int k = 0; k < 12; ++k) days.push_back(first + 512.0 + k);
  for (int k = 0; k < 12; ++k) days.push_back(first - 3 * 512.0 + k);
  std::vector<double> once;
  for (const double d0 : days) once.push_back(greenwich_sidereal_time(d0, 6.5));
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      // In turn with a day in the same place of the store, backwards.
      const std::size_t k = (round * 7 + days.size() - i) % days.size();
      EXPECT_EQ(greenwich_sidereal_time(days[k], 6.5), once[k]) << "day " << days[k] << ", round " << round;
      EXPECT_EQ(greenwich_sidereal_time(days[(k + 12) % days.size()], 6.5), once[(k + 12) % days.size()]);
    }
  }
  // The days differ: a mix-up would show.
  EXPECT_NE(once[0], once[12]);
  EXPECT_NE(once[0], once[24]);
}

TEST(SiderealTime, LocalIsGreenwichPlusEastLongitude) {
  const double d = day_number_from_date(6, 21.0, 1994) + 0.7;
  const double greenwich = greenwich_sidereal_time(day_start(d), hours_of_day(d));
  double west_75 = greenwich - 5.0;
  normalise_range(west_75, 24.0);
  EXPECT_NEAR(local_sidereal_time(d, radians_from_degrees(-75.0)), west_75, 1e-12);
  EXPECT_NEAR(local_sidereal_time(d, 0.0), greenwich, 1e-12);
}

}  // namespace
}  // namespace tw
