// SPDX-License-Identifier: GPL-2.0-or-later
// The day's report against the chart it is read from, across changes of the
// clock and the new year.
#include "report/day_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "chart/chart_picture.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "report/best_periods.h"
#include "report/report_formats.h"
#include "tests/scoped_tz.h"
#include "tide/tide_extremes.h"

namespace tw {
namespace {

CurrentSettings place_named(const char* name, int year, int month, int day) {
  CurrentSettings settings;
  EXPECT_TRUE(select_place_named(settings, name)) << name;
  settings.prediction_year = static_cast<std::int16_t>(year);
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(day);
  return settings;
}

bool is_station(const CurrentSettings& s) { return classify_selection(selection_of(s)) == PlaceKind::tide_station; }

struct Case {
  const char* place;
  int year, month, day;
  const char* tz;  // nullptr: the built-in rule
};

// A station and a town; days of standard and daylight-saving time, the
// changes of the clock, the new year; the built-in rule and TZ settings,
// one of them a zone whose offset is not a whole number of hours.
const Case CASES[] = {
    {"Barnegat Inlet", 2026, 6, 4, nullptr},
    {"Trenton", 2026, 6, 4, nullptr},
    {"Sandy Hook", 1994, 3, 3, nullptr},          // the clocks go forward (1994 rules)
    {"Sandy Hook", 1994, 9, 30, nullptr},         // and back
    {"Barnegat Inlet", 2026, 2, 8, "EST5EDT,M3.2.0,M11.1.0"},
    {"Trenton", 2026, 10, 1, "EST5EDT,M3.2.0,M11.1.0"},
    {"Cape May Harbor", 2026, 11, 31, "America/New_York"},
    {"Absecon", 2027, 0, 1, "America/St_Johns"},
    {"Sandy Hook", 2026, 6, 4, "UTC"},
    {"Trenton", 2026, 0, 15, "Asia/Kolkata"},
};

TEST(DayReport, BestPeaksAreLocalMaximaOfTheChartsCurve) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.year) + "-" + std::to_string(c.month + 1) + "-" +
                 std::to_string(c.day) + " TZ " + (c.tz ? c.tz : "unset"));
    testing::ScopedTz tz(c.tz);
    const CurrentSettings settings = place_named(c.place, c.year, c.month, c.day);
    const bool station = is_station(settings);
    const DayReport report = compute_day_report(settings, station, platform::local_time);

    // The chart of the same place and date, drawn as the program draws it.
    const auto work = std::make_unique<ChartWork>();
    compute_chart(settings, station ? TIDE_VIEW : 0, 480, *work, platform::local_time);
    const ActivityCurve& curve = work->state.activity_curve;
    const double scale = work->state.layout.curve_scale;
    ASSERT_FALSE(report.best_periods.empty());
    for (const ReportPeriod& p : report.best_periods) {
      const auto at = [&](int i) { return curve[static_cast<std::size_t>(i)]; };
      const int k = p.peak_column;
      ASSERT_GT(k, 1);
      ASSERT_LT(k, LAST_CHART_COLUMN);
      EXPECT_GE(at(k), at(k - 1)) << "column " << k;
      EXPECT_GE(at(k), at(k + 1)) << "column " << k;
      EXPECT_EQ(p.rating, std::clamp(static_cast<int>(std::lround(at(k) * 100.0 / scale)), 0, 100));
      EXPECT_EQ(p.peak.unix_seconds, column_instant(work->state.chart_start, k));
      // The peak is the highest of its period, and the period lies in the day's clock.
      for (std::int64_t s = p.start.unix_seconds; s <= p.end.unix_seconds; s += COLUMN_SECONDS) {
        const int i = static_cast<int>((s - work->state.chart_start) / COLUMN_SECONDS) + 1;
        EXPECT_LE(at(i), at(k));
      }
      EXPECT_GE(p.peak.unix_seconds, report.midnight.unix_seconds);
      EXPECT_LT(p.peak.unix_seconds, report.next_midnight.unix_seconds);
      // The chart's clock text of the peak's column reads the report's time,
      // whatever zone the local-time rule names.
      const ColumnText& text = work->state.column_times[static_cast<std::size_t>(k - 1)];
      std::string shown = clock_text(p.peak);
      if (shown[0] == '0') shown.erase(0, 1);
      EXPECT_EQ(std::string(text.data()), shown);
    }
    EXPECT_GE(report.rating, 0);
    EXPECT_LE(report.rating, 100);
    EXPECT_FALSE(report.reasons.empty());
  }
}

