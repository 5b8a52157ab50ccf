// SPDX-License-Identifier: GPL-2.0-or-later
// The date dialog: a month menu, the month's calendar and a day field whose
// arrow keys move the highlighted day across the calendar (and across
// month ends).
#pragma once

#include <cstdint>

#include "app/session.h"

namespace tw {

// The date dialog: month menu, calendar and day field; redraws the heading itself.
void select_date(Session& session);

// Screen geometry of the calendar: the title row, the weekday header and
// six week rows of seven cells of three columns.
inline constexpr int CALENDAR_TITLE_ROW = 12;
inline constexpr int CALENDAR_HEADER_ROW = 13;
inline constexpr int CALENDAR_FIRST_WEEK_ROW = 14;
inline constexpr int CALENDAR_WEEK_ROWS = 6;
inline constexpr int CALENDAR_COL = 49;
inline constexpr int CALENDAR_FIRST_CELL_COL = 50;
inline constexpr int CALENDAR_CELL_WIDTH = 3;
inline constexpr int CALENDAR_WIDTH = 22;

// Where the number of `day` stands in the calendar of a month beginning on
// `first_weekday`.
struct CalendarCell {
  int row = 0;
  int col = 0;
};
CalendarCell calendar_cell(int first_weekday, int day);

// The month title, the weekday header and the six week rows of
// `settings.month`, in the current text attribute.
void draw_calendar(TextUi& ui, const CurrentSettings& settings);

// The number of `settings.day` in its cell, in `attr`.
void draw_calendar_day(TextUi& ui, const CurrentSettings& settings, std::uint8_t attr);

// The day field's arrow-key hook: moves `settings.day` (and the month, when
// the move crosses its end; the calendar is then redrawn), highlights the
// day and writes it into the day field of `day_window`.  Direction
// calendar_move::NONE only highlights and writes.
void move_calendar_day(Session& session, WindowHandle day_window, int direction);

}  // namespace tw
