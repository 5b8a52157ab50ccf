// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/info_screen.h"

namespace tw {

// Holds the lines of the information page and shows them in a framed window that stays until the
// user responds, then closes it and returns to the caller. The array's size is also part of its
// declaration in the header, so adding a line means changing the number in both places; too few
// lines would compile and leave empty ones at the end.
const std::array<std::string_view, 12> info_text = {
    "                   Welcome to Tidewicker\n",
    "This program finds and graphically displays astronomic data needed to predict\n",
    " optimum wildlife activity times. Location, month and day can be changed.\n",
    "       See the accompanying READ.ME file for more operating details.\n",
    " Areas under the lower curve indicate predicted game activity. Higher is\n",
    " better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,\n",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB.\n",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,\n",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the\n",
    " graphics display, will format the display for the printer and send it to\n",
    " the selected output. A 'T' toggles the display. Each state has a version.\n",
    "                           Good Luck Fishin' !",
};

void show_info_screen(Session& session) {
  TextUi& ui = session.ui;
  ui.set_text_attr(INFO_ATTR);
  const WindowHandle window = ui.open_window(1, 1, 23, 78, FRAME_SINGLE);
  // Without a window there is nothing to print into or close, so the call ends without waiting for
  // a key.
  if (window == NO_WINDOW) return;
  for (const std::string_view line : info_text) ui.window_print(window, line);
  ui.window_footer(window, "<<< Strike a key when ready to proceed >>>", 0);
  ui.wait_key(false);  // a click ends the wait too; motion does not
  ui.close_window(window);
}

}  // namespace tw
