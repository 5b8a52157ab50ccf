// SPDX-License-Identifier: GPL-2.0-or-later
// The column walk on constructed days: each factor's bonus, the intervals,
// the midnight rules, the tide and the hour marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart/build_chart.h"
#include "tests/chart/recording_canvas.h"
#include "tests/scoped_tz.h"
#include "tide/harmonic_stations.h"

namespace tw {
namespace {

using testing::ScopedTz;
using testing::WalkRun;

// In a January chart column 81 is midnight of the chosen date (day 1), and
// an hour is 10 columns: hour h of day 1 is column 81 + 10h, of day 2 321 + 10h.
constexpr int day1(double hour) { return 81 + static_cast<int>(hour * 10 + 0.5); }
constexpr int day2(double hour) { return 321 + static_cast<int>(hour * 10 + 0.5); }

void expect_window(const WalkRun& w, int first, int last, float amount, const char* what) {
  EXPECT_EQ(w.raw(first - 1), 0.0f) << what << " before " << first;
  for (int i = first; i <= last; ++i) EXPECT_FLOAT_EQ(w.raw(i), amount) << what << " at " << i;
  EXPECT_EQ(w.raw(last + 1), 0.0f) << what << " after " << last;
}

class ChartWalk : public ::testing::Test {
 protected:
  ScopedTz tz_{nullptr};  // TZ unset: the United States Eastern rules
  WalkRun w;
};

TEST_F(ChartWalk, MoonriseMoonsetAndUpperTransit) {
  w.days[1].moonrise = 2.0;
  w.days[1].moonset = 10.0;
  w.days[1].moon_nearness = 0.6f;
  ASSERT_TRUE(w.run());
  // Up from 2:00 to 10:00 inclusive; the interval ends at 10:06.
  const int rise = day1(2.0), end = day1(10.1);
  ASSERT_EQ(w.canvas.moon_intervals.size(), 1u);
  EXPECT_EQ(w.canvas.moon_intervals[0].start, rise);
  EXPECT_EQ(w.canvas.moon_intervals[0].end, end);
  EXPECT_EQ(*w.canvas.moon_intervals[0].times.rise, " 2:00");
  EXPECT_EQ(*w.canvas.moon_intervals[0].times.set, "10:00");
  EXPECT_EQ(w.canvas.moon_ticks.front(), rise);
  EXPECT_EQ(w.canvas.moon_ticks.back(), end - 1);
  expect_window(w, rise - 8, rise + 7, (0.3f + 0.25f) * 6.0f, "moonrise");
  expect_window(w, end - 8, end + 7, (0.3f + 0.5f) * 5.0f, "moonset");
  const int transit = (rise + end) / 2;
  expect_window(w, transit - 8, transit + 7, (1.0f - 0.3f) * 6.0f, "upper transit");
}

TEST_F(ChartWalk, LowerTransitBetweenTheLastSetAndTheNextRise) {
  w.days[1].moonrise = 2.0;
  w.days[1].moonset = 10.0;
  w.days[2].moonrise = 3.0;
  w.days[2].moonset = 5.0;
  w.days[2].moon_nearness = 0.2f;
  ASSERT_TRUE(w.run());
  const int previous_set = day1(10.1), rise = day2(3.0);
  const int lower = (rise + previous_set) / 2;
  expect_window(w, lower - 8, lower + 7, (1.0f - 0.1f) * 5.0f, "lower transit");
  // The moonset bonus of the second interval weighs that day's nearness.
  ASSERT_EQ(w.canvas.moon_intervals.size(), 2u);
  EXPECT_EQ(w.canvas.moon_intervals[1].end, day2(5.1));
}

TEST_F(ChartWalk, MoonUpAtTheStartAndOpenAtTheEnd) {
  w.days[0].moonrise = 0.0;  // rise not found: up since midnight ...
  w.days[0].moonset = 18.0;  // ... until 18:00 of the day before the chosen date
  w.days[3].moonrise = 5.0;  // sets before it rises: up after 5:00 on the last day
  w.days[3].moonset = 0.0;
  w.days[0].moon_nearness = w.days[3].moon_nearness = 1.0f;
  ASSERT_TRUE(w.run());
  ASSERT_EQ(w.canvas.moon_intervals.size(), 2u);
  const auto& first = w.canvas.moon_intervals[0];
  EXPECT_EQ(first.start, 1);
  EXPECT_EQ(first.end, 22);  // 18:00 is column 21
  EXPECT_FALSE(first.times.rise) << "an interval ending by column 80 shows no rise time";
  // The moon up at column 1 counts as a rise there; moon windows never touch column 0.
  EXPECT_EQ(w.raw(0), 0.0f);
  EXPECT_FLOAT_EQ(w.raw(1), (0.5f + 0.25f) * 6.0f);
  // The last interval is closed at column 638 as if the moon set there.
  const auto& last = w.canvas.moon_intervals[1];
  EXPECT_EQ(last.start, 561 + 51);  // 5:06, the first column after the rise
  EXPECT_EQ(last.end, 638);
  EXPECT_FALSE(last.times.set) << "an interval starting at 560 or later shows no set time";
  EXPECT_FLOAT_EQ(w.raw(639), (0.5f + 0.5f) * 5.0f);
  EXPECT_EQ(std::count(w.canvas.moon_ticks.begin(), w.canvas.moon_ticks.end(), 638), 0);
}

TEST_F(ChartWalk, SunriseAndSunset) {
  // Ten hours of daylight a day keep the baselines at 0.
  w.days[0].sunrise = 8.0;  // up when the chart begins ...
  w.days[0].sunset = 18.0;
  w.days[1].sunrise = 7.0;
  w.days[1].sunset = 17.0;
  w.days[3].sunrise = 6.0;  // ... and when it ends
  w.days[3].sunset = 16.0;
  ASSERT_TRUE(w.run());
  // A sun up at column 1 has no sunrise bonus and, ending by column 80, no labels.
  expect_window(w, 22 - 5, 22 + 5, 2.0f, "first sunset");
  ASSERT_EQ(w.canvas.sun_intervals.size(), 1u);
  const auto& day = w.canvas.sun_intervals[0];
  EXPECT_EQ(day.start, day1(7.0));
  EXPECT_EQ(day.end, day1(17.1));
  EXPECT_EQ(day.rise, " 7:00");
  EXPECT_EQ(day.set, "17:00");
  expect_window(w, day.start - 5, day.start + 5, 5.0f, "sunrise");
  expect_window(w, day.end - 5, day.end + 5, 2.0f, "sunset");
  // Still up after the last column: the sunrise bonus alone.
  const int last_rise = 561 + 60;
  expect_window(w, last_rise - 5, last_rise + 5, 5.0f, "last sunrise");
  EXPECT_EQ(w.canvas.sun_ticks.back(), 638);
}

TEST_F(ChartWalk, MidnightColumnKeepsThePreviousDaysBaseline) {
  w.days[0].illumination_percent = 0.0f;    // 1.0
  w.days[1].illumination_percent = 25.0f;   // 0.5
  w.days[2].illumination_percent = 100.0f;  // 1.0
  ASSERT_TRUE(w.run());
  EXPECT_FLOAT_EQ(w.raw(1), 1.0f);
  EXPECT_FLOAT_EQ(w.raw(81), 1.0f);
  EXPECT_FLOAT_EQ(w.raw(82), 0.5f);
  EXPECT_FLOAT_EQ(w.raw(321), 0.5f);
  EXPECT_FLOAT_EQ(w.raw(322), 1.0f);
  EXPECT_FLOAT_EQ(w.raw(562), 0.0f);
  EXPECT_EQ(w.raw(0), 0.0f);
  EXPECT_EQ(w.raw(639), 0.0f);
}

TEST_F(ChartWalk, FastTideGivesBonusesFromColumn21) {
  w.settings.harmonic_station = &harmonic_stations[1];  // the greatest range
  w.settings.tide_height_percent = 160;
  ASSERT_TRUE(w.run(TIDE_VIEW));
  const std::vector<int>& offsets = w.canvas.tide_offsets;
  ASSERT_EQ(offsets.size(), 638u);  // every column's point is drawn
  int fills = 0, slow = 0;
  for (int i = 2; i <= 638; ++i) {
    const int change = offsets[static_cast<std::size_t>(i - 1)] - offsets[static_cast<std::size_t>(i - 2)];
    float bonus = 0.0f;
    if (i >= 21 && change >= 2) bonus = 3.0f;        // falling fast (offsets grow downwards)
    else if (i >= 21 && change <= -2) bonus = 5.0f;  // rising fast
    if (i >= 21 && (change == 1 || change == -1)) ++slow;
    EXPECT_FLOAT_EQ(w.raw(i), bonus) << i << " change " << change;
    const bool filled = std::count(w.canvas.tide_fills.begin(), w.canvas.tide_fills.end(), i) == 1;
    EXPECT_EQ(filled, bonus != 0.0f) << i;
    fills += filled;
  }
  EXPECT_GT(fills, 100);
  EXPECT_GT(slow, 0) << "the case of a change of 1 is exercised";
  ASSERT_FALSE(w.canvas.high_low_ticks.empty());
  EXPECT_GE(w.canvas.high_low_ticks.front(), 20);
  EXPECT_GE(w.canvas.high_low_ticks.size(), 4u);  // two highs and two lows a day

  WalkRun species;  // the same station in a species view has no tide and no tide bonus
  species.settings.harmonic_station = &harmonic_stations[1];
  species.settings.tide_height_percent = 160;
  ASSERT_TRUE(species.run(2));
  EXPECT_TRUE(species.canvas.tide_offsets.empty());
  EXPECT_EQ(species.state.activity_raw, ActivityCurve{});
}

TEST_F(ChartWalk, DayLabelsAtMidnightInStandardAndDaylightSavingTime) {
  struct Case {
    int month, day;
    int first_midnight;
    const char* label;
  };
  for (const Case c : {Case{0, 15, 81, "am Sat Jan 15 pm"}, Case{5, 21, 71, "am Tue Jun 21 pm"}}) {
    WalkRun run;
    run.settings.month = static_cast<std::int16_t>(c.month);
    run.settings.day = static_cast<std::int16_t>(c.day);
    ASSERT_TRUE(run.run());
    std::vector<testing::HourMark> midnights;
    for (const auto& mark : run.canvas.hour_marks) {
      if (mark.hour == 0) midnights.push_back(mark);
    }
    ASSERT_EQ(midnights.size(), 3u) << c.month;
    EXPECT_EQ(midnights[0].column, c.first_midnight);
    EXPECT_EQ(midnights[0].label, c.label);
    EXPECT_EQ(midnights[1].column, c.first_midnight + 240);
    EXPECT_EQ(midnights[1].label, run.state.day_labels[2]);
    EXPECT_EQ(midnights[2].column, c.first_midnight + 480);
    EXPECT_EQ(midnights[2].label, "");
    EXPECT_EQ(run.canvas.hour_marks.size(), 32u);  // every even hour of 64
  }
}

// The fall back to standard time on 30 October repeats the hour from 1:00;
// a moonrise within it is passed once, in the clock its day is given in.
TEST_F(ChartWalk, RepeatedHourAtTheEndOfDaylightSavingTime) {
  w.settings.month = 9;
  w.settings.day = 30;
  w.days[1].moonrise = 1.72;  // standard time, as all of 30 October's events
  w.days[1].moonset = 14.5;
  ASSERT_TRUE(w.run());
  ASSERT_EQ(w.canvas.moon_intervals.size(), 1u);
  const auto& moon = w.canvas.moon_intervals[0];
  EXPECT_EQ(w.state.column_times[static_cast<std::size_t>(moon.start - 1)].data(), std::string("1:48"));
  EXPECT_EQ(moon.start, 71 + 20 + 8) << "the second 1:48 of the night";
}

TEST_F(ChartWalk, SpeciesLevelsAreReadTwoDaysAfterTheLastColumn) {
  struct Case {
    int month, day;
    int d;
  };
  for (const Case c : {Case{0, 1, 4}, Case{11, 30, 2}, Case{11, 29, 366}, Case{5, 21, 175}}) {
    WalkRun run;
    run.settings.month = static_cast<std::int16_t>(c.month);
    run.settings.day = static_cast<std::int16_t>(c.day);
    ASSERT_TRUE(run.run(0));
    const auto expected = species_legend(0, c.d);
    ASSERT_EQ(run.canvas.legend.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      EXPECT_EQ(run.canvas.legend[r].species, expected[r].species) << c.month + 1 << "-" << c.day << " " << r;
      EXPECT_EQ(run.canvas.legend[r].level, expected[r].level);
    }
  }
}

TEST_F(ChartWalk, StatusLinesInOrderAndTheWorkingMarkEndsHidden) {
  ASSERT_TRUE(w.run(0));
  const std::vector<std::string> expected = {"Performing Astronomy Calculations ...", "Calculating Predictions ...",
                                             "Computing and Smoothing Fishing Prediction Curve ...", " "};
  EXPECT_EQ(w.canvas.statuses, expected);
  EXPECT_EQ(w.canvas.working_marks, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_FALSE(w.state.working_shown);
  EXPECT_EQ(w.canvas.curves_drawn, 1);
  EXPECT_EQ(w.canvas.title, "Chart of Test Place Predictions { 1994 }");
  EXPECT_EQ(w.host.delayed_ms, 500);
}

TEST_F(ChartWalk, ABreakStopsTheWalkAtOnce) {
  testing::RecordingCanvas canvas;
  testing::CountingHost host(100);  // the break arrives during the walk
  w.state.chart_view = 0;
  ChartContext chart{w.state, canvas, host, w.settings, w.days, w.search, platform::local_time};
  EXPECT_FALSE(build_chart(chart));
  EXPECT_TRUE(w.state.stopped);
  EXPECT_EQ(host.polls, 100);
  EXPECT_EQ(canvas.curves_drawn, 0);
  EXPECT_LT(canvas.hour_marks.size(), 32u);
}

}  // namespace
}  // namespace tw
