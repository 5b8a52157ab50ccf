// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_time.h"

#include <algorithm>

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
  // "%d:%2.2d", written out by hand: the walk formats 638 of them.
  ColumnText text{};
  const unsigned h = static_cast<unsigned>(hour) % 24u;
  const unsigned m = static_cast<unsigned>(minute) % 60u;
  std::size_t k = 0;
  if (h >= 10) text[k++] = static_cast<char>('0' + h / 10);
  text[k++] = static_cast<char>('0' + h % 10);
  text[k++] = ':';
  text[k++] = static_cast<char>('0' + m / 10);
  text[k++] = static_cast<char>('0' + m % 10);
  return text;
}

platform::LocalTime place_time(std::int64_t instant, int time_zone, LocalClock local_clock) {
  const bool daylight_saving = local_clock(instant).daylight_saving;
  const std::int64_t offset = (static_cast<std::int64_t>(daylight_saving ? 1 : 0) - time_zone) * 3600;
  return platform::clock_reading(instant + offset, daylight_saving);
}

namespace {

ColumnClock reading_of(const platform::LocalTime& t) { return {t.hour, t.minute, t.daylight_saving}; }

}  // namespace

void column_clocks(std::int64_t start, int time_zone, LocalClock local_clock, ColumnClocks& clocks) {
  constexpr int HOUR_COLUMNS = 10;
  clocks = {};
  platform::LocalTime first = place_time(column_instant(start, 1), time_zone, local_clock);
  for (int column = 1; column <= LAST_CHART_COLUMN; column += HOUR_COLUMNS) {
    const int last = std::min(column + HOUR_COLUMNS, LAST_CHART_COLUMN);
    const platform::LocalTime end = place_time(column_instant(start, last), time_zone, local_clock);
    const bool steady = first.daylight_saving == end.daylight_saving;
    const int first_minute_of_day = first.hour * 60 + first.minute;
    for (int c = column; c < last || (c == last && last == LAST_CHART_COLUMN); ++c) {
      ColumnClock& out = clocks[static_cast<std::size_t>(c - 1)];
      if (c == column) {
        out = reading_of(first);
      } else if (c == last) {
        out = reading_of(end);
      } else if (steady) {
        const int minute_of_day = (first_minute_of_day + (c - column) * COLUMN_SECONDS / 60) % (24 * 60);
        out = {minute_of_day / 60, minute_of_day % 60, first.daylight_saving};
      } else {
        out = reading_of(place_time(column_instant(start, c), time_zone, local_clock));
      }
    }
    first = end;
  }
}

ColumnText column_time_text(std::int64_t start, int column, int time_zone, LocalClock local_clock) {
  const platform::LocalTime t = place_time(column_instant(start, column), time_zone, local_clock);
  return format_column_time(t.hour, t.minute);
}

void fill_column_times(std::int64_t start, int time_zone, LocalClock local_clock, ColumnTimes& times) {
  ColumnClocks clocks;
  column_clocks(start, time_zone, local_clock, clocks);
  times = {};
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
    const ColumnClock& c = clocks[static_cast<std::size_t>(column - 1)];
    times[static_cast<std::size_t>(column - 1)] = format_column_time(c.hour, c.minute);
  }
}

}  // namespace tw
