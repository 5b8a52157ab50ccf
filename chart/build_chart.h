// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing one chart: the preparation (titles, astronomy, moon text, tide),
// the column walk that builds the activity curve while it draws the tide,
// the hour marks and the moon and sun bands, then the axis and the smoothed
// curve.  The drawing goes through a ChartCanvas and polls a ChartHost once
// per column, so the same walk fills the screen, an off-screen picture or
// only the numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/day_events.h"
#include "chart/activity_curve.h"
#include "chart/chart_astronomy.h"
#include "chart/chart_canvas.h"
#include "chart/chart_layout.h"
#include "chart/chart_texts.h"
#include "chart/chart_time.h"
#include "settings/current_settings.h"
#include "tide/noaa_tide.h"
#include "tide/tide_model.h"

namespace tw {

// The chart's shared state: what one drawing sets and the key loop and
// the next drawing read.
struct ChartState {
  // Set by the chart display.
  ChartView chart_view = ChartView::freshwater;
  bool skip_astronomy = false;  // reuse the DayEvents of the previous drawing
  int max_x = 639;              // the screen's largest x and y coordinates
  int max_y = 479;
  int text_height_h = 8;        // the height of "H" in the default font
  // Whether the drawing makes its texts (titles, labels, the moon text, the
  // column times): a caller that reads only the numbers (the report's
  // charts) goes without; the texts it would have made are then left as
  // they were.
  bool texts = true;

  // Set by each drawing.
  int layout_mode = 2;
  ChartLayout layout = CHART_LAYOUTS[2];
  ChartScale scale;
  std::int64_t chart_start = 0;  // the instant of column 1
  DayLabels day_labels;
  std::string moon_text;
  ActivityCurve activity_raw{};    // the curve as the walk built it
  ActivityCurve activity_curve{};  // smoothed: heights above the bottom line
  ColumnTimes column_times{};      // slot i - 1: the clock text of column i
  TideState tide;
  ConstituentYearCache tide_years;  // the tide's year table, kept for the next drawing
  // NOAA's tide (instead of `tide`): every column's height in feet above
  // the station's MLLW, slot i - 1 for column i.
  bool noaa_tide = false;
  std::array<float, CHART_COLUMNS> noaa_heights{};
  // Set by a caller that drew NOAA's tide for a longer span already (a
  // report of many days): the columns are taken from it where it covers them.
  const NoaaTideRun* noaa_run = nullptr;

  bool working_shown = false;
  bool stopped = false;  // a Ctrl-Break stopped the chart
};

inline constexpr int CHART_PAUSE_BEFORE_DRAWING_MS = 500;

// One drawing's collaborators.
struct ChartContext {
  ChartState& state;
  ChartCanvas& canvas;
  ChartHost& host;
  const CurrentSettings& settings;
  ChartDayEvents& days;  // kept between drawings
  EventSearch& search;
  LocalClock local_clock;  // the local clock of an instant (platform::local_time in the program)
};

// Polls the host, then replaces the status line; false (and nothing drawn)
// once the chart is stopped.
bool show_status(ChartContext& chart, std::string_view text);
// Polls the host, then shows or hides the "Working" mark, alternately.
bool blink_working(ChartContext& chart);

// Layout, scale, titles, day labels, astronomy (unless skip_astronomy),
// moon text, the tide model in the tide view, the top line.
bool prepare_chart(ChartContext& chart);

// The whole drawing, up to the smoothed curve and the cleared status line.
// False when a Ctrl-Break stopped it (the state's `stopped` is then set).
bool build_chart(ChartContext& chart);

// True when the drawing of `chart_view` shows NOAA's tide for the settings.
bool noaa_tide_drawn(const CurrentSettings& settings, ChartView chart_view);

// The height ratio the chart applies to its tide: the station's for the
// 1994 model, none (100) for NOAA's tide, whose heights are the station's own.
int chart_tide_percent(const ChartState& state, const CurrentSettings& settings);

// The chosen date of the settings, as the tide model takes it.
TideDate tide_date(const CurrentSettings& settings);

// The chart view a chart display starts in: the tide view for a tide
// station whose reference record is known, the freshwater view elsewhere.
ChartView initial_chart_view(const CurrentSettings& settings);

}  // namespace tw
