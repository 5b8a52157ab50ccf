// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_texts.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ChartTexts, TitleUsesTheDisplayedName) {
  EXPECT_EQ(chart_title(".   Cape May Point   ", 1994), "Chart of Cape May Point Predictions { 1994 }");
  EXPECT_EQ(chart_title("Trenton", 2026), "Chart of Trenton Predictions { 2026 }");
  EXPECT_EQ(chart_title(".   Barnegat Pier", 2026, true), "Chart of Barnegat Pier Predictions { 2026, NOAA tides }");
}

TEST(ChartTexts, DayLabelsNameTheDateAndTheNextDay) {
  struct Case {
    int year, month, day;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {1994, 0, 1, "am Sat Jan 01 pm", "am Sun Jan 02 pm"},
      {1994, 5, 21, "am Tue Jun 21 pm", "am Wed Jun 22 pm"},
      {1994, 1, 28, "am Mon Feb 28 pm", "am Tue Mar 01 pm"},
      {1994, 11, 31, "am Sat Dec 31 pm", "am Sun Jan 01 pm"},  // into the next year
      {2024, 1, 28, "am Wed Feb 28 pm", "am Thu Feb 29 pm"},   // a leap year
      {2026, 11, 31, "am Thu Dec 31 pm", "am Fri Jan 01 pm"},
      {1900, 1, 28, "am Wed Feb 28 pm", "am Thu Mar 01 pm"},   // 1900 is no leap year
      {2100, 0, 1, "am Fri Jan 01 pm", "am Sat Jan 02 pm"},
  };
  for (const Case& c : cases) {
    const DayLabels labels = day_labels(c.year, c.month, c.day);
    EXPECT_EQ(labels[0], "");
    EXPECT_EQ(labels[1], c.first);
    EXPECT_EQ(labels[2], c.second);
    EXPECT_EQ(labels[3], "");
  }
}

TEST(ChartTexts, EventTimesRoundToTheMinute) {
  struct Case {
    double hours;
    const char* text;
  };
  const Case cases[] = {
      {24.0 - 0.4 / 60, " 0:00"},  // less than half a minute before midnight
      {7.0 - 0.4 / 60, " 7:00"},
      {7.0 - 0.6 / 60, " 6:59"},
      {18.5, "18:30"},
      {6.7, " 6:42"},
      {18.0 + 5.2 / 60, "18:05"},
      {0.0, " 0:00"},
      {23.0 + 59.4 / 60, "23:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_event_time(c.hours), c.text) << c.hours;
}

ChartDayEvents moon_days(std::array<float, 4> illumination, std::array<float, 4> nearness) {
  ChartDayEvents days{};
  for (std::size_t k = 0; k < 4; ++k) {
    days[k].illumination_percent = illumination[k];
    days[k].moon_nearness = nearness[k];
  }
  return days;
}

TEST(ChartTexts, MoonTextMarksPeaksAndTroughs) {
  EXPECT_EQ(moon_text(moon_days({90, 99.7f, 96, 88}, {0.4f, 0.5f, 0.6f, 0.7f})),
            "Moon is FULL and 99% illuminated   \263   Moon is 96% illuminated");
  EXPECT_EQ(moon_text(moon_days({9, 2.5f, 4, 12}, {0.5f, 0.9f, 0.8f, 0.85f})),
            "Moon is NEW and nearest and  2% illuminated   \263   Moon is farthest and  4% illuminated");
  EXPECT_EQ(moon_text(moon_days({50, 50, 50, 50}, {0.1f, 0.1f, 0.1f, 0.1f})),
            "Moon is 50% illuminated   \263   Moon is 50% illuminated");
}

// Near the chart's edges a band is too short for its times; "Rise" and "Set" are always drawn.
TEST(ChartTexts, MoonBandTimesNearTheEdges) {
  ChartDayEvents days{};
  days[0].moonrise = 14.5;
  days[1].moonset = 2.25;
  days[2].moonrise = 15.0;
  days[3].moonset = 3.5;
  struct Case {
    int start, start_day, end, end_day;
    const char* rise;  // nullptr: not shown
    const char* set;
  };
  const Case cases[] = {
      {1, 0, 80, 0, nullptr, "24:00"},  // ends at 80: no rise time (day 0's set not found: 24.0)
      {1, 0, 81, 1, "14:30", " 2:15"},
      {559, 2, 638, 3, "15:00", " 3:30"},
      {560, 2, 638, 3, "15:00", nullptr},  // starts at 560: no set time
      {600, 0, 70, 0, nullptr, nullptr},
  };
  days[0].moonset = 24.0;
  for (const Case& c : cases) {
    const BandTimes t = moon_band_times(c.start, c.start_day, c.end, c.end_day, days);
    EXPECT_EQ(t.rise.has_value(), c.rise != nullptr) << c.start << "-" << c.end;
    EXPECT_EQ(t.set.has_value(), c.set != nullptr) << c.start << "-" << c.end;
    if (t.rise && c.rise) {
      EXPECT_EQ(*t.rise, c.rise);
    }
    if (t.set && c.set) {
      EXPECT_EQ(*t.set, c.set);
    }
  }
}

}  // namespace
}  // namespace tw
