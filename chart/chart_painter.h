// SPDX-License-Identifier: GPL-2.0-or-later
// The chart drawn with a drawing context of the graphics layer's kind:
// every position, colour, font and write mode of the chart's pieces lives
// here, once, for each context that draws them: the screen's
// (platform::GraphicsContext, graphics_canvas.h) and the vector picture's
// (VectorContext, vector_canvas.h).
#pragma once

#include <functional>

#include "chart/build_chart.h"
#include "chart/chart_canvas.h"
#include "platform/graphics/graphics.h"

namespace tw {

// The chart's four text styles.
enum class ChartTextStyle { label, day_label, product, moon_text };

template <class Graphics>
class ChartPainter final : public ChartCanvas {
 public:
  // Called when the graphics layer refuses a text style (the chart display
  // ends the program then); the canvas goes on with the style it had.
  using StyleErrorHandler = std::function<void(platform::GraphicsError)>;

  explicit ChartPainter(Graphics& graphics, StyleErrorHandler on_style_error = {});

  void begin_drawing(const ChartState& state) override;
  void clear() override;
  void draw_titles(std::string_view title) override;
  void draw_moon_text(std::string_view text) override;
  void draw_top_line() override;
  void draw_band_captions() override;
  void draw_tide_sample(int column, int offset) override;
  void draw_tide_fill(int column, int offset) override;
  void draw_high_low_tick(int column) override;
  void draw_hour_mark(int column, int hour, std::string_view day_label) override;
  void draw_moon_tick(int column) override;
  void draw_sun_tick(int column) override;
  void draw_moon_labels(int start, int end, const BandTimes& times) override;
  void draw_sun_labels(int start, int end, std::string_view rise, std::string_view set) override;
  void draw_axis(const AxisLabels& axis, const std::vector<LegendEntry>& legend) override;
  void draw_activity_curve(const ActivityCurve& heights) override;
  void draw_status(std::string_view text) override;
  void draw_working_mark(bool shown) override;
  void draw_cursor_line(int column) override;
  void draw_cursor_time(std::string_view text) override;

  // Selects one of the chart's text styles for the layout mode of the
  // current drawing, centred horizontally and top-aligned unless `left`.
  void set_style(ChartTextStyle style, bool left = false);

 private:
  int tide_y(int offset) const;
  void draw_species_lines(const std::vector<LegendEntry>& legend);
  void text(int x, int y, std::string_view s) { g_.out_text_xy(x, y, s); }

  Graphics& g_;
  StyleErrorHandler on_style_error_;
  int mode_ = 2;
  ChartLayout layout_ = CHART_LAYOUTS[2];
  ChartScale scale_;
  int chart_view_ = 0;
  int screen_height_ = 479;
  int text_height_h_ = 8;
};

}  // namespace tw
