#include "shell/prediction_date.h"

#include <algorithm>

#include "ui/text_ui.h"

namespace tw {

int first_weekday_of_month(int month) {
  constexpr std::int64_t SECONDS_PER_DAY = 86400;
  constexpr int THURSDAY = 4;  // 1 January 1970
  // Days since 1970 of the first of the month, read at noon so that no
  // rounding of the instant can reach another day.
  const std::int64_t days = platform::unix_seconds_from_utc(PREDICTION_YEAR, month + 1, 1, 12) / SECONDS_PER_DAY;
  return static_cast<int>((days + THURSDAY) % 7);
}

void compute_first_weekday(CurrentSettings& settings) {
  settings.first_weekday = static_cast<std::int16_t>(first_weekday_of_month(settings.month));
}

void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today) {
  const int month = std::clamp(today.month, 1, 12) - 1;
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(std::clamp<int>(today.day, 1, days_in_month[static_cast<std::size_t>(month)]));
  compute_first_weekday(settings);
}

namespace {

constexpr int JANUARY = 0;
constexpr int DECEMBER = 11;
constexpr int DAYS_PER_WEEK = 7;

int length_of(int month) { return days_in_month[static_cast<std::size_t>(month)]; }

MonthDay week_earlier(MonthDay d) {
  if (d.day > DAYS_PER_WEEK) return {d.month, d.day - DAYS_PER_WEEK};
  if (d.month == JANUARY) return {JANUARY, 1};
  return {d.month - 1, d.day + length_of(d.month - 1) - DAYS_PER_WEEK};
}

MonthDay day_later(MonthDay d) {
  if (d.day < length_of(d.month)) return {d.month, d.day + 1};
  if (d.month == DECEMBER) return {DECEMBER, length_of(DECEMBER)};
  return {d.month + 1, 1};
}

MonthDay week_later(MonthDay d) {
  if (d.day < length_of(d.month) - (DAYS_PER_WEEK - 1)) return {d.month, d.day + DAYS_PER_WEEK};
  if (d.month == DECEMBER) return {DECEMBER, length_of(DECEMBER)};
  return {d.month + 1, d.day - (length_of(d.month) - DAYS_PER_WEEK)};
}

MonthDay day_earlier(MonthDay d) {
  if (d.day > 1) return {d.month, d.day - 1};
  if (d.month == JANUARY) return {JANUARY, 1};
  return {d.month - 1, length_of(d.month - 1)};
}

}  // namespace

MonthDay step_calendar_day(MonthDay date, int direction) {
  switch (direction) {
    case calendar_move::UP: return week_earlier(date);
    case calendar_move::RIGHT: return day_later(date);
    case calendar_move::DOWN: return week_later(date);
    case calendar_move::LEFT: return day_earlier(date);
    default: return date;
  }
}

}  // namespace tw
