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

namespace {

// Seconds to add to UT for the local clock reading `t` of `instant`.
std::int64_t utc_offset(const platform::LocalTime& t, std::int64_t instant) {
  const std::int64_t local =
      days_since_1970(t.year, t.month - 1, t.day) * SECONDS_PER_DAY + t.hour * 3600 + t.minute * 60 + t.second;
  return local - instant;
}

ColumnClock reading_of(const platform::LocalTime& t) { return {t.hour, t.minute, t.daylight_saving}; }

}  // namespace

void column_clocks(std::int64_t start, LocalClock local_clock, ColumnClocks& clocks) {
  constexpr int HOUR_COLUMNS = 10;
  clocks = {};
  platform::LocalTime first = local_clock(column_instant(start, 1));
  for (int column = 1; column <= LAST_CHART_COLUMN; column += HOUR_COLUMNS) {
    const int last = std::min(column + HOUR_COLUMNS, LAST_CHART_COLUMN);
    const std::int64_t first_instant = column_instant(start, column);
    const platform::LocalTime end = local_clock(column_instant(start, last));
    const std::int64_t offset = utc_offset(first, first_instant);
    const bool steady = offset == utc_offset(end, column_instant(start, last)) &&
                        first.daylight_saving == end.daylight_saving;
    for (int c = column; c < last || (c == last && last == LAST_CHART_COLUMN); ++c) {
      ColumnClock& out = clocks[static_cast<std::size_t>(c - 1)];
      if (c == column) {
        out = reading_of(first);
      } else if (c == last) {
        out = reading_of(end);
      } else if (steady) {
        const std::int64_t local = column_instant(start, c) + offset;
        const std::int64_t second_of_day = ((local % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
        out = {static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60), first.daylight_saving};
      } else {
        out = reading_of(local_clock(column_instant(start, c)));
      }
    }
    first = end;
  }
}

ColumnText column_time_text(std::int64_t start, int column, LocalClock local_clock) {
  const platform::LocalTime t = local_clock(column_instant(start, column));
  return format_column_time(t.hour, t.minute);
}

void fill_column_times(std::int64_t start, LocalClock local_clock, ColumnTimes& times) {
  ColumnClocks clocks;
  column_clocks(start, local_clock, clocks);
  times = {};
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) {
    const ColumnClock& c = clocks[static_cast<std::size_t>(column - 1)];
    times[static_cast<std::size_t>(column - 1)] = format_column_time(c.hour, c.minute);
  }
}

}  // namespace tw
