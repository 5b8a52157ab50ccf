// SPDX-License-Identifier: GPL-2.0-or-later
// Harmonic tide prediction for the chart: the water height every 6 minutes
// from the harmonic constants of a reference station, shifted in time to the
// chosen station.
//
// Built for speed: angles are binary units of 8192 to a turn, cosines come
// from a quarter-turn table, and each constituent's phase advances by one
// addition per step.  All working values are 32-bit floats.
#pragma once

#include <array>
#include <cstdint>

#include "tide/constituent_year.h"
#include "tide/constituents.h"
#include "tide/harmonic_station.h"

namespace tw {

inline constexpr int TURN_UNITS = 8192;
inline constexpr float DEGREES_TO_UNITS = 22.755556f;  // 8192 / 360
inline constexpr int TIDE_STEP_MINUTES = 6;            // one chart column
inline constexpr int COSINE_TABLE_SIZE = TURN_UNITS / 4 + 1;

// cos(k * 360/8192 deg) for k = 0..2048, rounded to six decimal places and
// held as 32-bit floats: entry 0 is 1, entry 1024 is 0.707107, entry 2048 is 0.
extern const std::array<float, COSINE_TABLE_SIZE> cosine_table;

// Slots for the active constituents, CONSTITUENT_COUNT rounded up to whole
// groups of eight (the column step works on eight at a time with AVX2,
// four at a time otherwise).
inline constexpr int CONSTITUENT_SLOTS = (CONSTITUENT_COUNT + 7) / 8 * 8;

// Columns computed together: a whole chart's 638 rounded up to whole blocks
// of the column step (tide/tide_columns.h).  next_tide_height hands them
// out one by one and computes the next batch when they run out.
inline constexpr int TIDE_BATCH_COLUMNS = 640;

// The model's state for one chart, rebuilt by prepare_tide.  Slot j <
// active_count holds the j-th constituent with a non-zero amplitude at the
// station, in table order; the slots after them are zero.  `argument` holds
// the arguments of the first column not yet computed: heights are computed
// a batch of columns ahead and wait in `ahead`.
struct TideState {
  int active_count = 0;
  alignas(32) std::array<float, CONSTITUENT_SLOTS> amplitude{};  // feet, node factor applied
  alignas(32) std::array<float, CONSTITUENT_SLOTS> step{};       // angle units per 6-minute step
  alignas(32) std::array<float, CONSTITUENT_SLOTS> argument{};   // angle units, [0, 8192)
  float mean_sea_level = 0.0f;  // feet above the chart's zero line
  alignas(32) std::array<float, TIDE_BATCH_COLUMNS> ahead{};  // heights of the next columns
  int ahead_used = TIDE_BATCH_COLUMNS;                        // how many of them were handed out
};

// Hours of a time written as hours x 100 + minutes.
//   Given: hhmm, hours x 100 + minutes, the sign applying to the whole.
//   Returned: hours: 113 is 1 h 13 min, -119 is -(1 h 19 min).
//   Edges: none; the minutes are not checked to be below 60.
//   Method: hhmm / 100 hours plus the rest / 0.6, in 32-bit floats.
float hhmm_to_hours(std::int16_t hhmm);

// A constituent's phase at the year's origin.
//   Given: equilibrium_argument and epoch, tenths of a degree.
//   Returned: angle units (8192 to a turn) in [0, 8192).
//   Edges: 360 is added to a negative difference (an epoch of 2 against an
//   argument of 1 gives 359.9 deg).
//   Method: (equilibrium argument - epoch) / 10 degrees, times DEGREES_TO_UNITS.
float constituent_phase_units(std::int16_t equilibrium_argument, std::int16_t epoch);

// The date a tide curve is prepared for.
struct TideDate {
  int year = 1994;
  int month = 0;  // 0 = January
  int day = 1;
};

// Prepares the tide of one chart.
//   Given: station, the reference station's harmonic constants; year_table,
//   the node factors and equilibrium arguments of the date's year;
//   tide_time_offset, the station's time offset from its reference, hours x
//   100 + minutes, later positive; date, the chosen date.
//   Returned: state, positioned at the chart's first column, 16:00 local
//   standard time on the day before the date, less the offset.
//   Edges: a chart of 1 January starts before the year's origin and one of
//   the last days of December runs past the year's end: both use the table
//   of the chosen date's year throughout, so the curve is continuous.
//   Method: the time origin is the origin of the year table's arguments,
//   00:00 on 1 January of the date's year; hours are counted from it as
//   24 * (day of year - 1) - 8 - offset; each active constituent's argument
//   starts at speed * hours + phase and steps by speed / 10 per column.
void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, std::int16_t tide_time_offset,
                  TideDate date, TideState& state);

// The same with the year table of an earlier year, so that the tide of
// several days is one curve across the end of a year (the way a chart of
// 31 December draws it).
//   Given: table_year, the year of year_table: the date's year or an earlier
//   one; the rest as above.
//   Returned: as above.
//   Edges: with table_year equal to the date's year it is the function above.
//   Method: as above, hours counted from 00:00 local standard time on
//   1 January of `table_year`.
void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, int table_year,
                  std::int16_t tide_time_offset, TideDate date, TideState& state);

// The year table of the last year asked for, computed once per year.  One
// per caller (the chart keeps one in its state), never shared by threads.
class ConstituentYearCache {
 public:
  // The table of a year.
  //   Given: year, Gregorian calendar.
  //   Returned: tide_year_table(year), valid until the next call.
  //   Edges: a year other than the last one computes its table afresh.
  //   Method: a cache of one entry.
  const YearConstituents& table_for(int year) {
    if (year != year_) {
      table_ = tide_year_table(year);
      year_ = year;
    }
    return table_;
  }

 private:
  int year_ = 0;  // no year yet
  YearConstituents table_{};
};

// The next batch of heights.
//   Given: state, prepared.
//   Returned: state.ahead, the heights of the next TIDE_BATCH_COLUMNS
//   columns, feet above the chart's zero line; the arguments advanced past
//   them; state.ahead_used reset to 0.
//   Edges: none.
//   Method: the column step of tide_columns() (tide/tide_columns.h).
void compute_tide_batch(TideState& state);

// The water height at the current step, then one 6-minute step on.
//   Given: state, after prepare_tide.
//   Returned: feet above the chart's zero line (the station's mean sea level
//   included, the height ratio not applied).
//   Edges: none.
//   Method: the next height computed ahead, a new batch when they run out.
//   Inline, since a chart calls it for every column.
inline float next_tide_height(TideState& state) {
  if (state.ahead_used == TIDE_BATCH_COLUMNS) compute_tide_batch(state);
  return state.ahead[static_cast<std::size_t>(state.ahead_used++)];
}

// Cosine of an angle from the quarter-turn table.
//   Given: x, angle units (8192 to a turn), 0 <= x < 8192.
//   Returned: the cosine, dimensionless, to the table's six decimals.
//   Edges: angles outside the range are first folded into it.
//   Method: by symmetry from the quarter-turn table, taking the entry
//   nearest to the reduced angle (halves round up).
float table_cosine(float x);

}  // namespace tw
