// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_picture.h"

#include "chart/graphics_canvas.h"
#include "platform/graphics/graphics.h"

namespace tw {

std::unique_ptr<platform::GraphicsSurface> chart_surface(int screen_lines) {
  switch (screen_lines) {
    case 480:
    case 350: return std::make_unique<platform::GraphicsSurface>(platform::GRAPHICS_WIDTH, screen_lines, 16);
    case 200: return std::make_unique<platform::GraphicsSurface>(platform::GRAPHICS_WIDTH, screen_lines, 2);
    default: return nullptr;
  }
}

void draw_chart_on(ChartCanvas& canvas, int max_x, int max_y, int text_height_h, const CurrentSettings& settings,
                   int chart_view, ChartWork& work, LocalClock local_clock) {
  UninterruptedHost host;
  ChartState& state = work.state;
  state.chart_view = chart_view;
  state.screen_width = max_x;
  state.screen_height = max_y;
  state.text_height_h = text_height_h;
  state.working_shown = false;
  ChartContext chart{state, canvas, host, settings, work.days, work.search, local_clock};
  build_chart(chart);
}

void draw_chart_picture(const CurrentSettings& settings, int chart_view, platform::GraphicsSurface& surface,
                        ChartWork& work, LocalClock local_clock) {
  platform::GraphicsContext graphics(surface);
  graphics.clear_device();
  GraphicsCanvas canvas(graphics);
  draw_chart_on(canvas, graphics.max_x(), graphics.max_y(), graphics.text_height("H"), settings, chart_view, work,
                local_clock);
}

void compute_chart(const CurrentSettings& settings, int chart_view, int screen_lines, ChartWork& work,
                   LocalClock local_clock) {
  NullCanvas canvas;
  draw_chart_on(canvas, platform::GRAPHICS_WIDTH - 1, screen_lines - 1, work.state.text_height_h, settings,
                chart_view, work, local_clock);
}

}  // namespace tw
