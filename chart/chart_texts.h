// SPDX-License-Identifier: GPL-2.0-or-later
// The texts of the chart: title, day labels, event times, the moon text and
// the axis labels, and the rules that decide which rise and set times a band
// shows.  Pure functions; the drawing places them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "astro/day_events.h"
#include "chart/chart_layout.h"

namespace tw {

// "Chart of %s Predictions { %d }" of the place's displayed name and the
// year; with NOAA's tide "{ %d, NOAA tides }", so that the chart says which
// tides it shows.
std::string chart_title(const char* place_name, int year, bool noaa_tides = false);

// Labels of the chart's four days (index as DayEvents): 0 and 3 empty, 1 the
// chosen date and 2 the next day as "am Sat Jan 01 pm" (weekday, month, day
// of the month in two digits).  The next day of 31 December is 1 January of
// the following year.
using DayLabels = std::array<std::string, DAY_EVENT_DAYS>;
DayLabels day_labels(int year, int month, int day);  // month 0..11

// An event time of local clock hours as "%2d:%02d": 6.7 gives " 6:42".
// Minutes are rounded to the nearest whole minute; from 59.5 minutes on the
// hour goes up (24 becomes 0): 23.9999 gives " 0:00", 18.5 "18:30".
std::string format_event_time(double hours);

// What the moon text says of day k (1 or 2, between its neighbours k - 1
// and k + 1): "FULL" when its illumination is above both neighbours',
// "NEW" when below both; "nearest" when its nearness is above both,
// "farthest" when below both.
struct MoonMarks {
  bool full = false, new_moon = false;
  bool nearest = false, farthest = false;
};
MoonMarks moon_marks(const ChartDayEvents& days, std::size_t k);

// The line under the chart: for the chosen date and the next day, "FULL and "
// or "NEW and " when the illumination is a peak or a trough among the
// neighbouring days, then "nearest and " or "farthest and " likewise for the
// moon's nearness, then the illumination in whole percent, the two halves
// joined by a box-drawing line (code page 437 byte 179).
std::string moon_text(const ChartDayEvents& days);

// The time texts of a finished moon interval (columns start to end):
// the rise time only when the interval ends after column 80, the set time
// only when it starts before column 560 (near an edge of the chart the band
// is too short to hold them).
struct BandTimes {
  std::optional<std::string> rise;
  std::optional<std::string> set;
};
BandTimes moon_band_times(int start, int start_day, int end, int end_day, const ChartDayEvents& days);

// The labels of the vertical axis: the caption and eight labels from the top
// down at their rows; in the tide view the label at 0 is left out (the
// "Ocean MSL" line stands there).
struct AxisLabel {
  std::string text;
  int y = 0;
  bool shown = true;
};
struct AxisLabels {
  bool tide = false;    // the tide view: with the two sea level lines
  std::string caption;  // "Height (ft)" or "Best"
  std::array<AxisLabel, 8> labels;
  int ocean_msl_y = 0;  // the zero line of the tide ("Ocean MSL", or "MLLW" for NOAA's tide)
  std::string zero_line_caption = "Ocean MSL";
  int local_msl_y = 0;  // the station's mean sea level ("Local MSL"), scaled by its height ratio
};
AxisLabels axis_labels(int chart_view, int mode, const ChartScale& scale, int tide_height_percent);

// Where a species of the legend is drawn: position r (0 for the highest
// level) of n, with its level, for a legend whose longest name is
// `name_width` pixels wide and a text height of `text_height` pixels.
struct SpeciesLine {
  int name_x = 0, name_y = 0;        // the name, left-aligned
  int erase_top = 0, erase_bottom = 0;  // the box erased behind it, columns 550 to 562
  int level_y = 0;                   // the level line from column 80 ...
  int level_end_x = 0;               // ... to here,
  int leader_x = 0, leader_y = 0;    // then on to the name's row
};
SpeciesLine species_line(int mode, const ChartScale& scale, int text_height, int name_width, int r, int n, int level);

}  // namespace tw