TEST(DayReport, DaysAcrossAChangeOfTheClock) {
  testing::ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
  struct Change {
    int month, day;
    int hours;
    int offset_after;  // minutes
    const char* first_minute;
  };
  const Change changes[] = {{2, 8, 23, -240, "03:00"}, {10, 1, 25, -300, "01:00"}};
  for (const Change& change : changes) {
    const CurrentSettings settings = place_named("Sandy Hook", 2026, change.month, change.day);
    const std::vector<DayReport> days = compute_report(settings, true, 3, platform::local_time);
    ASSERT_EQ(days.size(), 3u);
    const DayReport& d = days[0];
    EXPECT_EQ((d.next_midnight.unix_seconds - d.midnight.unix_seconds) / 3600, change.hours);
    ASSERT_TRUE(d.clock_change.has_value());
    EXPECT_EQ(d.clock_change->utc_offset_minutes, change.offset_after);
    EXPECT_EQ(clock_text(*d.clock_change), change.first_minute);
    EXPECT_EQ(d.next_midnight.utc_offset_minutes, change.offset_after);
    // Each day's clock reads local midnight at its start, and the next day begins where it ends.
    for (std::size_t k = 0; k < days.size(); ++k) {
      EXPECT_EQ(clock_text(days[k].midnight), "00:00");
      if (k > 0) {
        EXPECT_EQ(days[k].midnight, days[k - 1].next_midnight);
        EXPECT_FALSE(days[k].clock_change.has_value());
      }
    }
    // Sunrise after the change reads the new clock: within minutes of the next day's.
    ASSERT_TRUE(d.sunrises.size() == 1 && days[1].sunrises.size() == 1);
    const auto minutes_of_day = [](ReportTime t) { return (local_seconds(t) % 86400 + 86400) % 86400 / 60; };
    EXPECT_NEAR(minutes_of_day(d.sunrises[0]), minutes_of_day(days[1].sunrises[0]), 3);
    // Tide and moon times follow each other through the day.
    for (std::size_t k = 1; k < d.tides.size(); ++k) {
      EXPECT_NE(d.tides[k].high, d.tides[k - 1].high);
      EXPECT_GT(d.tides[k].time.unix_seconds, d.tides[k - 1].time.unix_seconds);
    }
  }
}

TEST(DayReport, TidesRunOnAcrossDaysAndTheNewYear) {
  for (const auto& [year, month, day] : {std::tuple{2026, 11, 30}, std::tuple{1994, 6, 1}}) {
    SCOPED_TRACE(year);
    const CurrentSettings settings = place_named("Sandy Hook", year, month, day);
    const std::vector<DayReport> days = compute_report(settings, true, 3, platform::local_time);
    std::vector<ReportTide> all;
    for (const DayReport& d : days) {
      ASSERT_GE(d.tides.size(), 3u);
      for (const ReportTide& t : d.tides) {
        EXPECT_GE(t.time.unix_seconds, d.midnight.unix_seconds);
        EXPECT_LT(t.time.unix_seconds, d.next_midnight.unix_seconds);
        EXPECT_EQ(t.time.unix_seconds % 60, 0);
        all.push_back(t);
      }
    }
    for (std::size_t k = 1; k < all.size(); ++k) {
      EXPECT_NE(all[k].high, all[k - 1].high) << k;
      const double hours = (all[k].time.unix_seconds - all[k - 1].time.unix_seconds) / 3600.0;
      EXPECT_GT(hours, 3.0) << k;
      EXPECT_LT(hours, 9.0) << k;
      EXPECT_GT(all[k].high ? all[k].height_feet - all[k - 1].height_feet : all[k - 1].height_feet - all[k].height_feet,
                1.0);
    }
  }
}

