// SPDX-License-Identifier: GPL-2.0-or-later
// Tides as NOAA predicts them, in feet above the station's mean lower low
// water (MLLW):
// - a harmonic station: the harmonic sum of its own constants with the node
//   factors and equilibrium arguments of each year (year_constituents),
//   plus its mean sea level above MLLW;
// - a subordinate station: the high and low waters of its reference
//   station, each moved by its own time offset (high or low water) and
//   corrected by its own height ratio or fixed offset.
// Pure functions of their arguments; no state is kept between calls.
#pragma once

#include <vector>

#include "tide/noaa_stations.h"
#include "tide/tide_extremes.h"

namespace tw {

// A high or low water.
struct TideTurn {
  double unix_seconds = 0.0;  // UT, seconds since 1970-01-01 00:00
  double height_feet = 0.0;   // above the station's MLLW
  bool high = false;
  friend bool operator==(const TideTurn&, const TideTurn&) = default;
};

// The sum of a harmonic station for one year.
//   Given: harmonic, a harmonic station; year, whose node factors and
//   equilibrium arguments it takes; origin_unix_seconds, UT seconds since
//   1970, from which the sum counts its hours.
//   Returned: the sum, feet, its mean the station's MSL above MLLW.
//   Edges: none; constituents of amplitude 0 take no part.
//   Method: the term of constituent j is f A cos(speed (t - t0) + (V0 + u) - G),
//   t - t0 in hours after 00:00 UT on 1 January of the year, A and G the
//   station's amplitude and Greenwich phase, f and V0 + u the year's
//   (year_constituents).
HarmonicSum noaa_year_sum(const NoaaStation& harmonic, int year, double origin_unix_seconds);

// A harmonic station's curve over a span.
//   Given: harmonic, a harmonic station; first_unix_seconds and
//   last_unix_seconds, the span, UT seconds since 1970; origin_unix_seconds,
//   from which every sum counts its hours.
//   Returned: the sums of every year from the one before the span's start to
//   the one after its end, with their borders, hours after the origin.
//   Edges: none.
//   Method: the years joined at each New Year (00:00 UT on 1 January, the
//   origin of a year's equilibrium arguments) over NEW_YEAR_BLEND_HOURS.
YearSums noaa_year_sums(const NoaaStation& harmonic, double first_unix_seconds, double last_unix_seconds,
                        double origin_unix_seconds);

// NOAA's tide of a station over a span, computed once: the curve of its
// harmonic station (its reference, for a subordinate station) sampled every
// 6 minutes over the span widened by the offsets and half a day either
// side, that curve's extremes and from them the station's; then any number
// of questions within the span.  A report makes one for its whole run and
// each day's chart takes its columns from it.  Nothing changes after it is
// made, so threads may share one.
class NoaaTideRun {
 public:
  // The run of a station over a span.
  //   Given: station; from_unix_seconds and to_unix_seconds, the span, UT
  //   seconds since 1970.
  //   Returned: the run, its curve, samples and extremes computed.
  //   Edges: as noaa_tide_turns.
  //   Method: as the class says.
  NoaaTideRun(const NoaaStation& station, double from_unix_seconds, double to_unix_seconds);

  // The span asked for, UT seconds since 1970, and whether it holds another.
  double from_unix_seconds() const { return from_; }
  double to_unix_seconds() const { return to_; }
  bool covers(double first_unix_seconds, double last_unix_seconds) const {
    return first_unix_seconds >= from_ && last_unix_seconds <= to_;
  }

  // The station's high and low waters in a part of the span.
  //   Given: from_unix_seconds (included) and to_unix_seconds (excluded),
  //   within the span, UT seconds since 1970.
  //   Returned, Edges, Method: as noaa_tide_turns, from the run's extremes.
  std::vector<TideTurn> turns(double from_unix_seconds, double to_unix_seconds) const;

  // The station's heights at instants within the span.
  //   Given: first_unix_seconds, UT seconds since 1970; step_seconds; count;
  //   out, room for count heights.
  //   Returned, Edges, Method: as noaa_tide_heights, from the run's samples.
  void heights(double first_unix_seconds, double step_seconds, int count, float* out) const;

