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

// Hours of a time written as hours x 100 + minutes, the sign applying to the
// whole: 113 -> 1 h 13 min, -119 -> -(1 h 19 min).
float hhmm_to_hours(std::int16_t hhmm);

// A constituent's phase in angle units, [0, 8192): (equilibrium argument -
// epoch) / 10 degrees, both in tenths of a degree, with 360 added to a
// negative difference (an epoch of 2 against an argument of 1 gives 359.9 deg).
float constituent_phase_units(std::int16_t equilibrium_argument, std::int16_t epoch);

// The date a tide curve is prepared for.
struct TideDate {
  int year = 1994;
  int month = 0;  // 0 = January
  int day = 1;
};

// Prepares the tide of one chart.
//   In: the reference station's harmonic constants; the node factors and
//   equilibrium arguments of the date's year; the station's time offset
//   from its reference (hours x 100 + minutes, later positive); the chosen
//   date.
//   Out: state, positioned at the chart's first column, 16:00 on the day
//   before the date, less the offset.
//   The time origin is the origin of the year table's arguments, 1 January
//   of the date's year; hours are counted from it as
//   24 * (day of year - 1) - 8 - offset.  A chart of 1 January starts before
//   the origin and one of the last days of December runs past the year's
//   end: both use the table of the chosen date's year throughout, so the
//   curve is continuous.
void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, std::int16_t tide_time_offset,
                  TideDate date, TideState& state);

// The same with the year table of `table_year`, for a date of that year or
// of a year after it: hours are counted from 00:00 local standard time on
// 1 January of `table_year`, so that the tide of several days is one curve
// across the end of a year (the way a chart of 31 December draws it).  With
// table_year equal to the date's year it is the function above.
void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, int table_year,
                  std::int16_t tide_time_offset, TideDate date, TideState& state);

// The year table of the last year asked for, computed once per year.  One
// per caller (the chart keeps one in its state), never shared by threads.
class ConstituentYearCache {
 public:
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

// Computes the next TIDE_BATCH_COLUMNS heights into state.ahead and
// advances the arguments past them (next_tide_height calls it when the
// heights computed ahead run out).
void compute_tide_batch(TideState& state);

// The water height at the current step, feet above the chart's zero line
// (the station's mean sea level included, the height ratio not applied);
// then advances the state by one 6-minute step.  Valid after prepare_tide.
// Inline, since a chart calls it for every column.
inline float next_tide_height(TideState& state) {
  if (state.ahead_used == TIDE_BATCH_COLUMNS) compute_tide_batch(state);
  return state.ahead[static_cast<std::size_t>(state.ahead_used++)];
}

// Cosine of an angle in angle units, 0 <= x < 8192, from the quarter-turn
// table by symmetry, taking the entry nearest to the reduced angle (halves
// round up).  Angles outside the range are first folded into it.
float table_cosine(float x);

}  // namespace tw
