// SPDX-License-Identifier: GPL-2.0-or-later
// A chart canvas that remembers what the walk asked it to draw, and a
// fixture that runs the walk on constructed DayEvents.
#pragma once

#include <string>
#include <vector>

#include "chart/build_chart.h"
#include "chart/chart_canvas.h"
#include "platform/clock.h"

namespace tw::testing {

struct HourMark {
  int column, hour;
  std::string label;
};
struct Interval {
  int start, end;
  BandTimes times;  // the moon's
  std::string rise, set;  // the sun's
};

class RecordingCanvas final : public ChartCanvas {
 public:
  void begin_drawing(const ChartState&) override {}
  void clear() override {}
  void draw_titles(std::string_view title) override { this->title = title; }
  void draw_moon_text(std::string_view) override {}
  void draw_top_line() override {}
  void draw_band_captions() override {}
  void draw_tide_sample(int, int offset) override { tide_offsets.push_back(offset); }
  void draw_tide_fill(int column, int) override { tide_fills.push_back(column); }
  void draw_high_low_tick(int column) override { high_low_ticks.push_back(column); }
  void draw_hour_mark(int column, int hour, std::string_view label) override {
    hour_marks.push_back({column, hour, std::string(label)});
  }
  void draw_moon_tick(int column) override { moon_ticks.push_back(column); }
  void draw_sun_tick(int column) override { sun_ticks.push_back(column); }
  void draw_moon_labels(int start, int end, const BandTimes& times) override {
    moon_intervals.push_back({start, end, times, {}, {}});
  }
  void draw_sun_labels(int start, int end, std::string_view rise, std::string_view set) override {
    sun_intervals.push_back({start, end, {}, std::string(rise), std::string(set)});
  }
  void draw_axis(const AxisLabels& axis, const std::vector<LegendEntry>& legend) override {
    this->axis = axis;
    this->legend = legend;
  }
  void draw_activity_curve(const ActivityCurve&) override { ++curves_drawn; }
  void draw_status(std::string_view text) override { statuses.emplace_back(text); }
  void draw_working_mark(bool shown) override { working_marks.push_back(shown); }
  void draw_cursor_line(int) override {}
  void draw_cursor_time(std::string_view) override {}

  std::string title;
  std::vector<int> tide_offsets, tide_fills, high_low_ticks, moon_ticks, sun_ticks;
  std::vector<HourMark> hour_marks;
  std::vector<Interval> moon_intervals, sun_intervals;
  AxisLabels axis;
  std::vector<LegendEntry> legend;
  int curves_drawn = 0;
  std::vector<std::string> statuses;
  std::vector<bool> working_marks;
};

// Counts the polls; asks to stop from poll `stop_at` on (0: never).
class CountingHost final : public ChartHost {
 public:
  explicit CountingHost(int stop_at = 0) : stop_at_(stop_at) {}
  bool poll_break() override { return stop_at_ != 0 && ++polls >= stop_at_; }
  void delay_ms(int ms) override { delayed_ms += ms; }
  int polls = 0;
  int delayed_ms = 0;

 private:
  int stop_at_;
};

// A day on which neither body is up and whose baseline is 0: half-lit moon,
// no daylight beyond 10 hours.
inline DayEvents quiet_day() {
  DayEvents d;
  d.sunrise = 24.0;
  d.sunset = 0.0;
  d.moonrise = 24.0;
  d.moonset = 0.0;
  d.illumination_percent = 50.0f;
  d.moon_nearness = 0.5f;
  return d;
}

// Runs the walk of one chart on days given by the test (the astronomy is
// skipped), for a place in zone 5 and the platform's local clock.
struct WalkRun {
  WalkRun() {
    settings.place_name = "Test Place";
    settings.time_zone = 5;
    settings.month = 0;  // a January chart: standard time throughout
    settings.day = 15;
    days.fill(quiet_day());
    state.skip_astronomy = true;
  }
  bool run(int chart_view = 0, int screen_height = 479) {
    state.chart_view = chart_view;
    state.screen_height = screen_height;
    ChartContext chart{state, canvas, host, settings, days, search, platform::local_time};
    return build_chart(chart);
  }
  float raw(int column) const { return state.activity_raw[static_cast<std::size_t>(column)]; }

  CurrentSettings settings;
  ChartDayEvents days{};
  EventSearch search;
  ChartState state;
  RecordingCanvas canvas;
  CountingHost host;
};

}  // namespace tw::testing