// At New Year each day used to take its own year's table, so that an
// extreme near midnight fell on neither day or on both (Barnegat Pier lost
// the low water at 00:00 on 1 January 2027; Wilmington had a high water at
// 23:59 and again at 00:00 on 1 January 2010).  With either tide every
// extreme of the two days is there once: highs and lows alternate.
TEST(DayReport, NewYearLosesAndDoublesNoExtreme) {
  struct NewYear {
    const char* place;
    int year;
  };
  for (const NewYear& c : {NewYear{"Barnegat Pier", 2026}, NewYear{"Wilmington", 2009}, NewYear{"Sandy Hook", 1994}}) {
    for (const TideChoice choice : {TideChoice::by_year, TideChoice::edition_1994}) {
      SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.year) + (choice == TideChoice::by_year ? " noaa" : " 1994"));
      CurrentSettings settings = place_named(c.place, c.year, 11, 31);
      settings.tide_choice = choice;
      const std::vector<DayReport> days = compute_report(settings, true, 2, platform::local_time);
      std::vector<ReportTide> all;
      for (const DayReport& d : days) all.insert(all.end(), d.tides.begin(), d.tides.end());
      ASSERT_GE(all.size(), 6u);
      for (std::size_t k = 1; k < all.size(); ++k) {
        EXPECT_NE(all[k].high, all[k - 1].high) << clock_text(all[k].time);
        EXPECT_GT(all[k].time.unix_seconds - all[k - 1].time.unix_seconds, 2 * 3600) << clock_text(all[k].time);
      }
    }
  }
}

// The chart's key L shows the report of the chart's two days: its high and
// low waters are the chart's own, each within a column of a turn of the
// chart's tide curve and none missing, also for a chart of 31 December,
// whose 1994 tide runs on into January with the chosen date's table.
TEST(DayReport, KeyLReportSaysWhatTheChartShows) {
  for (const TideChoice choice : {TideChoice::by_year, TideChoice::edition_1994}) {
    for (const auto& [place, month, day] : {std::tuple{"Wilmington", 11, 31}, std::tuple{"Dias Creek", 11, 31},
                                            std::tuple{"Sandy Hook", 6, 4}}) {
      SCOPED_TRACE(std::string(place) + (choice == TideChoice::by_year ? " noaa" : " 1994"));
      CurrentSettings settings = place_named(place, 2026, month, day);
      settings.tide_choice = choice;
      const auto work = std::make_unique<ChartWork>();
      compute_chart(settings, TIDE_VIEW, 480, *work, platform::local_time);
      const ChartState& chart = work->state;
      std::vector<float> h(LAST_CHART_COLUMN);
      if (chart.noaa_tide) {
        std::copy(chart.noaa_heights.begin(), chart.noaa_heights.begin() + LAST_CHART_COLUMN, h.begin());
      } else {
        TideState tide;
        prepare_tide(*settings.harmonic_station, tide_year_table(2026), settings.tide_time_offset, tide_date(settings),
                     tide);
        for (float& v : h) v = next_tide_height(tide);
      }
      ASSERT_EQ(chart.noaa_tide, choice == TideChoice::by_year);
      const std::vector<DayReport> days =
          compute_report(settings, true, 2, platform::local_time, ReportTideTables::as_on_the_chart);
      std::vector<std::int64_t> turns;  // the instants of the curve's sampled turns within the two days
      for (std::size_t i = 1; i + 1 < h.size(); ++i) {
        const std::int64_t at = column_instant(chart.chart_start, static_cast<int>(i) + 1);
        const bool turn = (h[i] > h[i - 1] && h[i] >= h[i + 1]) || (h[i] < h[i - 1] && h[i] <= h[i + 1]);
        if (turn && at >= days[0].midnight.unix_seconds && at < days[1].next_midnight.unix_seconds) turns.push_back(at);
      }
      std::vector<std::int64_t> listed;
      for (const DayReport& d : days) {
        for (const ReportTide& t : d.tides) listed.push_back(t.time.unix_seconds);
      }
      ASSERT_EQ(listed.size(), turns.size());
      for (std::size_t k = 0; k < listed.size(); ++k) EXPECT_LE(std::llabs(listed[k] - turns[k]), COLUMN_SECONDS) << k;
    }
  }
}

