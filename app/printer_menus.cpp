// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/printer_menus.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/cp437.h"
#include "printing/printer_table.h"
#include "settings/prediction_date.h"
#include "ui/menu_arrows.h"

namespace tw {

namespace {

// Titles and footers framed by ┤ and ├ so that they sit in the frame line.
constexpr std::string_view PAGE_TITLE = "\264 'Enter' Keeps 'ESC' Exits \303";
constexpr std::string_view PAGE_FOOTER = "   More   ";
constexpr std::string_view PORT_TITLE = "\264Connect to\303";
constexpr std::string_view PORT_FOOTER = "\264ESC Aborts\303";
constexpr int FOOTER_CENTRED = 0;

constexpr std::array<std::string_view, PORT_MENU_ROWS - 1> DEVICE_ROWS = {
    "LPT1", "LPT2", "LPT3", "-", "COM1", "COM2", "COM3", "COM4", "-",
};

// The widest row of the system printers' page whose page, with its frame
// and shadow, still fits the 80 columns from column 0.
constexpr std::size_t SYSTEM_ROW_LIMIT = 60;
constexpr int SCREEN_COLS = 80;
constexpr int MENU_PADDING = 5;  // a menu line is its longest text + 5 (ui/menu.cpp)
constexpr int FRAME_AND_SHADOW = 4;

MenuChainPosition page_position(int page) {
  if (page == 0) return MenuChainPosition::first;
  if (page == SYSTEM_PRINTER_PAGE) return MenuChainPosition::last;
  return MenuChainPosition::middle;
}

// Where the footer's arrows stand on a page whose lines are `width` wide:
// around its centred "More" (the models' pages: 11 columns in).
int arrows_offset(int width) { return (width - 8) / 2 + 1; }

// A page at (0, col) with the pages' title, footer and arrows; NO_MENU when it cannot open.
MenuWindow open_page(TextUi& ui, int col, std::span<const std::string_view> items, MenuChainPosition position) {
  const MenuWindow menu = ui.open_menu(0, col, PAGE_TITLE, items, FRAME_SINGLE);
  if (menu == NO_MENU) return menu;
  ui.window_footer(ui.menu_window(menu), PAGE_FOOTER, FOOTER_CENTRED);
  draw_menu_arrows(ui, col + arrows_offset(ui.menu(menu).width), static_cast<int>(items.size()) + 1, position);
  return menu;
}

std::string fitted(std::string text) {
  if (text.size() > SYSTEM_ROW_LIMIT) text = text.substr(0, SYSTEM_ROW_LIMIT - 1) + "~";
  return text;
}

void clear_system_printer(CurrentSettings& settings) { settings.system_printer.fill('\0'); }

// The names as the table stores them, padded to 24 characters: every page
// is then as wide as the others and its footer arrows fall where they should.
std::array<std::string_view, PRINTER_PAGE_ROWS> page_items(int page, int rows) {
  std::array<std::string_view, PRINTER_PAGE_ROWS> items{};
  for (int row = 0; row < rows; ++row)
    items[static_cast<std::size_t>(row)] = printer_models[static_cast<std::size_t>(page * PRINTER_PAGE_ROWS + row)].name;
  return items;
}

void set_output_port(CurrentSettings& settings, std::string_view port) {
  settings.output_port.fill('\0');
  std::copy_n(port.begin(), std::min(port.size(), OUTPUT_PORT_CHARS), settings.output_port.begin());
}

}  // namespace

int printer_page_rows(int page) {
  if (page < 0 || page >= PRINTER_PAGE_COUNT) return 0;
  return std::min(PRINTER_PAGE_ROWS, PRINTER_MODEL_COUNT - page * PRINTER_PAGE_ROWS);
}

std::string port_file_name(int month, int day) { return dated_print_file_name(month, day); }

std::vector<std::string> system_printer_rows(const SystemPrinterList& list) {
  if (!list.error.empty()) return {"#" + fitted(platform::cp437_from_utf8(list.error))};
  if (list.names.empty()) return {"#The system knows no printers."};
  std::vector<std::string> rows;
  for (const std::string& name : list.names) {
    if (rows.size() == PRINTER_PAGE_ROWS) break;
    rows.push_back(fitted(std::string(SYSTEM_PRINTER_ROW) + platform::cp437_from_utf8(name)));
  }
  return rows;
}

void choose_printer(Session& session) {
  PrinterPages pages;
  show_printer_page(session, pages);
}

namespace {

SystemPrinterList list_system_printers() {
  std::string error;
  const SystemPrinting* printing = load_system_printing(error);
  if (printing == nullptr) return {{}, {}, "No system printers: " + error};
  return printing->printers();
}

// The system printers' page: Left goes back to the models, Esc closes every
// page, a printer chosen is the printer from then on.
void show_system_printer_page(Session& session, PrinterPages& pages) {
  TextUi& ui = session.ui;
  if (!pages.system_printers) pages.system_printers = list_system_printers();
  const std::vector<std::string> rows = system_printer_rows(*pages.system_printers);
  std::vector<std::string_view> items(rows.begin(), rows.end());
  std::size_t longest = 0;
  for (const std::string& row : rows) longest = std::max(longest, row.size());  // as the menu measures: '#' too
  const int width = std::max(static_cast<int>(longest) + MENU_PADDING, MENU_MIN_WIDTH);
  const int col = std::max(0, std::min(SYSTEM_PRINTER_PAGE * PRINTER_PAGE_STEP, SCREEN_COLS - width - FRAME_AND_SHADOW));
  const MenuWindow menu = open_page(ui, col, items, MenuChainPosition::last);
  if (menu == NO_MENU) return;
  pages.done = false;
  int row = 0;
  while (!pages.done) {
    ui.limit_mouse_to_menu(1, col + 1, items);
    const int result = ui.run_menu(menu, paged_start(row));
    if (result == MENU_ESCAPED) {
      pages.done = true;
    } else if (result == MENU_LEFT) {
      pages.page = SYSTEM_PRINTER_PAGE - 1;
      break;
    } else if (result >= 0) {
      const std::string& name = pages.system_printers->names[static_cast<std::size_t>(result)];
      CurrentSettings& settings = session.settings;
      clear_system_printer(settings);
      std::copy_n(name.begin(), std::min(name.size(), SYSTEM_PRINTER_CHARS), settings.system_printer.begin());
      pages.done = true;
    } else {
      row = ui.menu_current(menu);
    }
  }
  ui.close_menu(menu);
}

}  // namespace

void show_printer_page(Session& session, PrinterPages& pages) {
  if (pages.page == SYSTEM_PRINTER_PAGE) return show_system_printer_page(session, pages);
  TextUi& ui = session.ui;
  const int page = pages.page;
  const int rows = printer_page_rows(page);
  if (rows == 0) return;
  const int col = page * PRINTER_PAGE_STEP;
  const auto all_items = page_items(page, rows);
  const std::span<const std::string_view> items = std::span(all_items).first(static_cast<std::size_t>(rows));

  const MenuWindow menu = open_page(ui, col, items, page_position(page));
  if (menu == NO_MENU) return;

  pages.done = false;
  int row = 0;
  while (!pages.done) {
    ui.limit_mouse_to_menu(1, col + 1, items);
    const int result = ui.run_menu(menu, paged_start(row));
    if (result == MENU_ESCAPED) {
      pages.done = true;
      break;
    }
    row = ui.menu_current(menu);
    if (result == MENU_RIGHT) {
      if (page + 1 > SYSTEM_PRINTER_PAGE) continue;
      // The row stays marked, without the bar, while the next page is on top.
      ui.paint_menu_item(menu, row, ui.menu_item_attr());
      pages.page = page + 1;
      show_printer_page(session, pages);
    } else if (result == MENU_LEFT) {
      if (page == 0) continue;
      pages.page = page - 1;
      break;
    } else {
      pages.done = choose_port(session, page * PRINTER_PAGE_ROWS + result) != 0;
    }
  }
  ui.close_menu(menu);
}

int choose_port(Session& session, int model) {
  if (!is_printer_model(model)) return 0;
  TextUi& ui = session.ui;
  CurrentSettings& settings = session.settings;

  // The file row is named after the prediction date each time the menu opens.
  const std::string file_name = port_file_name(settings.month + 1, settings.day);
  std::array<std::string_view, PORT_MENU_ROWS> rows{};
  std::copy(DEVICE_ROWS.begin(), DEVICE_ROWS.end(), rows.begin());
  rows.back() = file_name;

  const MenuWindow menu = ui.open_menu(PORT_MENU_ROW, PORT_MENU_COL, PORT_TITLE, rows, FRAME_SINGLE);
  if (menu == NO_MENU) return 0;
  ui.window_footer(ui.menu_window(menu), PORT_FOOTER, FOOTER_CENTRED);
  const int chosen = ui.run_menu(menu, 0);
  if (chosen >= 0) {
    settings.printer_model = static_cast<std::int16_t>(model);
    set_output_port(settings, rows[static_cast<std::size_t>(chosen)]);
    clear_system_printer(settings);
  }
  ui.close_menu(menu);
  return chosen >= 0 ? 1 : 0;
}

}  // namespace tw
