// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/vector_chart.h"

#include "chart/vector_canvas.h"
#include "places/gazetteer.h"
#include "settings/calendar.h"

namespace tw {

namespace {

// Runs the shared chart drawing on a recording context instead of a display and hands back the
// recorded picture, titled with the settings' place, weekday and date.
constexpr std::string_view WEEKDAY_NAMES[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// With two colours the context records every nonzero colour index (after its low four bits are
// taken) as 1, so the 200-line picture's items hold just 0 and 1.
int colours_of_screen(int screen_lines) { return screen_lines == 200 ? 2 : 16; }

}  // namespace

std::string vector_chart_title(const CurrentSettings& settings) {
  const int year = settings.prediction_year, month = settings.month, day = settings.day;
  return display_place_name(settings.place_name) + ", " + std::string(WEEKDAY_NAMES[weekday_of(year, month, day)]) +
         " " + std::to_string(day) + " " + std::string(month_names[static_cast<std::size_t>(month)]) + " " +
         std::to_string(year);
}

VectorPicture draw_vector_chart(const CurrentSettings& settings, int chart_view, int screen_lines, ChartWork& work,
                                LocalClock local_clock, platform::GraphicsSurface* screen) {
  VectorContext graphics(platform::GRAPHICS_WIDTH, screen_lines, colours_of_screen(screen_lines));
  graphics.clear_device();
  VectorCanvas canvas(graphics);
  draw_chart_on(canvas, graphics.max_x(), graphics.max_y(), graphics.text_height("H"), settings, chart_view, work,
                local_clock);
  if (screen != nullptr) *screen = graphics.screen();
  // Taking the picture moves the recorded items out of the context, so it comes after all drawing.
  return graphics.take_picture(vector_chart_title(settings));
}

}  // namespace tw
