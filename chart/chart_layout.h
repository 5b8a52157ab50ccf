// SPDX-License-Identifier: GPL-2.0-or-later
// Where the chart's parts lie on the screen: the rows of every line, band
// and text for each of the three screen heights, and the chart's scale.
#pragma once

#include <array>
#include <cstdint>

#include "tide/harmonic_station.h"

namespace tw {

// The vertical positions of one screen height, in pixels from the top.
struct ChartLayout {
  std::int16_t axis_scale;         // pixels from the zero line up to the top of the axis (negative: upwards)
  std::int16_t title_size;         // Triplex size of the product line (0: scaled)
  std::int16_t status_top;         // the status line
  std::int16_t status_bottom;      // bottom of the status line; top of the day labels
  std::int16_t axis_caption_y;     // "Height (ft)" or "Best"
  std::int16_t high_low_top;       // top of the high and low water ticks
  std::int16_t top_line;           // the yellow line; bottom of the high and low ticks; top of the cursor
  std::int16_t hour_tick_top;      // top of all hour ticks
  std::int16_t hour_tick_short;    // bottom of the short hour ticks
  std::int16_t hour_tick_long;     // bottom of the long hour ticks; row of "M" and "N"
  std::int16_t hour_digit_y;       // row of "4" and "8"
  std::int16_t midnight_line_top;  // top of the thick midnight lines
  std::int16_t zero_line;          // height 0 of the vertical axis
  std::int16_t curve_scale;        // pixels for a smoothed activity value of 20
  std::int16_t moon_caption_y;     // "MOON"
  std::int16_t bottom_line;        // base of the activity curve; bottom of tide fill, midnight lines, cursor
  std::int16_t moon_band_top;
  std::int16_t moon_label_y;       // moon rise and set texts
  std::int16_t moon_band_bottom;
  std::int16_t sun_band_top;
  std::int16_t sun_label_y;        // "SUN", sun rise and set texts
  std::int16_t sun_band_bottom;
  std::int16_t bottom_rule;        // the white line across the bottom
  std::int16_t moon_text_y;
};

// Index: the layout mode (0: 640 x 200, 1: 640 x 350, 2: 640 x 480).
inline constexpr std::array<ChartLayout, 3> CHART_LAYOUTS = {{
    {-76, 0, 18, 25, 25, 31, 33, 34, 35, 36, 37, 44, 110, 153, 171, 177, 179, 178, 185, 186, 185, 191, 192, 192},
    {-122, 3, 41, 48, 62, 67, 71, 72, 76, 81, 86, 91, 194, 244, 309, 316, 318, 319, 327, 328, 329, 337, 338, 340},
    {-183, 4, 49, 56, 70, 75, 79, 80, 84, 89, 94, 99, 263, 366, 439, 446, 448, 449, 457, 458, 459, 467, 468, 470},
}};

// The layout mode of a screen whose largest y coordinate is screen_height:
// 0 up to 200, 1 up to 350, 2 above.
constexpr int layout_mode(int screen_height) { return screen_height <= 200 ? 0 : (screen_height <= 350 ? 1 : 2); }

// The tide curve, the sea level lines and the species lines sit 5 pixels
// lower on the 200-line screen.
constexpr int low_screen_shift(int mode) { return mode == 0 ? 5 : 0; }

// The chart's views: bit 1 is set for a tide station, bit 0 is the user's
// toggle.  Only the tide view draws the tide; the species views draw the
// seasonal species lines (freshwater in view 0, saltwater in view 2).
inline constexpr int TIDE_STATION_VIEW_BIT = 2;
inline constexpr int TOGGLE_VIEW_BIT = 1;
inline constexpr int TIDE_VIEW = 3;
constexpr bool is_tide_view(int chart_view) { return chart_view == TIDE_VIEW; }
constexpr bool is_species_view(int chart_view) { return chart_view == 0 || chart_view == 2; }

// The vertical scale: in the tide view feet, otherwise the species levels 0 to 100.
struct ChartScale {
  double msl_height = 0.0;        // the station's local mean sea level above the zero line, feet
  double full_scale = 100.0;      // the value at the top of the axis
  double pixels_per_unit = -1.0;  // axis_scale / full_scale (negative: values grow upwards)
  bool above_mllw = false;        // NOAA's tide: the zero line is the station's MLLW
};

// The scale of a view.  The tide view needs the station's reference record
// and height ratio; a ratio of 0 (no range at all) is taken as 1 percent so
// that the scale stays finite.
ChartScale chart_scale(int chart_view, const ChartLayout& layout, const HarmonicStation* station,
                       int tide_height_percent);

// The scale of a view with NOAA's tide, in feet above the station's MLLW:
// the zero line is MLLW, the dashed line its mean sea level, and the axis
// reaches the highest tide, rounded up to a tenth of a foot.
ChartScale noaa_chart_scale(int chart_view, const ChartLayout& layout, double msl_feet, double highest_feet);

// A product that is an exact integer in real arithmetic, truncated toward
// zero without falling one short through rounding noise (7.2 x (-183 / 7.2)
// is -183, not -182.99999 truncated to -182).  Other values truncate as usual.
int truncate_position(double value);

}  // namespace tw
