// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_texts.h"
#include "tide/harmonic_stations.h"

namespace tw {
namespace {

TEST(ChartLayout, ModeOfEachScreen) {
  struct Case {
    int largest_y, mode;
  };
  for (const Case c : {Case{199, 0}, {200, 0}, {201, 1}, {349, 1}, {350, 1}, {351, 2}, {479, 2}}) {
    EXPECT_EQ(layout_mode(c.largest_y), c.mode) << c.largest_y;
  }
}

// The rows run down the screen in the order the chart is built from them,
// and everything lies on its screen.
TEST(ChartLayout, RowsRunDownTheScreenInEachMode) {
  const int screen_lines[] = {200, 350, 480};
  for (int mode = 0; mode < 3; ++mode) {
    const ChartLayout& l = CHART_LAYOUTS[static_cast<std::size_t>(mode)];
    const int rows[] = {l.status_top,      l.status_bottom, l.high_low_top,     l.top_line,     l.hour_tick_top,
                        l.hour_tick_short, l.hour_tick_long, l.midnight_line_top, l.zero_line,  l.moon_caption_y,
                        l.bottom_line,     l.moon_band_top, l.moon_band_bottom, l.sun_band_top, l.sun_band_bottom,
                        l.bottom_rule,     l.moon_text_y};
    for (std::size_t k = 1; k < std::size(rows); ++k) EXPECT_LE(rows[k - 1], rows[k]) << "mode " << mode << " row " << k;
    EXPECT_LT(l.moon_text_y, screen_lines[mode]);
    EXPECT_LT(l.zero_line + l.axis_scale, l.zero_line);  // the axis rises above its zero line
    EXPECT_GE(l.zero_line + l.axis_scale, l.top_line) << "mode " << mode << ": the top label stays under the top line";
  }
  EXPECT_EQ(CHART_LAYOUTS[2].zero_line, 263);
  EXPECT_EQ(CHART_LAYOUTS[1].curve_scale, 244);
  EXPECT_EQ(CHART_LAYOUTS[0].moon_label_y, 178);
}

TEST(ChartLayout, TruncatedPositionsIgnoreRoundingNoise) {
  EXPECT_EQ(truncate_position(7.2 * (-183 / 7.2)), -183);
  EXPECT_EQ(truncate_position(-137.25), -137);
  EXPECT_EQ(truncate_position(63.99), 63);
  EXPECT_EQ(truncate_position(-63.54), -63);
}

// Record 3 (maximum rise 4.7 ft, local mean sea level 2.5 ft) in every mode.
TEST(ChartAxis, TideLabelsAtRatios100And50) {
  const HarmonicStation& record3 = harmonic_stations[2];
  struct Case {
    int percent;
    const char* texts[8];
  };
  const Case cases[] = {
      {100, {"+7.2", "+5.4", "+3.6", "+1.8", "", "-1.8", "-3.6", "-5.4"}},
      {50, {"+3.6", "+2.7", "+1.8", "+0.9", "", "-0.9", "-1.8", "-2.7"}},
  };
  for (int mode = 0; mode < 3; ++mode) {
    const ChartLayout& layout = CHART_LAYOUTS[static_cast<std::size_t>(mode)];
    int local_msl_rows[2] = {};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      const ChartScale scale = chart_scale(TIDE_VIEW, layout, &record3, c.percent);
      EXPECT_DOUBLE_EQ(scale.full_scale, 7.2 * c.percent / 100);
      EXPECT_DOUBLE_EQ(scale.msl_height, 2.5);
      const AxisLabels axis = axis_labels(TIDE_VIEW, mode, scale, c.percent);
      EXPECT_TRUE(axis.tide);
      EXPECT_EQ(axis.caption, "Height (ft)");
      for (int j = 0; j < 8; ++j) {
        const AxisLabel& label = axis.labels[static_cast<std::size_t>(j)];
        EXPECT_EQ(label.shown, j != 4) << j;  // "Ocean MSL" stands at 0
        if (label.shown) {
          EXPECT_EQ(label.text, c.texts[j]) << c.percent << " " << j;
        }
        // The labels stand where the axis puts them whatever the ratio: the top one on the axis top.
        EXPECT_EQ(label.y, layout.zero_line + layout.axis_scale * (4 - j) / 4) << mode << " " << j;
      }
      EXPECT_EQ(axis.ocean_msl_y, layout.zero_line + (mode == 0 ? 5 : 0));
      // 2.5 ft above the zero line on a 7.2 ft axis.
      const double feet_above = (axis.ocean_msl_y - axis.local_msl_y) / (-layout.axis_scale / 7.2);
      EXPECT_NEAR(feet_above, 2.5, 0.05) << mode;
      local_msl_rows[k] = axis.local_msl_y;
    }
    EXPECT_EQ(local_msl_rows[0], local_msl_rows[1]) << "mode " << mode << ": Local MSL keeps its place";
  }
}

// NOAA's tide: the zero line is MLLW, the axis reaches the station's highest
// tide rounded up to a tenth of a foot, and the dashed line stands at its
// mean sea level.
TEST(ChartAxis, NoaaTideStandsOnMllw) {
  const ChartLayout& layout = CHART_LAYOUTS[2];
  const ChartScale scale = noaa_chart_scale(TIDE_VIEW, layout, 2.58, 6.62);
  EXPECT_TRUE(scale.above_mllw);
  EXPECT_DOUBLE_EQ(scale.full_scale, 6.7);
  const AxisLabels axis = axis_labels(TIDE_VIEW, 2, scale, 100);
  EXPECT_EQ(axis.zero_line_caption, "MLLW");
  EXPECT_EQ(axis.labels[0].text, "+6.7");
  EXPECT_NEAR((axis.ocean_msl_y - axis.local_msl_y) / (-layout.axis_scale / 6.7), 2.58, 0.05);
  EXPECT_DOUBLE_EQ(noaa_chart_scale(TIDE_VIEW, layout, 1.0, 3.0).full_scale, 3.0);  // a whole tenth stays
  EXPECT_FALSE(noaa_chart_scale(0, layout, 2.58, 6.62).above_mllw);                 // the species view has no tide
  EXPECT_EQ(axis_labels(TIDE_VIEW, 2, chart_scale(TIDE_VIEW, layout, &harmonic_stations[2], 100), 100).zero_line_caption,
            "Ocean MSL");
}

TEST(ChartAxis, SpeciesScaleReadsBest100To12AndAHalf) {
  const ChartLayout& layout = CHART_LAYOUTS[2];
  const ChartScale scale = chart_scale(0, layout, nullptr, 0);
  EXPECT_DOUBLE_EQ(scale.full_scale, 100);
  EXPECT_DOUBLE_EQ(scale.pixels_per_unit, -1.83);
  const AxisLabels axis = axis_labels(0, 2, scale, 0);
  EXPECT_FALSE(axis.tide);
  EXPECT_EQ(axis.caption, "Best");
  const char* texts[] = {"100.0", "87.5", "75.0", "62.5", "50.0", "37.5", "25.0", "12.5"};
  for (int j = 0; j < 8; ++j) {
    const AxisLabel& label = axis.labels[static_cast<std::size_t>(j)];
    EXPECT_TRUE(label.shown);
    EXPECT_EQ(label.text, texts[j]);
    EXPECT_EQ(label.y, 263 - 183 * (4 - j) / 4);
  }
}

TEST(ChartAxis, SpeciesLinesStandOnTheBestScale) {
  const ChartScale scale = chart_scale(0, CHART_LAYOUTS[2], nullptr, 0);
  const int width = 128;  // "Spanish Mackerel" in the 8-pixel default font
  const SpeciesLine top = species_line(2, scale, 8, width, 0, 8, 100);
  EXPECT_EQ(top.level_y, 263 - 183);  // level 100 at the top label
  EXPECT_EQ(species_line(2, scale, 8, width, 0, 8, 50).level_y, 263);
  EXPECT_EQ(species_line(0, scale, 8, width, 0, 8, 50).level_y, 115);  // 5 lower on the 200-line screen
  EXPECT_EQ(top.name_x, 636 - width);
  EXPECT_EQ(top.name_y, 263 - 183 + 24);
  EXPECT_EQ(top.erase_bottom, top.name_y + 12);
  EXPECT_EQ(top.leader_y, top.name_y + 8);
  EXPECT_EQ(top.leader_x, 626 - width);
  const SpeciesLine last = species_line(2, scale, 8, width, 7, 8, 0);
  EXPECT_EQ(last.name_y, top.name_y + 7 * 12);
  EXPECT_EQ(last.level_y, 263 + 183);  // level 0 at the bottom
  // The highest level's line is the shortest.
  EXPECT_EQ(top.level_end_x, 80 + 546 - width - 80);
  EXPECT_EQ(last.level_end_x, 80 + 546 - width - 10);
}

}  // namespace
}  // namespace tw
