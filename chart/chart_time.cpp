#include "chart/chart_time.h"

#include <cstdio>

#include "settings/calendar.h"

namespace tw {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

static_assert(days_since_1970(1994, 0, 1) == 8766);

}  // namespace

std::int64_t chart_start(int year, int month, int day, int time_zone) {
  const std::int64_t day_before = days_since_1970(year, month, day) - 1;
  return day_before * SECONDS_PER_DAY + (16 + static_cast<std::int64_t>(time_zone)) * 3600;
}

ColumnText format_column_time(int hour, int minute) {
  ColumnText text{};
  const unsigned h = static_cast<unsigned>(hour) % 24u;
  const unsigned m = static_cast<unsigned>(minute) % 60u;
  // "%u:%2.2u" by hand: the walk formats every column of every chart.
  std::size_t at = 0;
  if (h >= 10) text[at++] = static_cast<char>('0' + h / 10);
  text[at++] = static_cast<char>('0' + h % 10);
  text[at++] = ':';
  text[at++] = static_cast<char>('0' + m / 10);
  text[at++] = static_cast<char>('0' + m % 10);
  return text;
}

ColumnText column_time_text(std::int64_t start, int column, LocalClock local_clock) {
  const platform::LocalTime t = local_clock(column_instant(start, column));
  return format_column_time(t.hour, t.minute);
}

void fill_column_times(std::int64_t start, LocalClock local_clock, ColumnTimes& times) {
  times = {};
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
    times[static_cast<std::size_t>(column - 1)] = column_time_text(start, column, local_clock);
  }
}

}  // namespace tw
