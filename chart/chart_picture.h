// SPDX-License-Identifier: GPL-2.0-or-later
// The chart drawn without a screen: into an off-screen surface exactly as
// the screen shows it once the drawing is done and before any key, or only
// its numbers.  The batch tool, the tests and the benchmarks use these.
#pragma once

#include <memory>

#include "chart/build_chart.h"
#include "platform/graphics_surface.h"

namespace tw {

// A graphics surface of one of the chart's screens: 640 x 480 or 640 x 350
// with 16 colours, 640 x 200 with 2.  Other line counts give nullptr.
std::unique_ptr<platform::GraphicsSurface> chart_surface(int screen_lines);

// What a drawing needs besides the settings; the day events and the search
// record are filled (unless state.skip_astronomy is set) and kept.
struct ChartWork {
  ChartState state;
  ChartDayEvents days{};
  EventSearch search;
};

// Draws the chart of `settings` in `chart_view` on a cleared `surface`.
void draw_chart_picture(const CurrentSettings& settings, int chart_view, platform::GraphicsSurface& surface,
                        ChartWork& work, LocalClock local_clock);

// The drawing itself, through any canvas, for a screen whose largest
// coordinates are `max_x` and `max_y` and whose default font's "H" is
// `text_height_h` pixels high: what the functions here and the vector
// chart (vector_chart.h) share.
void draw_chart_on(ChartCanvas& canvas, int max_x, int max_y, int text_height_h, const CurrentSettings& settings,
                   int chart_view, ChartWork& work, LocalClock local_clock);

// Runs the same drawing on no surface, for a screen of `screen_lines` lines
// (the layout decides the curve's scale).
void compute_chart(const CurrentSettings& settings, int chart_view, int screen_lines, ChartWork& work,
                   LocalClock local_clock);

}  // namespace tw
