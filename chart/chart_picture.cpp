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

void draw_chart_picture(const CurrentSettings& settings, ChartView chart_view, platform::GraphicsSurface& surface,
                        ChartWork& work, LocalClock local_clock) {
  platform::GraphicsContext graphics(surface);
  graphics.clear_device();
  GraphicsCanvas canvas(graphics);
  UninterruptedHost host;
  ChartState& state = work.state;
  state.chart_view = chart_view;
  state.max_x = graphics.max_x();
  state.max_y = graphics.max_y();
  state.text_height_h = graphics.text_height("H");
  state.working_shown = false;
  ChartContext chart{state, canvas, host, settings, work.astronomy.days, work.astronomy.search, local_clock};
  build_chart(chart);
}

void compute_chart(const CurrentSettings& settings, ChartView chart_view, int screen_lines, ChartWork& work,
                   LocalClock local_clock) {
  NullCanvas canvas;
  UninterruptedHost host;
  ChartState& state = work.state;
  state.chart_view = chart_view;
  state.max_x = platform::GRAPHICS_WIDTH - 1;
  state.max_y = screen_lines - 1;
  state.working_shown = false;
  ChartContext chart{state, canvas, host, settings, work.astronomy.days, work.astronomy.search, local_clock};
  build_chart(chart);
}

}  // namespace tw
