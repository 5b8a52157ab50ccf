// SPDX-License-Identifier: GPL-2.0-or-later
// Everything of one run of the program: the machine, the current settings,
// the UI kit and the main menu.  The main menu hands the session to each of
// its actions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_memory.h"
#include "places/special_places.h"
#include "platform/platform.h"
#include "settings/current_settings.h"
#include "ui/text_ui.h"

namespace tw {

// The chart's recovery point: the main menu sets it before showing the
// chart; a Ctrl-Break during the chart marks it reached and unwinds there.
struct ChartEscape {
  bool reached = false;
};

enum class ExitState {
  running,     // the main menu runs
  quit,        // the user chose to quit
  no_profile,  // the profile file could not be created: the menu never runs
};

struct Session {
  explicit Session(platform::Platform& machine) : platform(machine), ui(machine, settings) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Platform& platform;
  CurrentSettings settings;
  TextUi ui;  // after `settings`, which it refers to
  // The user's own places, for the whole run: `settings.place_name` may
  // point into their name buffers.
  SpecialPlaces special_places;
  // The name of the current place when it was a special place whose slot
  // has since been emptied or refilled by a deletion: the heading keeps
  // showing the place the predictions are still made for.
  std::array<char, SPECIAL_PLACE_NAME_CHARS + 1> kept_place_name{};

  MenuWindow main_menu = NO_MENU;             // open for the whole run
  std::vector<platform::Cell> screen_copy;    // the whole screen as the program found it
  std::uint16_t saved_cursor_pos = 0;         // the cursor found at start: row << 8 | column
  ExitState exit_state = ExitState::running;
  int previous_choice = 3;                    // counts as "search" before the first choice
  ChartMemory chart;                          // kept from one chart to the next
  ChartEscape chart_escape;                   // reached after a Ctrl-Break in the chart
};

}  // namespace tw
