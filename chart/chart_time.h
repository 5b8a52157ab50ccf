// SPDX-License-Identifier: GPL-2.0-or-later
// The chart's time base: 640 columns of 6 minutes from the chart's start,
// 16:00 local standard time on the day before the chosen date, and the
// clock text of each column.
//
// The chart reads one clock throughout, the place's: its standard time, an
// hour ahead while the local-time rule says daylight-saving time is in
// force.  The rule (TZ, or the United States Eastern rules) gives only that
// flag, as it does for the day's sun and moon times, so the columns' hours,
// the midnight lines and the bands agree whatever zone TZ names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace tw {

inline constexpr int CHART_COLUMNS = 640;       // size of the per-column arrays
inline constexpr int LAST_CHART_COLUMN = 638;   // the walk uses columns 1 to 638
inline constexpr int COLUMN_SECONDS = 6 * 60;   // one column, the tide model's step
inline constexpr int COLUMN_TEXT_SIZE = 6;      // "23:59" and its terminating zero

// The chart's first instant, as seconds since 1970-01-01 00:00 UT: 16:00
// local standard time on the day before year / month (0..11) / day, for a
// place time_zone whole hours west of Greenwich.  1 January starts on
// 31 December of the year before.
std::int64_t chart_start(int year, int month, int day, int time_zone);

// The instant of column (1 for the first) of a chart.
constexpr std::int64_t column_instant(std::int64_t start, int column) {
  return start + static_cast<std::int64_t>(column - 1) * COLUMN_SECONDS;
}

using ColumnText = std::array<char, COLUMN_TEXT_SIZE>;

// The conversion of an instant to the local clock (the program passes
// platform::local_time); the chart reads its daylight-saving flag.
using LocalClock = platform::LocalTime (*)(std::int64_t unix_seconds);

// A local clock read at many instants: where it is one of the platform's
// own clocks following the program's zone rules (platform::zone_rules_of),
// the daylight-saving flag comes from the rules directly and the rules say
// when it may change next; any other clock is called at each instant.
// The answers are the clock's own either way.
class ClockReader {
 public:
  explicit ClockReader(LocalClock clock);

  LocalClock clock() const { return clock_; }
  bool daylight_saving(std::int64_t instant) const;
  // The first instant after `instant` at which the flag may change (the
  // next transition of the rules), or nothing where that is not known.
  std::optional<std::int64_t> next_change(std::int64_t instant) const;

 private:
  LocalClock clock_;
  const platform::ZoneRules* rules_;
};

// The place's clock at an instant: time_zone whole hours west of
// Greenwich, one hour less while local_clock says daylight-saving time is
// in force; the flag is reported with it.
platform::LocalTime place_time(std::int64_t instant, int time_zone, LocalClock local_clock);

// A clock reading as the chart shows it: "%d:%2.2d" of hour and minute
// ("16:00", "0:06").
ColumnText format_column_time(int hour, int minute);

// The clock text of one column, on the place's clock.
ColumnText column_time_text(std::int64_t start, int column, int time_zone, LocalClock local_clock);

// The local clock of every column, as the walk reads it.  Slot i - 1 holds
// column i, for columns 1 to 638.
struct ColumnClock {
  int hour = 0;
  int minute = 0;
  bool daylight_saving = false;
};
using ColumnClocks = std::array<ColumnClock, CHART_COLUMNS>;

// The same readings as place_time gives column by column: stepped from one
// reading of the flag at the first column, read again only where the rules
// change it (ClockReader::next_change); with a clock whose changes are not
// known, one conversion an hour (every tenth column), the columns between
// stepped from the first where the flag is the same at both ends of the
// hour and converted one by one in an hour with a change.
void column_clocks(std::int64_t start, int time_zone, LocalClock local_clock, ColumnClocks& clocks);
void column_clocks(std::int64_t start, int time_zone, const ClockReader& reader, ColumnClocks& clocks);

// Slot i - 1 holds the clock text of column i, for columns 1 to 638; the
// two slots after them are left empty.
using ColumnTimes = std::array<ColumnText, CHART_COLUMNS>;
void fill_column_times(std::int64_t start, int time_zone, LocalClock local_clock, ColumnTimes& times);

}  // namespace tw
