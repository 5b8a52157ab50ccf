// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/calendar.h"

namespace tw {

namespace {

constexpr int JANUARY = 0;
constexpr int DECEMBER = 11;
constexpr int DAYS_PER_WEEK = 7;

MonthDay week_earlier(int year, MonthDay d) {
  if (d.day > DAYS_PER_WEEK) return {d.month, d.day - DAYS_PER_WEEK};
  if (d.month == JANUARY) return {JANUARY, 1};
  return {d.month - 1, d.day + days_in_month(year, d.month - 1) - DAYS_PER_WEEK};
}

MonthDay day_later(int year, MonthDay d) {
  if (d.day < days_in_month(year, d.month)) return {d.month, d.day + 1};
  if (d.month == DECEMBER) return {DECEMBER, days_in_month(year, DECEMBER)};
  return {d.month + 1, 1};
}

MonthDay week_later(int year, MonthDay d) {
  const int length = days_in_month(year, d.month);
  if (d.day < length - (DAYS_PER_WEEK - 1)) return {d.month, d.day + DAYS_PER_WEEK};
  if (d.month == DECEMBER) return {DECEMBER, days_in_month(year, DECEMBER)};
  return {d.month + 1, d.day - (length - DAYS_PER_WEEK)};
}

MonthDay day_earlier(int year, MonthDay d) {
  if (d.day > 1) return {d.month, d.day - 1};
  if (d.month == JANUARY) return {JANUARY, 1};
  return {d.month - 1, days_in_month(year, d.month - 1)};
}

}  // namespace

MonthDay step_calendar_day(int year, MonthDay date, int direction) {
  switch (direction) {
    case calendar_move::UP: return week_earlier(year, date);
    case calendar_move::RIGHT: return day_later(year, date);
    case calendar_move::DOWN: return week_later(year, date);
    case calendar_move::LEFT: return day_earlier(year, date);
    default: return date;
  }
}

}  // namespace tw
