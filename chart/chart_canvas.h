// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing operations the chart is made of, as an interface: the column
// walk and the key loop call them, and an implementation draws them on the
// graphics screen, into an off-screen picture, or nowhere at all (the batch
// tool's numbers, tests).  What is drawn where on the screen is the
// implementation's business; which texts and values appear is decided by
// the caller.
#pragma once

#include <string_view>
#include <vector>

#include "chart/activity_curve.h"
#include "chart/chart_texts.h"
#include "chart/species_seasons.h"

namespace tw {

struct ChartState;

class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;

  // False for a canvas that draws nothing at all, whose calls the column
  // walk then leaves out.
  virtual bool draws() const { return true; }

  // A new drawing begins: the state's layout, scale and view hold until the next.
  virtual void begin_drawing(const ChartState& state) = 0;
  // The whole screen black, then copy drawing (before a redraw).
  virtual void clear() = 0;

  // The title line, the frame, the product line and the white bottom rule.
  virtual void draw_titles(std::string_view title) = 0;
  virtual void draw_moon_text(std::string_view text) = 0;
  // The yellow line above the hour marks.
  virtual void draw_top_line() = 0;
  // "MOON" and "SUN" at both ends of their bands; the walk then draws in exclusive-or.
  virtual void draw_band_captions() = 0;

  // The column walk.  `offset` is a tide offset in the pixels of a 480-line screen.
  virtual void draw_tide_sample(int column, int offset) = 0;
  virtual void draw_tide_fill(int column, int offset) = 0;
  virtual void draw_high_low_tick(int column) = 0;
  // An even hour at minute 0; at hour 0 also the day's label (possibly empty).
  virtual void draw_hour_mark(int column, int hour, std::string_view day_label) = 0;
  virtual void draw_moon_tick(int column) = 0;
  virtual void draw_sun_tick(int column) = 0;
  // A finished moon interval: the times it shows and the "Rise" and "Set" marks.
  virtual void draw_moon_labels(int start, int end, const BandTimes& times) = 0;
  // A finished sun interval that ends after column 80, with its times.
  virtual void draw_sun_labels(int start, int end, std::string_view rise, std::string_view set) = 0;

  // The axis with its labels; in the tide view the sea level lines, in the
  // species views the species lines and legend.
  virtual void draw_axis(const AxisLabels& axis, const std::vector<LegendEntry>& legend) = 0;
  // The smoothed curve, heights above the bottom line, columns 1 to 638.
  virtual void draw_activity_curve(const ActivityCurve& heights) = 0;

  // The status line, replaced by `text` (" " blanks it).
  virtual void draw_status(std::string_view text) = 0;
  // The "Working" mark drawn, or its box erased.
  virtual void draw_working_mark(bool shown) = 0;
  // The time cursor's line (drawn twice it is gone) and its clock text in the mark's box.
  virtual void draw_cursor_line(int column) = 0;
  virtual void draw_cursor_time(std::string_view text) = 0;
};

// Draws nothing.
class NullCanvas final : public ChartCanvas {
 public:
  bool draws() const override { return false; }
  void begin_drawing(const ChartState&) override {}
  void clear() override {}
  void draw_titles(std::string_view) override {}
  void draw_moon_text(std::string_view) override {}
  void draw_top_line() override {}
  void draw_band_captions() override {}
  void draw_tide_sample(int, int) override {}
  void draw_tide_fill(int, int) override {}
  void draw_high_low_tick(int) override {}
  void draw_hour_mark(int, int, std::string_view) override {}
  void draw_moon_tick(int) override {}
  void draw_sun_tick(int) override {}
  void draw_moon_labels(int, int, const BandTimes&) override {}
  void draw_sun_labels(int, int, std::string_view, std::string_view) override {}
  void draw_axis(const AxisLabels&, const std::vector<LegendEntry>&) override {}
  void draw_activity_curve(const ActivityCurve&) override {}
  void draw_status(std::string_view) override {}
  void draw_working_mark(bool) override {}
  void draw_cursor_line(int) override {}
  void draw_cursor_time(std::string_view) override {}
};

// What the drawing needs from whoever shows it: the keyboard poll that
// notices a Ctrl-Break, and the pause before a drawing.
class ChartHost {
 public:
  virtual ~ChartHost() = default;
  // One poll of the keyboard; true once a Ctrl-Break has asked the chart to
  // stop, and from then on.
  virtual bool poll_break() = 0;
  // False for a host whose poll_break never stops the chart (and waits for
  // nothing): the column walk then does not poll it at every column.
  virtual bool can_break() const { return true; }
  virtual void delay_ms(int milliseconds) = 0;
};

// Never stops and never waits (pictures and numbers made without a screen).
class UninterruptedHost final : public ChartHost {
 public:
  bool poll_break() override { return false; }
  bool can_break() const override { return false; }
  void delay_ms(int) override {}
};

}  // namespace tw
