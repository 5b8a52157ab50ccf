// Everything of one run of the program: the machine, the current settings,
// the UI kit and the main menu.  The main menu hands the session to each of
// its actions.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_memory.h"
#include "platform/platform.h"
#include "shell/current_settings.h"
#include "ui/text_ui.h"

namespace tw {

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

  MenuWindow main_menu = NO_MENU;             // open for the whole run
  std::vector<platform::Cell> screen_copy;    // the whole screen as the program found it
  std::uint16_t saved_cursor_pos = 0;         // the cursor found at start: row << 8 | column
  ExitState exit_state = ExitState::running;
  int previous_choice = 3;                    // counts as "search" before the first choice
  ChartMemory chart;                          // kept from one chart to the next
};

}  // namespace tw
