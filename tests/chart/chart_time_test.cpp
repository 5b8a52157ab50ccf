// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "settings/calendar.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

using testing::ScopedTz;

TEST(ChartTime, StartIsFourInTheAfternoonStandardTimeTheDayBefore) {
  struct Case {
    int year, month, day, zone;  // month 0..11
    int start_year, start_month, start_day;
  };
  const Case cases[] = {
      {1994, 5, 21, 5, 1994, 6, 20}, {1994, 0, 1, 5, 1993, 12, 31}, {1994, 2, 1, 5, 1994, 2, 28},
      {1994, 11, 31, 5, 1994, 12, 30}, {1994, 3, 3, 4, 1994, 4, 2},  {1994, 6, 1, 10, 1994, 6, 30},
      {2024, 2, 1, 5, 2024, 2, 29}, {2027, 0, 1, 5, 2026, 12, 31}, {1900, 2, 1, 5, 1900, 2, 28},
      {1900, 0, 1, 5, 1899, 12, 31}, {2100, 11, 31, 5, 2100, 12, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart_start(c.year, c.month, c.day, c.zone),
              platform::unix_seconds_from_utc(c.start_year, c.start_month, c.start_day, 16 + c.zone))
        << c.year << "-" << c.month + 1 << "-" << c.day;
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
    EXPECT_EQ(text(column_time_text(chart_start(1994, c.month, c.day, 5), c.column, 5, platform::local_time)), c.text)
        << c.month + 1 << "-" << c.day << " column " << c.column;
  }
}

TEST(ChartTime, FillsEveryColumnOfTheWalk) {
  ColumnTimes times;
  times.fill(ColumnText{'x', 0});
  fill_column_times(chart_start(1994, 5, 21, 5), 5, platform::eastern_local_time, times);
  EXPECT_EQ(text(times[0]), "17:00");
  EXPECT_EQ(text(times[637]), "8:42");
  EXPECT_EQ(text(times[638]), "");
  EXPECT_EQ(text(times[639]), "");
}

// The columns read the place's standard time; TZ gives only the
// daylight-saving flag, as it does for the day's sun and moon times.
TEST(ChartTime, ClockFollowsTz) {
  struct Case {
    const char* tz;  // nullptr: the built-in rule
    int month, day;  // 0..11
    int zone;
    const char* first_column;
  };
  const Case cases[] = {
      // 16:00 EST on 20 June is 21:00 UT, 22:00 British summer time: the
      // chart reads 17:00, Eastern standard time with daylight saving.
      {"GMT0BST,M3.5.0/1,M10.5.0", 5, 21, 5, "17:00"},
      {"UTC", 0, 15, 5, "16:00"},  {"UTC", 5, 21, 5, "16:00"},  // UTC keeps no daylight-saving time
      {"Asia/Kolkata", 0, 15, 5, "16:00"},
      {nullptr, 0, 15, 8, "16:00"}, {nullptr, 5, 21, 8, "17:00"},  // a place 8 hours west, the United States rules
  };
  for (const Case& c : cases) {
    ScopedTz tz(c.tz);
    EXPECT_EQ(text(column_time_text(chart_start(1994, c.month, c.day, c.zone), 1, c.zone, platform::local_time)),
              c.first_column)
        << (c.tz ? c.tz : "TZ unset") << " " << c.month + 1 << "-" << c.day << " zone " << c.zone;
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The clock stepped from one conversion an hour reads exactly like
// converting every column: every chart date of two years, with the
// program's own rule (TZ unset) and with rules that change on other days,
// at other hours, or not at all.
TEST(ChartTime, SteppedColumnClocksReadLikeEveryColumnConverted) {
  for (const char* tz : {static_cast<const char*>(nullptr), "America/New_York", "Europe/London",
                         "Australia/Lord_Howe", "America/St_Johns", "Asia/Kolkata", "UTC"}) {
    testing::ScopedTz zone(tz);
    for (const int year : {1994, 2026}) {
      for (int month = 0; month < 12; ++month) {
        for (int day = 1; day <= days_in_month(year, month); ++day) {
          const std::int64_t start = chart_start(year, month, day, 5);
          ColumnClocks clocks;
          column_clocks(start, 5, platform::local_time, clocks);
          ColumnTimes times;
          fill_column_times(start, 5, platform::local_time, times);
          for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
            const std::int64_t instant = column_instant(start, column);
            const platform::LocalTime t = place_time(instant, 5, platform::local_time);
            // The place's standard time, an hour ahead in daylight-saving time.
            const std::int64_t local = instant - (t.daylight_saving ? 4 : 5) * 3600;
            ASSERT_EQ(t.hour, local / 3600 % 24);
            ASSERT_EQ(t.minute, local / 60 % 60);
            ASSERT_EQ(t.daylight_saving, platform::local_time(instant).daylight_saving);
            const ColumnClock& c = clocks[static_cast<std::size_t>(column - 1)];
            ASSERT_TRUE(c.hour == t.hour && c.minute == t.minute && c.daylight_saving == t.daylight_saving)
                << (tz ? tz : "TZ unset") << " " << year << "-" << month + 1 << "-" << day << " column " << column;
            char expected[8];
            std::snprintf(expected, sizeof expected, "%d:%2.2d", t.hour, t.minute);
            ASSERT_STREQ(times[static_cast<std::size_t>(column - 1)].data(), expected);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw
