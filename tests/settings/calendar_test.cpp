// SPDX-License-Identifier: GPL-2.0-or-later
// The calendar of the prediction years and the start-up date.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "settings/calendar.h"
#include "settings/prediction_date.h"

namespace tw {
namespace {

// Weekdays of the first of each month and February's length; from an
// independent calendar (Python's datetime).
TEST(Calendar, WeekdaysAndLeapYears) {
  struct Case {
    int year;
    std::array<int, 12> first_weekdays;
    int february;
  };
  const Case cases[] = {
      {1900, {1, 4, 4, 0, 2, 5, 0, 3, 6, 1, 4, 6}, 28},  // divisible by 100: common
      {1994, {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4}, 28},
      {2000, {6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5}, 29},  // divisible by 400: leap
      {2024, {1, 4, 5, 1, 3, 6, 1, 4, 0, 2, 5, 0}, 29},
      {2026, {4, 0, 0, 3, 5, 1, 3, 6, 2, 4, 0, 2}, 28},
      {2100, {5, 1, 1, 4, 6, 2, 4, 0, 3, 5, 1, 3}, 28},
  };
  for (const Case& c : cases) {
    for (int month = 0; month < 12; ++month)
      EXPECT_EQ(first_weekday_of_month(c.year, month), c.first_weekdays[static_cast<std::size_t>(month)])
          << c.year << " month " << month;
    EXPECT_EQ(days_in_month(c.year, 1), c.february) << c.year;
    EXPECT_EQ(days_in_year(c.year), 337 + c.february) << c.year;
    EXPECT_EQ(day_of_year(c.year, 11, 31), days_in_year(c.year)) << c.year;
    EXPECT_EQ(day_of_year(c.year, 2, 1), 31 + c.february + 1) << c.year;
  }
  EXPECT_EQ(days_since_1970(1970, 0, 1), 0);
  EXPECT_EQ(days_since_1970(1900, 0, 1), -25567);
  EXPECT_EQ(days_since_1970(2100, 11, 31), 47846);
}

TEST(Calendar, ArrowMovesCrossMonthEndsAndStopAtTheEndsOfTheYear) {
  namespace m = calendar_move;
  struct Case {
    int year;
    MonthDay from;
    int direction;
    MonthDay to;
  };
  const Case cases[] = {
      {1994, {0, 28}, m::DOWN, {1, 4}},    {1994, {1, 3}, m::UP, {0, 27}},     {1994, {0, 15}, m::DOWN, {0, 22}},
      {1994, {0, 24}, m::DOWN, {0, 31}},   {1994, {0, 25}, m::DOWN, {1, 1}},   {1994, {1, 22}, m::DOWN, {2, 1}},
      {1994, {0, 31}, m::RIGHT, {1, 1}},   {1994, {1, 28}, m::RIGHT, {2, 1}},  {1994, {2, 1}, m::LEFT, {1, 28}},
      {1994, {0, 8}, m::UP, {0, 1}},       {1994, {0, 3}, m::UP, {0, 1}},      {1994, {11, 31}, m::RIGHT, {11, 31}},
      {1994, {0, 1}, m::LEFT, {0, 1}},     {1994, {11, 24}, m::DOWN, {11, 31}}, {1994, {11, 26}, m::DOWN, {11, 31}},
      {1994, {6, 4}, m::NONE, {6, 4}},
      // February of a leap year has 29 days.
      {2024, {1, 28}, m::RIGHT, {1, 29}},  {2024, {2, 1}, m::LEFT, {1, 29}},   {2024, {1, 22}, m::DOWN, {1, 29}},
      {2024, {1, 23}, m::DOWN, {2, 1}},    {2024, {2, 5}, m::UP, {1, 27}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_calendar_day(c.year, c.from, c.direction), c.to)
        << c.year << " " << c.from.month << "/" << c.from.day << " " << c.direction;
}

TEST(PredictionDate, FromTheClockInThePredictionYear) {
  struct Case {
    int prediction_year;
    platform::CalendarDate today;
    int month, day, first_weekday;
  };
  const Case cases[] = {
      {1994, {1996, 2, 29}, 1, 28, 2},  // 1994 has no 29 February
      {1994, {2024, 6, 21}, 5, 21, 3},  // the clock's year does not matter
      {1994, {1994, 12, 31}, 11, 31, 4},
      {1994, {1994, 1, 1}, 0, 1, 6},
      {2024, {2024, 2, 29}, 1, 29, 4},  // kept in a leap prediction year
      {2024, {2026, 2, 28}, 1, 28, 4},
      {2026, {2024, 2, 29}, 1, 28, 0},
      {2100, {2000, 2, 29}, 1, 28, 1},
  };
  for (const Case& c : cases) {
    CurrentSettings s;
    s.prediction_year = static_cast<std::int16_t>(c.prediction_year);
    set_date_from_clock(s, c.today);
    EXPECT_EQ(s.month, c.month) << c.prediction_year;
    EXPECT_EQ(s.day, c.day) << c.prediction_year;
    EXPECT_EQ(s.first_weekday, c.first_weekday) << c.prediction_year;
  }
}

// A dated print file follows the date, so that no date's print replaces
// another's; every other port stays as chosen.
TEST(PredictionDate, DatedPrintFileFollowsTheDate) {
  struct Case {
    const char* port;
    int month, day;  // month 0 = January
    const char* after;
    bool changed;
  };
  const Case cases[] = {
      {"F0415.DAT", 5, 21, "F0621.DAT", true}, {"F0621.DAT", 5, 21, "F0621.DAT", false},
      {"F1231.DAT", 0, 1, "F0101.DAT", true},  {"LPT1", 5, 21, "LPT1", false},
      {"COM4", 5, 21, "COM4", false},          {"F06.DAT", 5, 21, "F06.DAT", false},
  };
  for (const Case& c : cases) {
    CurrentSettings s;
    s.output_port.fill('\0');
    std::copy_n(c.port, std::strlen(c.port), s.output_port.begin());
    s.month = static_cast<std::int16_t>(c.month);
    s.day = static_cast<std::int16_t>(c.day);
    EXPECT_EQ(follow_date_with_print_file(s), c.changed) << c.port;
    EXPECT_STREQ(s.output_port.data(), c.after) << c.port;
  }
  CurrentSettings started;
  const char* old_port = "F0101.DAT";
  std::copy_n(old_port, 9, started.output_port.begin());
  set_date_from_clock(started, {2024, 2, 29});
  EXPECT_STREQ(started.output_port.data(), "F0228.DAT") << "the start-up date of 1994, and its file";
  EXPECT_EQ(dated_print_file_name(4, 15), "F0415.DAT");
}

TEST(PredictionDate, YearsAsTheUserWritesThem) {
  struct Case {
    const char* text;
    std::optional<int> year;
  };
  const Case cases[] = {
      {"1994", 1994}, {"1900", 1900}, {"2100", 2100}, {"now", 2026},   {"1899", std::nullopt},
      {"2101", std::nullopt}, {"94", std::nullopt}, {"2026 ", std::nullopt}, {"-199", std::nullopt},
      {"", std::nullopt}, {"NOW", std::nullopt}, {"20x6", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_prediction_year(c.text, 2026), c.year) << c.text;
  EXPECT_EQ(parse_prediction_year("now", 2150), std::nullopt) << "a clock beyond the range";
}

}  // namespace
}  // namespace tw
