// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up, the main menu and the way out.
#pragma once

#include <array>
#include <string_view>

#include "app/session.h"

namespace tw {

inline constexpr int MAIN_MENU_ROW = 7;
inline constexpr int MAIN_MENU_COL = 18;
inline constexpr int MAIN_MENU_QUIT = 7;

inline constexpr std::array<std::string_view, 8> main_menu_items = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", "\4 Quit/Exit/End/Abort/Stop/Escape \4",
};

// The item the bar offers after a choice: the usual next step.  Place leads
// to date, date, search and printer lead to the chart, chart and special
// places lead back to place; the information item keeps the bar.
int next_default_after(int previous_choice);

// Saves the screen and cursor, sets up the mouse, frames the screen, reads
// the profile, draws the headings and opens the main menu.
void start_up(Session& session);

// Runs the main menu until the user quits (or at once returns when the
// profile file could not be created).
void run_main_loop(Session& session);

// Releases the mouse, closes the menu, restores the screen and cursor as
// they were found and writes the profile.  Gives the program's exit status:
// 0, or PROFILE_FAILURE_STATUS after the "Sorry" line when the profile
// could not be created at the start or written now.
inline constexpr int PROFILE_FAILURE_STATUS = 1;
int shut_down(Session& session);

}  // namespace tw
