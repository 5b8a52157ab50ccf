#include "chart/chart_time.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

using testing::ScopedTz;

TEST(ChartTime, StartIsFourInTheAfternoonStandardTimeTheDayBefore) {
  struct Case {
    std::int16_t month, day, zone;  // month 0..11
    int year, start_month, start_day;
  };
  const Case cases[] = {
      {5, 21, 5, 1994, 6, 20}, {0, 1, 5, 1993, 12, 31}, {2, 1, 5, 1994, 2, 28},
      {11, 31, 5, 1994, 12, 30}, {3, 3, 4, 1994, 4, 2},  {6, 1, 10, 1994, 6, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart_start(c.month, c.day, c.zone),
              platform::unix_seconds_from_utc(c.year, c.start_month, c.start_day, 16 + c.zone))
        << c.month + 1 << "-" << c.day;
  }
  EXPECT_EQ(column_instant(1000, 1), 1000);
  EXPECT_EQ(column_instant(1000, 11), 1000 + 3600);
}

std::string text(const ColumnText& t) { return t.data(); }

TEST(ChartTime, ColumnClockTexts) {
  EXPECT_EQ(text(format_column_time(16, 0)), "16:00");
  EXPECT_EQ(text(format_column_time(0, 6)), "0:06");
  EXPECT_EQ(text(format_column_time(23, 54)), "23:54");

  ScopedTz tz(nullptr);
  struct Case {
    std::int16_t month, day;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {0, 15, 1, "16:00"},  {0, 15, 81, "0:00"},  {0, 15, 638, "7:42"}, {0, 15, 2, "16:06"},
      {5, 21, 1, "17:00"},  {5, 21, 71, "0:00"},  {5, 21, 638, "8:42"},
      {3, 3, 1, "16:00"},   {3, 3, 81, "0:00"},   {3, 3, 101, "3:00"},  // clocks go forward at 2:00
      {9, 30, 1, "17:00"},  {9, 30, 81, "1:00"},  {9, 30, 91, "1:00"},  // and back at 2:00
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(column_time_text(chart_start(c.month, c.day, 5), c.column, platform::local_time)), c.text)
        << c.month + 1 << "-" << c.day << " column " << c.column;
  }
}

TEST(ChartTime, FillsEveryColumnOfTheWalk) {
  ColumnTimes times;
  times.fill(ColumnText{'x', 0});
  fill_column_times(chart_start(5, 21, 5), platform::eastern_1994_local_time, times);
  EXPECT_EQ(text(times[0]), "17:00");
  EXPECT_EQ(text(times[637]), "8:42");
  EXPECT_EQ(text(times[638]), "");
  EXPECT_EQ(text(times[639]), "");
}

TEST(ChartTime, ClockFollowsTz) {
  ScopedTz tz("GMT0BST,M3.5.0/1,M10.5.0");
  // 16:00 EST on 20 June is 21:00 UT, 22:00 British summer time.
  EXPECT_EQ(text(column_time_text(chart_start(5, 21, 5), 1, platform::local_time)), "22:00");
}

}  // namespace
}  // namespace tw
