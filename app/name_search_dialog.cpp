// SPDX-License-Identifier: GPL-2.0-or-later
// The search of the gazetteer by a sound-alike name: a name is typed, the
// places that sound like it are listed, and the one chosen becomes the
// current place as if it had been picked in the place menus.
#include <string>
#include <vector>

#include "app/headings.h"
#include "app/name_search_dialog.h"
#include "app/place_dialog_style.h"
#include "app/show_message.h"
#include "places/name_search.h"
#include "places/place_selection.h"

namespace tw {

namespace {

constexpr std::string_view SEARCH_PROMPT = "Please input a name for searching: ";
constexpr int SEARCH_FIELD_COL = 36;
constexpr std::string_view NOTHING_FOUND = " Sorry, none of the databased selections are similar. ";
constexpr int RESULT_MENU_ROW = 0;
constexpr int RESULT_MENU_COL = 20;
constexpr std::string_view RESULT_TITLE = " ENT keeps ESC exits ";
constexpr std::string_view MORE_FOOTER = " More! ";

// The typed text, or false when the field was left with Esc.  Enter on the
// untouched field searches for its template, which matches nothing.
bool ask_for_name(TextUi& ui, std::string& typed) {
  const WindowHandle window = open_entry_window(ui);
  if (window == NO_WINDOW) return false;
  ui.window_print_at(window, ENTRY_ROW, PROMPT_COL, SEARCH_PROMPT);
  const int result =
      ui.edit_text_field(window, ENTRY_ROW, SEARCH_FIELD_COL, NAME_FIELD_WIDTH, typed, NAME_FIELD_TEMPLATE);
  ui.close_window(window);
  return result != FIELD_ESCAPED;
}

// The result menu: heading rows are listed but cannot be chosen (their
// lines begin with '#'); " More! " says that more were found than shown.
void choose_result(Session& session, const SearchOutcome& found) {
  TextUi& ui = session.ui;
  std::vector<std::string> lines;
  for (const SearchResult& result : found.results) lines.push_back(search_result_line(result));
  const std::vector<std::string_view> items(lines.begin(), lines.end());
  const MenuWindow menu = ui.open_menu(RESULT_MENU_ROW, RESULT_MENU_COL, RESULT_TITLE, items, FRAME_SINGLE);
  if (menu == NO_MENU) return;
  if (found.more()) ui.window_footer(ui.menu_window(menu), MORE_FOOTER, 0);
  ui.limit_mouse_to_menu(RESULT_MENU_ROW + 1, RESULT_MENU_COL + 1, items);
  const int chosen = ui.run_menu(menu, 0);
  if (chosen >= 0) {
    set_selection(session.settings, found.results[static_cast<std::size_t>(chosen)].selection);
    apply_place_selection(session.settings, session.special_places);
  }
  ui.close_menu(menu);
}

}  // namespace

void search_by_name(Session& session) {
  TextUi& ui = session.ui;
  set_dialog_colours(ui);
  std::string typed;
  if (!ask_for_name(ui, typed)) return;
  const SearchOutcome found = search_places(typed);
  if (found.results.empty()) {
    show_message(ui, NOTHING_FOUND);
    return;
  }
  choose_result(session, found);
  show_heading(session);  // also after Esc in the result menu
}

}  // namespace tw
