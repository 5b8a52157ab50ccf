#include "chart/chart_time.h"

#include <cstdio>

#include "shell/current_settings.h"

namespace tw {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Days from 1970-01-01 to 1 January of a year from 1970 on.
constexpr std::int64_t days_to_new_year(int year) {
  std::int64_t days = 0;
  for (int y = 1970; y < year; ++y) days += is_leap_year(y) ? 366 : 365;
  return days;
}
static_assert(days_to_new_year(1994) == 8766);

}  // namespace

std::int64_t chart_start(std::int16_t month, std::int16_t day, std::int16_t time_zone) {
  // Day of the year counts 1 January as 1; the chart starts the day before.
  const std::int64_t day_before = days_to_new_year(PREDICTION_YEAR) + day_of_year(month, day) - 2;
  return day_before * SECONDS_PER_DAY + (16 + static_cast<std::int64_t>(time_zone)) * 3600;
}

ColumnText format_column_time(int hour, int minute) {
  ColumnText text{};
  const unsigned h = static_cast<unsigned>(hour) % 24u;
  const unsigned m = static_cast<unsigned>(minute) % 60u;
  std::snprintf(text.data(), text.size(), "%u:%2.2u", h, m);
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
