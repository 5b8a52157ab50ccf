// SPDX-License-Identifier: GPL-2.0-or-later
// High and low waters: the true extremes of a harmonic sum, found where its
// derivative changes sign and refined to about a second, rather than read
// off the 6-minute columns.  The sum is the tide model's prepared state, or
// harmonic sums of several years joined into one curve.
#pragma once

#include <array>
#include <vector>

#include "tide/tide_model.h"

namespace tw {

// One high or low water.
struct TideExtreme {
  double hours = 0.0;        // after the first column of the prepared state (or the sums' origin)
  double height_feet = 0.0;  // above the chart's zero line, the station's height ratio applied
  bool high = false;
};

// One constituent of a harmonic sum: amplitude x cos(phase0 + speed x t),
// t in hours after the sum's origin.
struct HarmonicTerm {
  double amplitude = 0.0;  // feet
  double phase0 = 0.0;     // radians at the origin
  double speed = 0.0;      // radians per hour
};

// A harmonic sum in double precision: mean + the sum of its terms.
struct HarmonicSum {
  std::array<HarmonicTerm, CONSTITUENT_SLOTS> term{};
  int count = 0;
  double mean = 0.0;  // feet
};

// The sum of a state as prepare_tide left it (before any next_tide_height),
// its origin the state's first column: the same constituents, amplitudes,
// speeds and starting arguments as the columns of next_tide_height, with
// the exact cosine in place of the quarter-turn table (which differs from it
// by less than 0.0004 of an amplitude).
HarmonicSum harmonic_sum_of(const TideState& prepared);

// The height of a sum at `hours` after its origin (any real number), in feet,
// and its rate of change in feet per hour.
double harmonic_height(const HarmonicSum& sum, double hours);
double harmonic_rate(const HarmonicSum& sum, double hours);

// The water height of the model's harmonic sum at a time between its
// columns, in feet above the chart's zero line, before the height ratio:
// harmonic_height(harmonic_sum_of(prepared), hours).
double tide_height_at(const TideState& prepared, double hours);

// Its rate of change, feet per hour.
double tide_rate_at(const TideState& prepared, double hours);

// Every high and low water of a sum from `first_hours` to `last_hours`
// after its origin, in time order, heights as the sum gives them.
//   Method: the derivative of the sum is sampled every 6 minutes (on the
//   chart's columns for a prepared state) by rotating each constituent's
//   phase; each change of sign brackets one extreme, which Newton's method
//   (kept inside the bracket, bisecting when a step would leave it) refines
//   until the step is below a second.  A derivative that falls from
//   positive to negative is a high water.  Two extremes inside one 6-minute
//   step (a stand of the tide shallower than the step can show) are not seen.
std::vector<TideExtreme> find_harmonic_extremes(const HarmonicSum& sum, double first_hours, double last_hours);

// The same for a prepared state, the heights multiplied by
// height_percent / 100, as the chart scales the whole tide.
std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent);

// How long a curve takes to pass from one year's sum to the next, centred
// on the next year's origin: long enough that the passage's own slope (the
// two sums differ by a few hundredths of a foot) moves no extreme by more
// than seconds.
inline constexpr double NEW_YEAR_BLEND_HOURS = 24.0;

// One curve from the harmonic sums of consecutive years (each year's node
// factors and equilibrium arguments, all sums with the same origin): the sum
// of year k holds up to borders[k], the sum of year k + 1 after it, and
// across each border the curve passes from one to the other over
// blend_hours centred on it, with the weight w = (1 - cos(pi x)) / 2 of the
// next sum (x from 0 to 1 over the passage), so that the height and its
// first two derivatives stay continuous and every extreme is found once.
struct YearSums {
  std::vector<HarmonicSum> sums;
  std::vector<double> borders;  // hours after the origin; sums.size() - 1 of them, increasing
  double blend_hours = NEW_YEAR_BLEND_HOURS;
};

// The curve's height at `hours` after the origin.
double year_sums_height(const YearSums& curve, double hours);

// A curve's height and rate every 6 minutes (TIDE_STEP_MINUTES) from
// `first_hours`: within a year by rotating phases, inside a passage by
// evaluating both sums.
struct CurveSamples {
  double first_hours = 0.0;
  std::vector<double> height;  // feet
  std::vector<double> rate;    // feet per hour
};

// Samples on the 6-minute grid of the origin, from the last grid instant at
// or before `first_hours` to the first at or after `last_hours`.
CurveSamples sample_year_sums(const YearSums& curve, double first_hours, double last_hours);

// Every high and low water of the curve from `first_hours` to `last_hours`,
// in time order: bracketed by the sign changes of the sampled rate and
// refined on the curve as find_harmonic_extremes does.  `samples` must
// cover the span (sample_year_sums of it).
std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, const CurveSamples& samples,
                                                 double first_hours, double last_hours);
std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, double first_hours, double last_hours);

// The curve's height between its samples: the cubic that has the heights
// and rates of the two samples around `hours` (within a millionth of a foot
// of the curve); the first or last sample's height outside them.
double sampled_height(const CurveSamples& samples, double hours);

}  // namespace tw
