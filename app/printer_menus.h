// SPDX-License-Identifier: GPL-2.0-or-later
// The printer and port menus of the main menu's "Assign a printer and output
// port": the 124 printer models on six pages that cascade to the right, the
// menu of outputs the chosen model prints to, and after the models a page of
// the system's printers (CUPS), each "System printer: NAME".
//
// `choose_printer` runs them; `printer_model` and `output_port` of the
// settings change together, and only when a port is chosen, which also
// ends the choice of a system printer; choosing a system printer leaves
// them as they are (the profile keeps them for older readers).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "printing/system_printing.h"

namespace tw {

// The printer model pages and the port menu.
void choose_printer(Session& session);

inline constexpr int PRINTER_PAGE_ROWS = 22;   // models on a full page
inline constexpr int PRINTER_PAGE_COUNT = 6;   // pages 0 to 5; the last one holds 14
inline constexpr int PRINTER_PAGE_STEP = 9;    // columns between the left edges of two pages
inline constexpr int PORT_MENU_ROW = 4;
inline constexpr int PORT_MENU_COL = 23;
inline constexpr int PORT_MENU_ROWS = 10;      // three LPT, four COM, two separators, the file
inline constexpr int SYSTEM_PRINTER_PAGE = PRINTER_PAGE_COUNT;  // after the models' pages
inline constexpr std::string_view SYSTEM_PRINTER_ROW = "System printer: ";

// One run of the printer menus.
struct PrinterPages {
  int page = 0;       // the page shown last
  bool done = false;  // a port or a system printer was chosen, or Esc pressed: every open page closes
  // The system's printers, asked for when their page first opens.
  std::optional<SystemPrinterList> system_printers;
};

// The rows of the system printers' page: "System printer: NAME" for each
// (the first 22; a name in code page 437, cut to fit the screen), or one row
// that cannot be chosen saying why there are none.
std::vector<std::string> system_printer_rows(const SystemPrinterList& list);

// Models on a page: 22, or 14 on the last page; 0 for a page that does not exist.
int printer_page_rows(int page);

// The print file of a prediction date: "F%02d%02d.DAT" with the month 1 to
// 12 and the day, "F0415.DAT" for April 15.
std::string port_file_name(int month, int day);

// Shows page `pages.page` at row 0, column 9 x page, and handles its keys:
// Right opens the next page on top of it (and comes back here when that
// page is left with Left), Left on any page but the first closes it, Esc
// closes every page, a model chosen opens the port menu.  The page after the
// models' is the system printers' (moved left as far as its width needs to
// stay on the screen); a system printer chosen there is the printer from
// then on.  Every page opened is closed before its call returns.
void show_printer_page(Session& session, PrinterPages& pages);

// The port menu for printer model 0 to 123: 0 when it was left with Esc (the
// settings unchanged), 1 after setting `printer_model` to `model` and
// `output_port` to the chosen row.
int choose_port(Session& session, int model);

}  // namespace tw