TEST(DayReport, TownsHaveNoTideAndMissingEventsAreMissing) {
  // In July 2026 the moon does not rise at Trenton on one day (it rises just
  // after midnight the next day) and does not set on another.
  const CurrentSettings settings = place_named("Trenton", 2026, 6, 1);
  const std::vector<DayReport> days = compute_report(settings, false, 31, platform::local_time);
  int no_rise = 0, no_set = 0, no_upper = 0;
  for (const DayReport& d : days) {
    EXPECT_FALSE(d.tide_station);
    EXPECT_TRUE(d.tides.empty());
    EXPECT_TRUE(d.sunrises.size() == 1 && d.sunsets.size() == 1);
    no_rise += d.moonrises.empty() ? 1 : 0;
    no_set += d.moonsets.empty() ? 1 : 0;
    no_upper += d.moon_upper_transits.empty() ? 1 : 0;
    for (const auto* times : {&d.moonrises, &d.moonsets, &d.moon_upper_transits, &d.moon_lower_transits}) {
      for (const ReportTime& t : *times) {
        EXPECT_GE(t.unix_seconds, d.midnight.unix_seconds);
        EXPECT_LT(t.unix_seconds, d.next_midnight.unix_seconds);
      }
    }
  }
  EXPECT_GE(no_rise, 1);
  EXPECT_GE(no_set, 1);
  EXPECT_EQ(no_upper, 1);
}

// The moon rises at 23:59:53 EDT on 5 November 2050 and again 24 h 57 min
// later, at 23:57 EST on the 6th: both on the 6th, the day the clocks go
// back (the first by its rounded minute), none on the days beside it.
TEST(DayReport, ATwentyFiveHourDayHoldsTwoMoonrises) {
  testing::ScopedTz tz(nullptr);
  const CurrentSettings settings = place_named("Sandy Hook", 2050, 10, 5);
  const std::vector<DayReport> days = compute_report(settings, true, 3, platform::local_time);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_TRUE(days[0].moonrises.empty());
  ASSERT_EQ(days[1].moonrises.size(), 2u);
  EXPECT_EQ(iso_local_time(days[1].moonrises[0]), "2050-11-06T00:00-04:00");
  EXPECT_EQ(iso_local_time(days[1].moonrises[1]), "2050-11-06T23:57-05:00");
  EXPECT_TRUE(days[2].moonrises.empty());
  const ReportPlace place = report_place(settings, true, false, 3);
  EXPECT_NE(report_text(place, days).find("Moon     rises 00:00 and 23:57"), std::string::npos);
  const nlohmann::ordered_json day = report_json(place, days)["days"][1];
  EXPECT_EQ(day["moonrise"], "2050-11-06T00:00-04:00");
  EXPECT_EQ(day["more_events"],
            nlohmann::ordered_json::parse(R"([{"event": "moonrise", "time": "2050-11-06T23:57-05:00"}])"));
  EXPECT_TRUE(report_json(place, days)["days"][0]["more_events"].empty());
}

TEST(DayReport, RatingIsTheMeanOfTheDaysHighestAndAverage) {
  EXPECT_EQ(day_rating(80.0, 40.0), 60);
  EXPECT_EQ(day_rating(0.0, 0.0), 0);
  EXPECT_EQ(day_rating(190.0, 70.0), 100);  // the curve may stand above the axis
  EXPECT_EQ(day_rating(45.2, 20.0), 33);
}

}  // namespace
}  // namespace tw