  // Works out the heights of a grid of instants once, for heights() to copy
  // from wherever it is asked for instants of that grid: a report's charts
  // overlap by more than half, on the same 6-minute columns.
  //   Given: first_unix_seconds, whole UT seconds since 1970; step_seconds,
  //   whole seconds; count, instants.  Called before the run is shared.
  //   Returned: nothing; heights() answers as before, bit for bit.
  //   Edges: a subordinate station keeps nothing (its heights hold to the
  //   curve's course from the first instant asked for); a later call
  //   replaces the grid.
  //   Method: heights() of the whole grid.  A question whose instants are
  //   those of the grid (the same step, its first instant on the grid,
  //   all within it) copies them: a harmonic station's height is the same
  //   arithmetic of the instant alone, and whole seconds add exactly.
  void keep_heights(double first_unix_seconds, double step_seconds, int count);

 private:
  // A station's extreme and the harmonic station's it is made from (the
  // same for a harmonic station).
  struct MappedTurn {
    TideTurn reference;
    TideTurn turn;
  };
  void build(double margin_seconds);

  const NoaaStation* station_;
  double from_, to_;
  double origin_ = 0.0;  // the curve's hours count from here
  YearSums curve_;
  CurveSamples samples_;
  std::vector<MappedTurn> turns_;
  // keep_heights' grid.
  double kept_first_ = 0.0, kept_step_ = 0.0;
  std::vector<float> kept_;
};

// Every high and low water of a station in a span of time, in time order.
//   Given: station; from_unix_seconds (included) and to_unix_seconds
//   (excluded), UT seconds since 1970.
//   Returned: the extremes, UT seconds and feet above the station's MLLW.
//   Edges: should two of a subordinate station's extremes change places
//   through unequal offsets (a stand shorter than the difference of the
//   offsets), the two are left out: no station of the data does so.
//   Method: a harmonic station's are those of its curve (noaa_year_sums,
//   find_year_sums_extremes).  A subordinate station's are its reference's,
//   found over the span widened by its offsets, each moved by the time
//   offset of its kind and corrected by the height ratio or fixed offset of
//   its kind (a fixed offset is given in metres).
std::vector<TideTurn> noaa_tide_turns(const NoaaStation& station, double from_unix_seconds, double to_unix_seconds);

// The station's water height at evenly spaced instants.
//   Given: station; first_unix_seconds, UT seconds since 1970; step_seconds,
//   seconds between instants; count; out, room for count heights.
//   Returned: out[0, count), feet above the station's MLLW.
//   Edges: a subordinate station's curve is continuous, level at each of
//   its extremes, with no extreme of its own.
//   Method: a harmonic station: its curve.  A subordinate station: a curve
//   that passes through exactly its high and low waters and between two of
//   them follows the reference's curve between the two reference extremes
//   they come from, re-timed and re-scaled: for an instant T between
//   subordinate extremes (T1, H1) and (T2, H2) made from reference extremes
//   (t1, h1) and (t2, h2), the reference time t = t1 + (T - T1) (t2 - t1) /
//   (T2 - T1) and H = H1 + (H2 - H1) (h(t) - h1) / (h2 - h1).  The reference
//   falls or rises steadily between consecutive extremes, so the curve does too.
void noaa_tide_heights(const NoaaStation& station, double first_unix_seconds, double step_seconds, int count,
                       float* out);

// The station's mean sea level.
//   Given: station.
//   Returned: feet above its MLLW.
//   Edges: none.
//   Method: a harmonic station's datum; for a subordinate station the mean
//   of its reference's mean high and mean low water, each corrected as its
//   high and low waters are (the mean tide level that the corrections give).
double noaa_mean_sea_level_feet(const NoaaStation& station);

// The highest the station's tide reaches.
//   Given: station.
//   Returned: feet above its MLLW.
//   Edges: where the data has no highest astronomical tide, its mean higher
//   high water (corrected for a subordinate station) and a quarter more.
//   Method: the highest astronomical tide of the data.
double noaa_highest_tide_feet(const NoaaStation& station);

}  // namespace tw
