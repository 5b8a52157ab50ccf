// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/date_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/headings.h"
#include "settings/prediction_date.h"

namespace tw {

namespace {

constexpr int MONTH_MENU_ROW = 5;
constexpr int MONTH_MENU_COL = 8;
constexpr std::string_view MONTH_MENU_TITLE = "\266 Month ? \307";  // ╢ and ╟ join the frame
constexpr std::string_view WEEKDAY_HEADER = " Su Mo Tu We Th Fr Sa ";
constexpr std::string_view DAY_PROMPT = "Enter the beginning day: ";

struct Rect {
  int top, left, bottom, right;
};
constexpr Rect CALENDAR_WINDOW = {11, 48, 20, 71};
constexpr Rect DAY_WINDOW = {11, 12, 13, 44};
constexpr int DAY_PROMPT_ROW = 1;  // the window's one inside row
constexpr int DAY_PROMPT_COL = 2;
constexpr int DAY_FIELD_ROW = 1;
constexpr int DAY_FIELD_COL = 28;
constexpr int DAY_FIELD_WIDTH = 2;

constexpr std::uint8_t DAY_ATTR = MENU_ITEM_ATTR;
constexpr std::uint8_t CURRENT_DAY_ATTR = HIGHLIGHT_ATTR;
constexpr int DAYS_PER_WEEK = 7;
constexpr int FOOTER_CENTRED = 0;

int month_length(const CurrentSettings& s) { return days_in_month(s.prediction_year, s.month); }

// The month menu's bottom line while it waits for a key: the year and the
// keys that change it.
std::string year_footer(int year) { return " PgUp " + std::to_string(year) + " PgDn "; }


std::string two_digit_day(int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", day);
  return text;
}

// One week row: a blank, then seven cells "%2d " or three blanks.
std::string week_row(int week, int first_weekday, int length) {
  std::string row = " ";
  for (int weekday = 0; weekday < DAYS_PER_WEEK; ++weekday) {
    const int cell = week * DAYS_PER_WEEK + weekday;
    const bool in_month = cell >= first_weekday && cell < first_weekday + length;
    row += in_month ? two_digit_day(cell - first_weekday + 1) + " " : "   ";
  }
  return row;
}

WindowHandle open_shadowed(TextUi& ui, Rect r, int frame_style) {
  return ui.open_shadowed_window(r.top, r.left, r.bottom, r.right, frame_style);
}

// The calendar and the day field for `settings.month`, until the day is
// confirmed (true) or the field is left with Esc (false).  Arrow keys may
// have moved the month and day meanwhile; they stay moved either way.
bool enter_day(Session& session) {
  TextUi& ui = session.ui;
  CurrentSettings& s = session.settings;
  const WindowHandle calendar = open_shadowed(ui, CALENDAR_WINDOW, FRAME_SINGLE);
  compute_first_weekday(s);
  draw_calendar(ui, s);
  const WindowHandle day_window = open_shadowed(ui, DAY_WINDOW, FRAME_DOUBLE_HORIZONTAL);
  if (calendar == NO_WINDOW || day_window == NO_WINDOW) {
    ui.close_shadowed_window(day_window);
    ui.close_shadowed_window(calendar);
    return false;
  }
  ui.window_print_at(day_window, DAY_PROMPT_ROW, DAY_PROMPT_COL, DAY_PROMPT);
  s.day = static_cast<std::int16_t>(std::min(static_cast<int>(s.day), month_length(s)));

  // A typed 127 is no day anyway, but `escaped` says plainly how the field ended.
  bool escaped = false;
  const CalendarHook hook = [&](int direction) { move_calendar_day(session, day_window, direction); };
  ui.input_number(day_window, DAY_FIELD_ROW, DAY_FIELD_COL, DAY_FIELD_WIDTH, s.day, 1, month_length(s), s.day,
                  hook, &escaped);
  ui.close_shadowed_window(calendar);
  ui.close_shadowed_window(day_window);
  return !escaped;
}

// The date in force in the month menu: `date`'s month and its day, held to
// the month's length in the year now chosen (29 February becomes the 28th
// in a common year, and the 29th again in a leap year).
void put_date(CurrentSettings& s, MonthDay date) {
  s.month = static_cast<std::int16_t>(date.month);
  s.day = static_cast<std::int16_t>(std::min(date.day, month_length(s)));
  compute_first_weekday(s);
}

// PgUp and PgDn: the year before or after, within the years that can be
// chosen, for the date in force.  The place line of the heading shows the
// new year at once.
void step_prediction_year(Session& session, int years, MonthDay in_force) {
  CurrentSettings& s = session.settings;
  const int year = std::clamp(s.prediction_year + years, FIRST_PREDICTION_YEAR, LAST_PREDICTION_YEAR);
  if (year == s.prediction_year) {
    session.ui.beep();
    return;
  }
  s.prediction_year = static_cast<std::int16_t>(year);
  put_date(s, in_force);
  // The heading leaves the screen colours current; the calendar drawn next
  // uses the colours the month menu left.
  const std::uint8_t attr = session.ui.text_attr_current();
  draw_boxed_line(session.ui, heading_place_text(s), HEADING_PLACE_ROW);
  session.ui.set_text_attr(attr);
}

}  // namespace

CalendarCell calendar_cell(int first_weekday, int day) {
  const int n = first_weekday + day - 1;
  return {CALENDAR_FIRST_WEEK_ROW + n / DAYS_PER_WEEK,
          CALENDAR_FIRST_CELL_COL + CALENDAR_CELL_WIDTH * (n % DAYS_PER_WEEK)};
}

std::string calendar_title(const CurrentSettings& s) {
  std::string title(month_names[static_cast<std::size_t>(s.month)]);
  if (s.prediction_year != PREDICTION_YEAR) title += " " + std::to_string(s.prediction_year);
  return title;
}

void draw_calendar(TextUi& ui, const CurrentSettings& s) {
  ui.write_text_at(CALENDAR_TITLE_ROW, CALENDAR_COL, center_text(calendar_title(s), CALENDAR_WIDTH));
  ui.write_text_at(CALENDAR_HEADER_ROW, CALENDAR_COL, WEEKDAY_HEADER);
  for (int week = 0; week < CALENDAR_WEEK_ROWS; ++week)
    ui.write_text_at(CALENDAR_FIRST_WEEK_ROW + week, CALENDAR_COL,
                     week_row(week, s.first_weekday, month_length(s)));
}

void draw_calendar_day(TextUi& ui, const CurrentSettings& s, std::uint8_t attr) {
  const CalendarCell cell = calendar_cell(s.first_weekday, s.day);
  ui.set_cursor(cell.row, cell.col);
  ui.write_text(two_digit_day(s.day), attr);
}

void move_calendar_day(Session& session, WindowHandle day_window, int direction) {
  TextUi& ui = session.ui;
  CurrentSettings& s = session.settings;
  draw_calendar_day(ui, s, DAY_ATTR);
  const MonthDay moved = step_calendar_day(s.prediction_year, {s.month, s.day}, direction);
  const bool new_month = moved.month != s.month;
  s.month = static_cast<std::int16_t>(moved.month);
  s.day = static_cast<std::int16_t>(moved.day);
  if (new_month) {
    compute_first_weekday(s);
    draw_calendar(ui, s);
  }
  draw_calendar_day(ui, s, CURRENT_DAY_ATTR);

  ui.window_goto(day_window, DAY_FIELD_ROW, DAY_FIELD_COL);
  int row = 0, col = 0;
  ui.get_cursor_pos(row, col);
  ui.write_text(two_digit_day(s.day), field_attr);
  ui.set_cursor(row, col);
}

// The month menu's first pass takes the current month at once, so the
// dialog opens straight on the calendar; Esc in the day field abandons that
// month's calendar and comes back to the menu with the date the dialog
// began with (in the year now chosen); PgUp and PgDn there change the year;
// Esc there puts back the date and the year the dialog began with.
void select_date(Session& session) {
  TextUi& ui = session.ui;
  CurrentSettings& s = session.settings;
  const MonthDay started{s.month, s.day};
  const std::int16_t started_year = s.prediction_year;
  const MenuWindow menu =
      ui.open_menu(MONTH_MENU_ROW, MONTH_MENU_COL, MONTH_MENU_TITLE, month_names, FRAME_DOUBLE_VERTICAL);
  int start = immediate_start(s.month);
  while (menu != NO_MENU) {
    const bool first_pass = start >= immediate_start(0);
    if (!first_pass) ui.window_footer(ui.menu_window(menu), year_footer(s.prediction_year), FOOTER_CENTRED);
    const int chosen = ui.run_menu(menu, start, !first_pass);
    if (chosen == MENU_PAGE_UP || chosen == MENU_PAGE_DOWN) {
      step_prediction_year(session, chosen == MENU_PAGE_UP ? -1 : 1, started);
      start = ui.menu(menu).current;
      continue;
    }
    if (chosen == MENU_ESCAPED) {
      s.prediction_year = started_year;
      put_date(s, started);
      break;
    }
    s.month = static_cast<std::int16_t>(chosen);
    s.day = static_cast<std::int16_t>(started.day);  // the calendar holds it to the month's length
    if (enter_day(session)) break;
    put_date(s, started);  // the calendar left: its month and the arrows' moves are not the date
    start = s.month;
  }
  ui.close_menu(menu);
  follow_date_with_print_file(s);  // the main menu redraws the printer heading
  show_heading(session);
}

}  // namespace tw
