// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/main_menu.h"

#include <cstdio>
#include <span>

#include "app/chart_display.h"
#include "app/date_dialog.h"
#include "app/headings.h"
#include "app/info_screen.h"
#include "app/name_search_dialog.h"
#include "app/place_menus.h"
#include "app/printer_menus.h"
#include "app/session_profile.h"
#include "app/special_places_editor.h"
#include "platform/output_file.h"
#include "settings/prediction_date.h"

namespace tw {

namespace {

constexpr std::string_view MAIN_MENU_TITLE = "\271 Tidewickers \314";  // ╣ and ╠ join the frame
constexpr int CHART_PAUSE_MS = 500;
constexpr const char* PROFILE_FAILURE_MESSAGE = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";
constexpr int DRIVER_RATIO_X = 8;  // the mouse driver's own mickeys per 8 pixels
constexpr int DRIVER_RATIO_Y = 16;

void set_main_menu_colours(TextUi& ui) { ui.set_menu_colours(MENU_ITEM_ATTR, MENU_FRAME_ATTR, HIGHLIGHT_ATTR); }

// The chart runs over a copy of the whole screen, which comes back half a
// second after it, whether it ended normally or by a Ctrl-Break.
void run_chart(Session& session) {
  TextUi& ui = session.ui;
  const std::vector<platform::Cell> screen =
      ui.save_rect(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1);
  session.chart_escape.reached = false;
  show_chart(session);
  session.platform.delay_ms(CHART_PAUSE_MS);
  ui.restore_rect(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1, screen);
}

void perform(Session& session, int choice) {
  switch (choice) {
    case 0: choose_place(session); break;
    case 1:
      select_date(session);
      show_printer_heading(session);
      break;
    case 2: run_chart(session); break;
    case 3:
      search_by_name(session);
      set_main_menu_colours(session.ui);
      break;
    case 4:
      edit_special_places(session);
      set_main_menu_colours(session.ui);
      break;
    case 5:
      choose_printer(session);
      show_printer_heading(session);
      break;
    case 6: show_info_screen(session); break;
    case MAIN_MENU_QUIT: session.exit_state = ExitState::quit; break;
    default: break;
  }
}

}  // namespace

int next_default_after(int previous_choice) {
  switch (previous_choice) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    case 3: return 2;
    case 4: return 0;
    case 5: return 2;
    default: return previous_choice;
  }
}

void start_up(Session& session) {
  TextUi& ui = session.ui;
  session.screen_copy.assign(static_cast<std::size_t>(platform::TEXT_ROWS * platform::TEXT_COLS), platform::Cell{});
  session.saved_cursor_pos = ui.save_cursor_pos();
  ui.hide_cursor();
  ui.save_rect(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1, session.screen_copy);

  ui.setup_mouse(MOUSE_CALL_MASK);
  ui.mouse_set_text_pointer(0, 0x0000, 0x3EE8);  // never shown

  ui.clear_screen(static_cast<std::uint8_t>(ui.set_text_attr(SCREEN_ATTR)));
  ui.set_cursor(0, 0);
  ui.draw_box(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1, FRAME_DOUBLE);

  read_profile(session);
  show_printer_heading(session);
  set_main_menu_colours(ui);
  session.main_menu = ui.open_menu(MAIN_MENU_ROW, MAIN_MENU_COL, MAIN_MENU_TITLE, main_menu_items, FRAME_DOUBLE);
  // The old profile stays untouched until the exit replaces it whole.
  if (!profile_file_writable(session)) session.exit_state = ExitState::no_profile;
  const auto port_before = session.settings.output_port;
  set_date_from_clock(session.settings, session.platform.today());
  if (session.settings.output_port != port_before) show_printer_heading(session);  // a dated print file followed
  show_heading(session);
}

void run_main_loop(Session& session) {
  TextUi& ui = session.ui;
  while (session.exit_state == ExitState::running) {
    // The pointer travels over the cells of the first seven items.
    ui.limit_mouse_to_menu(MAIN_MENU_ROW + 3, MAIN_MENU_COL + 1, std::span(main_menu_items).first(7));
    const int choice = ui.run_menu(session.main_menu, next_default_after(session.previous_choice));
    if (choice < 0) break;  // Esc or the right button quits like the last item
    if (choice > MAIN_MENU_QUIT) continue;
    session.previous_choice = choice;
    perform(session, choice);
  }
}

int shut_down(Session& session) {
  TextUi& ui = session.ui;
  ui.setup_mouse(0);  // the handler is no longer called
  ui.mouse_set_ratio(DRIVER_RATIO_X, DRIVER_RATIO_Y);
  ui.close_menu(session.main_menu);
  session.main_menu = NO_MENU;
  ui.restore_rect(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1, session.screen_copy);
  ui.set_cursor(session.saved_cursor_pos >> 8, session.saved_cursor_pos & 0xFF);
  ui.normal_cursor();
  // A profile that cannot be written at the end (the disk filled up, the
  // directory was made read-only meanwhile) is told like one that could not
  // be created at the start; the old file is then left as it was.
  const bool saved = session.exit_state != ExitState::no_profile && write_profile(session);
  if (!saved) {
    // On the user's own screen: a terminal leaves its full-screen page first.
    session.platform.release_display();
    std::fflush(stdout);
    // Where standard output takes nothing (a full disk, a closed pipe) the
    // line goes to standard error instead: the user is told either way.
    if (!platform::write_output_file("-", PROFILE_FAILURE_MESSAGE).empty()) std::fputs(PROFILE_FAILURE_MESSAGE, stderr);
    return PROFILE_FAILURE_STATUS;  // so that a script can tell
  }
  return 0;
}

}  // namespace tw
