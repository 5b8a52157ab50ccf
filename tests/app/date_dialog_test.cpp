// SPDX-License-Identifier: GPL-2.0-or-later
// The date dialog: month menu, calendar and day field, driven by key scripts.
#include <gtest/gtest.h>

#include "app/date_dialog.h"
#include "settings/prediction_date.h"
#include "tests/app/session_rig.h"

namespace tw::test {
namespace {

constexpr int DAY_FIELD_COL = 13 + 28;  // the day window's inside begins at column 13
constexpr int DAY_WINDOW_BOTTOM = 13;

struct DateRig : SessionRig {
  DateRig(std::string_view keys, int month, int day, int year = 1994) : SessionRig(keys) {
    session.settings.prediction_year = static_cast<std::int16_t>(year);
    session.settings.month = static_cast<std::int16_t>(month);
    session.settings.day = static_cast<std::int16_t>(day);
    compute_first_weekday(session.settings);
  }
  MonthDay date() const { return {session.settings.month, session.settings.day}; }
};

bool day_highlighted(const platform::TextScreen& screen, int month, int day) {
  const CalendarCell cell = calendar_cell(first_weekday_of_month(1994, month), day);
  return screen.at(cell.row, cell.col).attr == HIGHLIGHT_ATTR &&
         screen.at(cell.row, cell.col + 1).attr == HIGHLIGHT_ATTR;
}

TEST(DateDialog, OpensOnTheCalendarOfTheCurrentMonthAtOnce) {
  DateRig rig("Enter", 0, 15);
  select_date(rig.session);
  ASSERT_EQ(rig.machine.seen.size(), 1u);
  const platform::TextScreen& shown = rig.seen(0);
  EXPECT_TRUE(row_has(shown, 5, "\266 Month ? \307"));
  EXPECT_EQ(shown.at(6, 9).attr, HIGHLIGHT_ATTR) << "the bar on January";
  EXPECT_EQ(screen_text(shown, 12, 49, 22), center_text("January", 22));
  EXPECT_EQ(screen_text(shown, 13, 49, 22), " Su Mo Tu We Th Fr Sa ");
  // January 1994 begins on a Saturday and needs all six week rows.
  EXPECT_EQ(screen_text(shown, 14, 49, 22), std::string(19, ' ') + " 1 ");
  EXPECT_EQ(screen_text(shown, 19, 49, 22), " 30 31" + std::string(16, ' '));
  EXPECT_EQ((calendar_cell(6, 1).row), 14);
  EXPECT_EQ((calendar_cell(6, 1).col), 68);
  EXPECT_TRUE(day_highlighted(shown, 0, 15));
  EXPECT_EQ(shown.at(16, 65).attr, MENU_ITEM_ATTR) << "the 14th";
  EXPECT_EQ(screen_text(shown, 12, 15, 25), "Enter the beginning day: ");
  EXPECT_EQ(screen_text(shown, 12, DAY_FIELD_COL, 2), "15");
  EXPECT_EQ(shown.at(12, DAY_FIELD_COL).attr, field_attr);

  EXPECT_EQ(rig.date(), (MonthDay{0, 15}));
  EXPECT_TRUE(rig.all_closed());
  EXPECT_TRUE(row_has(rig.screen(), 2, "on January 15, 1994")) << "the heading is redrawn";
}

TEST(DateDialog, ArrowKeysMoveTheDayAcrossTheCalendar) {
  struct Case {
    MonthDay from;
    std::string_view moves;
    MonthDay to;
  };
  const Case cases[] = {
      {{0, 28}, "Down", {1, 4}},  // into February, whose calendar is drawn
      {{1, 3}, "Up", {0, 27}},
      {{11, 31}, "Right", {11, 31}},
      {{0, 1}, "Left", {0, 1}},
      {{0, 31}, "Right\nRight", {1, 2}},
      {{3, 15}, "type 9\nRight", {3, 16}},        // the moved day replaces a typed digit
      {{3, 15}, "mouse move 0 40", {3, 22}},      // the mouse moves it too
  };
  for (const Case& c : cases) {
    const std::string moves(c.moves);
    DateRig rig(moves + "\nEnter", c.from.month, c.from.day);
    select_date(rig.session);
    EXPECT_EQ(rig.date(), c.to) << c.moves;
    if (moves.find("mouse") != std::string::npos) continue;  // a mouse move reads no key
    const platform::TextScreen& shown = rig.seen_after(moves);
    EXPECT_EQ(screen_text(shown, 12, 49, 22), center_text(month_names[static_cast<std::size_t>(c.to.month)], 22))
        << c.moves;
    EXPECT_TRUE(day_highlighted(shown, c.to.month, c.to.day)) << c.moves;
    char field[3];
    std::snprintf(field, sizeof field, "%2d", c.to.day);
    EXPECT_EQ(screen_text(shown, 12, DAY_FIELD_COL, 2), field) << c.moves;
  }
}

TEST(DateDialog, DayOutsideTheMonthIsRefusedUntilRekeyed) {
  const std::string first = "type 31\nEnter", second = first + "\ntype 99\nEnter";
  DateRig rig(second + "\ntype 30\nEnter", 3, 15);
  select_date(rig.session);
  const platform::TextScreen& refused = rig.seen_after(first);
  EXPECT_TRUE(row_has(refused, DAY_WINDOW_BOTTOM, "\315 Out of Range, Rekey \315"));
  EXPECT_EQ(refused.at(DAY_WINDOW_BOTTOM, 12).ch, 212) << "still the double-lined frame";
  // The next entry redraws the frame in single lines, which erases the
  // message, before it is refused again.
  const platform::TextScreen& again = rig.seen_after(second);
  EXPECT_EQ(again.at(DAY_WINDOW_BOTTOM, 12).ch, 192);
  EXPECT_TRUE(row_has(again, DAY_WINDOW_BOTTOM, "\304 Out of Range, Rekey \304"));
  EXPECT_EQ(rig.date(), (MonthDay{3, 30}));
}

TEST(DateDialog, EscapeGoesBackToTheMonthMenuAndThenRestoresTheDate) {
  struct Case {
    MonthDay from;
    std::string_view keys;
    MonthDay to;
  };
  const Case cases[] = {
      {{3, 15}, "Esc\nEsc", {3, 15}},
      {{3, 28}, "Down\nRight\nEsc\nEsc", {3, 28}},    // the date the dialog began with
      {{3, 28}, "Down\nEsc\nEnter\nEnter", {3, 28}},   // the arrows' move to May is left with May's calendar
      {{3, 15}, "Esc\nDown\nEnter\nEnter", {4, 15}},
      {{0, 31}, "Esc\nDown\nEnter\nEnter", {1, 28}},   // the day cut to February's length
  };
  for (const Case& c : cases) {
    DateRig rig(c.keys, c.from.month, c.from.day);
    select_date(rig.session);
    EXPECT_EQ(rig.date(), c.to) << c.keys;
    EXPECT_TRUE(rig.all_closed()) << c.keys;
    EXPECT_TRUE(row_has(rig.screen(), 2, std::string(month_names[static_cast<std::size_t>(c.to.month)]) + " " +
                                             std::to_string(c.to.day) + ", 1994"))
        << c.keys;
  }
  // Back in the month menu the calendar is gone and the bar is on the
  // month of the date in force.
  DateRig rig("Down\nEsc\nEsc", 3, 28);
  select_date(rig.session);
  const platform::TextScreen& menu = rig.seen_after("Down\nEsc");
  EXPECT_EQ(menu.at(5 + 1 + 3, 9).attr, HIGHLIGHT_ATTR) << "April";
  EXPECT_EQ(menu.at(5 + 1 + 4, 9).attr, MENU_ITEM_ATTR);
  EXPECT_FALSE(row_has(menu, 13, "Su Mo Tu"));
}

// A month's calendar left with Esc is abandoned: back in the month menu
// the date is the one the dialog began with, so that PgUp and PgDn step
// that date's year, never the month whose calendar was left; and the 29th
// of February comes back with every year that has one.
TEST(DateDialog, TheYearStepsTheDateInForce) {
  struct Case {
    int year;
    MonthDay from;
    std::string_view keys;
    std::string_view heading_after;  // the keys after which the heading is read; "": at the end
    std::string_view heading;
    int to_year;
    MonthDay to;
  };
  const Case cases[] = {
      {2024, {1, 29}, "Esc\nPgUp\nPgDn\nEnter\nEnter", "Esc\nPgUp\nPgDn", "on February 29, 2024", 2024, {1, 29}},
      {2024, {1, 29}, "Esc\nPgUp\nEnter\nEnter", "Esc\nPgUp", "on February 28, 2023", 2023, {1, 28}},
      {2024, {1, 29}, "Esc\nPgDn\nPgDn\nPgDn\nPgDn\nEnter\nEnter", "Esc\nPgDn\nPgDn\nPgDn\nPgDn",
       "on February 29, 2028", 2028, {1, 29}},
      // The February chosen and left is not the date: January stays.
      {1994, {0, 15}, "Esc\nDown\nEnter\nEsc\nPgDn\nEnter\nEnter", "Esc\nDown\nEnter\nEsc\nPgDn",
       "on January 15, 1995", 1995, {0, 15}},
      // Nor is the day the arrows moved to and left.
      {1994, {3, 28}, "Down\nEsc\nPgDn\nEnter\nEnter", "Down\nEsc\nPgDn", "on April 28, 1995", 1995, {3, 28}},
      // A month chosen after a shorter one keeps the day the dialog began with.
      {1994, {0, 31}, "Esc\nDown\nEnter\nEsc\nDown 2\nEnter\nEnter", "", "on March 31, 1994", 1994, {2, 31}},
  };
  for (const Case& c : cases) {
    DateRig rig(c.keys, c.from.month, c.from.day, c.year);
    select_date(rig.session);
    const platform::TextScreen& shown = c.heading_after.empty() ? rig.screen() : rig.seen_after(c.heading_after);
    EXPECT_TRUE(row_has(shown, 2, std::string(c.heading))) << c.keys;
    EXPECT_EQ(rig.session.settings.prediction_year, c.to_year) << c.keys;
    EXPECT_EQ(rig.date(), c.to) << c.keys;
    EXPECT_TRUE(rig.all_closed()) << c.keys;
  }
}

// Back in the month menu PgUp and PgDn step the year; its footer and the
// heading show it; Esc there puts back the year with the date.
TEST(DateDialog, PageKeysOnTheMonthMenuChangeTheYear) {
  struct Case {
    int year;
    MonthDay from;
    std::string_view keys;
    int to_year;
    MonthDay to;
  };
  const Case cases[] = {
      {1994, {5, 21}, "Esc\nPgUp\nPgUp\nEnter\nEnter", 1992, {5, 21}},
      {1994, {5, 21}, "Esc\nPgDn\nEsc", 1994, {5, 21}},              // Esc restores the year too
      {2024, {1, 29}, "Esc\nPgDn\nEnter\nEnter", 2025, {1, 28}},     // no 29 February in 2025
      {2023, {1, 28}, "Esc\nPgDn\nEnter\nRight\nEnter", 2024, {1, 29}},
      {2100, {11, 31}, "Esc\nPgDn\nEnter\nEnter", 2100, {11, 31}},  // the last year
      {1900, {0, 1}, "Esc\nPgUp\nEnter\nEnter", 1900, {0, 1}},      // the first year
  };
  for (const Case& c : cases) {
    DateRig rig(c.keys, c.from.month, c.from.day, c.year);
    select_date(rig.session);
    EXPECT_EQ(rig.session.settings.prediction_year, c.to_year) << c.keys;
    EXPECT_EQ(rig.date(), c.to) << c.keys;
    EXPECT_TRUE(rig.all_closed()) << c.keys;
    EXPECT_TRUE(row_has(rig.screen(), 2, ", " + std::to_string(c.to_year) + " ")) << c.keys;
  }

  DateRig rig("Esc\nPgDn\nPgDn\nEnter\nEnter", 1, 15);
  select_date(rig.session);
  const platform::TextScreen& menu = rig.seen_after("Esc");
  EXPECT_TRUE(row_has(menu, 18, " PgUp 1994 PgDn ")) << "the month menu's footer";
  const platform::TextScreen& stepped = rig.seen_after("Esc\nPgDn");
  EXPECT_TRUE(row_has(stepped, 18, " PgUp 1995 PgDn "));
  EXPECT_TRUE(row_has(stepped, 2, "on February 15, 1995"));
  const platform::TextScreen& calendar = rig.seen_after("Esc\nPgDn\nPgDn\nEnter");
  EXPECT_EQ(screen_text(calendar, 12, 49, 22), center_text("February 1996", 22));
  EXPECT_EQ(screen_text(calendar, 18, 49, 22), " 25 26 27 28 29       ") << "1996 is a leap year";
  EXPECT_EQ(calendar.at(12, 55).attr, MENU_ITEM_ATTR) << "the calendar keeps the menu's colours";

  DateRig at_the_end("Esc\nPgDn\nEsc", 5, 1, 2100);
  select_date(at_the_end.session);
  EXPECT_EQ(at_the_end.machine.beeps(), 1);
}

}  // namespace
}  // namespace tw::test
