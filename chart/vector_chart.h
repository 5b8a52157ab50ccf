// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as a vector picture, made without a screen: the same walk and
// drawing as the screen's (chart_picture.h), recorded by the vector canvas.
// Pure: the settings and the day events in, a picture out; nothing is
// shared between calls, so pictures can be made on many threads at once.
#pragma once

#include <string>

#include "chart/chart_picture.h"
#include "chart/vector_picture.h"
#include "settings/current_settings.h"

namespace tw {

// What a picture of the settings' place and date says in words:
// "Sandy Hook, Tuesday 21 June 1994" (code page 437, as the place's name).
std::string vector_chart_title(const CurrentSettings& settings);

// Draws the chart of `settings` in `chart_view` for a screen of
// `screen_lines` lines (480, 350 or 200; the picture is 640 pixels wide and
// as high as that screen).  The day events and the search record of `work`
// are filled, unless work.state.skip_astronomy is set, when the days it
// holds are drawn.  `screen`, when given, receives the screen's pixels as
// the graphics layer drew them alongside (the same as draw_chart_picture).
VectorPicture draw_vector_chart(const CurrentSettings& settings, int chart_view, int screen_lines, ChartWork& work,
                                LocalClock local_clock, platform::GraphicsSurface* screen = nullptr);

}  // namespace tw
