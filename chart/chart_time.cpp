// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_time.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/civil_days.h"
#include "platform/zone_rules.h"
#include "settings/calendar.h"

namespace tw {

namespace {

using platform::SECONDS_PER_DAY;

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

ClockReader::ClockReader(LocalClock clock) : clock_(clock), rules_(platform::zone_rules_of(clock)) {}

bool ClockReader::daylight_saving(std::int64_t instant) const {
  return rules_ != nullptr ? platform::zone_offset_at(*rules_, instant).daylight_saving : clock_(instant).daylight_saving;
}

std::optional<std::int64_t> ClockReader::next_change(std::int64_t instant) const {
  if (rules_ == nullptr) return std::nullopt;
  const std::vector<platform::ZoneTransition>& t = rules_->transitions;
  const auto next = std::upper_bound(t.begin(), t.end(), instant, [](std::int64_t s, const platform::ZoneTransition& x) {
    return s < x.at_unix_seconds;
  });
  if (next != t.end()) return next->at_unix_seconds;
  // After the last transition: its offset for good, or a yearly rule whose
  // changes are not listed.
  if (rules_->after_last) return std::nullopt;
  return std::numeric_limits<std::int64_t>::max();
}

platform::LocalTime place_time(std::int64_t instant, int time_zone, LocalClock local_clock) {
  const bool daylight_saving = local_clock(instant).daylight_saving;
  const std::int64_t offset = (static_cast<std::int64_t>(daylight_saving ? 1 : 0) - time_zone) * 3600;
  return platform::clock_reading(instant + offset, daylight_saving);
}

namespace {

// The place's clock at an instant with the flag in force there, as
// place_time reads it.
ColumnClock clock_at(std::int64_t instant, int time_zone, bool daylight_saving) {
  const std::int64_t local = instant + (static_cast<std::int64_t>(daylight_saving ? 1 : 0) - time_zone) * 3600;
  const std::int64_t of_day = ((local % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  return {static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60), daylight_saving};
}

// One conversion an hour, for a clock whose changes are not known.
void hourly_column_clocks(std::int64_t start, int time_zone, const ClockReader& reader, ColumnClocks& clocks) {
  constexpr int HOUR_COLUMNS = 10;
  const auto reading = [&](int column) {
    const std::int64_t instant = column_instant(start, column);
    return clock_at(instant, time_zone, reader.daylight_saving(instant));
  };
  ColumnClock first = reading(1);
  for (int column = 1; column <= LAST_CHART_COLUMN; column += HOUR_COLUMNS) {
    const int last = std::min(column + HOUR_COLUMNS, LAST_CHART_COLUMN);
    const ColumnClock end = reading(last);
    const bool steady = first.daylight_saving == end.daylight_saving;
    const int first_minute_of_day = first.hour * 60 + first.minute;
    for (int c = column; c < last || (c == last && last == LAST_CHART_COLUMN); ++c) {
      ColumnClock& out = clocks[static_cast<std::size_t>(c - 1)];
      if (c == column) {
        out = first;
      } else if (c == last) {
        out = end;
      } else if (steady) {
        const int minute_of_day = (first_minute_of_day + (c - column) * COLUMN_SECONDS / 60) % (24 * 60);
        out = {minute_of_day / 60, minute_of_day % 60, first.daylight_saving};
      } else {
        out = reading(c);
      }
    }
    first = end;
  }
}

}  // namespace

void column_clocks(std::int64_t start, int time_zone, LocalClock local_clock, ColumnClocks& clocks) {
  column_clocks(start, time_zone, ClockReader(local_clock), clocks);
}

void column_clocks(std::int64_t start, int time_zone, const ClockReader& reader, ColumnClocks& clocks) {
  clocks = {};
  std::int64_t instant = column_instant(start, 1);
  std::optional<std::int64_t> next = reader.next_change(instant);
  if (!next) {
    hourly_column_clocks(start, time_zone, reader, clocks);
    return;
  }
  std::int64_t change = *next;
  // The reading is kept in plain variables and each field stored on its
  // own: copying the struct back from memory after writing its fields one
  // by one stalls the processor at every column.
  ColumnClock first = clock_at(instant, time_zone, reader.daylight_saving(instant));
  int hour = first.hour, minute = first.minute;
  bool daylight_saving = first.daylight_saving;
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column, instant += COLUMN_SECONDS) {
    if (instant >= change) {
      const ColumnClock c = clock_at(instant, time_zone, reader.daylight_saving(instant));
      hour = c.hour;
      minute = c.minute;
      daylight_saving = c.daylight_saving;
      next = reader.next_change(instant);
      if (!next && column < LAST_CHART_COLUMN) {
        hourly_column_clocks(start, time_zone, reader, clocks);
        return;
      }
      change = next ? *next : std::numeric_limits<std::int64_t>::max();
    } else if (column > 1) {
      // Six minutes on, on the same clock.
      minute += COLUMN_SECONDS / 60;
      if (minute >= 60) {
        minute -= 60;
        hour = hour == 23 ? 0 : hour + 1;
      }
    }
    ColumnClock& out = clocks[static_cast<std::size_t>(column - 1)];
    out.hour = hour;
    out.minute = minute;
    out.daylight_saving = daylight_saving;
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
