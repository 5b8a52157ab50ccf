// SPDX-License-Identifier: GPL-2.0-or-later
// High and low waters: the true extremes of a harmonic sum, found where its
// derivative changes sign and refined to about a second, rather than read
// off the 6-minute columns.  The sum is the tide model's prepared state, or
// harmonic sums of several years joined into one curve.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "tide/phase_rotation.h"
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

// The harmonic sum of a prepared state.
//   Given: prepared, a state as prepare_tide left it (before any
//   next_tide_height).
//   Returned: the sum, its origin the state's first column: the same
//   constituents, amplitudes (feet), speeds and starting arguments (radians)
//   as the columns of next_tide_height.
//   Edges: the exact cosine takes the place of the quarter-turn table, which
//   differs from it by less than 0.0004 of an amplitude.
//   Method: the angle units turned into radians.
HarmonicSum harmonic_sum_of(const TideState& prepared);

// The height of a sum and its rate of change.
//   Given: sum; hours after its origin, any real number.
//   Returned: feet; feet per hour.
//   Edges: none.
//   Method: mean + sum of A cos(phase0 + speed t), and its derivative.
double harmonic_height(const HarmonicSum& sum, double hours);
double harmonic_rate(const HarmonicSum& sum, double hours);

// The water height of the model's harmonic sum between its columns.
//   Given: prepared, a state as prepare_tide left it; hours after its first
//   column.
//   Returned: feet above the chart's zero line, before the height ratio.
//   Edges: as harmonic_sum_of.
//   Method: harmonic_height(harmonic_sum_of(prepared), hours).
double tide_height_at(const TideState& prepared, double hours);

// Its rate of change.
//   Given: as tide_height_at.
//   Returned: feet per hour.
//   Edges, Method: as tide_height_at, with harmonic_rate.
double tide_rate_at(const TideState& prepared, double hours);

// Every high and low water of a sum in a span of time, in time order.
//   Given: sum; first_hours (included) and last_hours (excluded), hours
//   after its origin.
//   Returned: the extremes, hours after the origin and feet as the sum gives
//   them, each to about a second.
//   Edges: two extremes inside one 6-minute step (a stand of the tide
//   shallower than the step can show) are not seen; an empty span gives none.
//   Method: the derivative of the sum is sampled every 6 minutes (on the
//   chart's columns for a prepared state) by rotating each constituent's
//   phase; each change of sign brackets one extreme, which Newton's method
//   (kept inside the bracket, bisecting when a step would leave it) refines
//   until the step is below a second.  A derivative that falls from
//   positive to negative is a high water.
//
//   printed, when given: the extremes only go to print (a report's high and
//   low waters).  The refinement then evaluates the sum with every term's
//   sine and cosine side by side in vector lanes instead of the C library's,
//   within some 1e-15 of its instants and heights; an extreme within 10 ms
//   of the rounding of its minute (the origin lying on a whole minute) or
//   whose height times printed->height_scale lies within 1e-9 ft of the
//   rounding of a hundredth of a foot is refined again with the library's,
//   so that every minute and digit printed is the same.  Without it (the
//   extremes also shape a curve: a subordinate station's), the library's
//   throughout.
struct PrintedExtremes {
  double height_scale = 1.0;  // the printed height is height_feet x this
};
std::vector<TideExtreme> find_harmonic_extremes(const HarmonicSum& sum, double first_hours, double last_hours,
                                                const std::optional<PrintedExtremes>& printed = std::nullopt);

// The same for a prepared state, as the chart scales the whole tide.
//   Given: prepared, a state as prepare_tide left it; first_hours and
//   last_hours after its first column; height_percent, the station's height
//   ratio, percent; printed, whether they only go to print (the heights
//   printed as they are returned).
//   Returned: the extremes, heights in feet above the chart's zero line
//   times height_percent / 100.
//   Edges: as find_harmonic_extremes.
//   Method: find_harmonic_extremes of harmonic_sum_of(prepared).
std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent, bool printed = false);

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

// The height of a curve of several years.
//   Given: curve; hours after its origin.
//   Returned: feet.
//   Edges: before the first border the first year's sum, after the last the
//   last year's.
//   Method: the sum of the year, or inside a passage both sums weighted.
double year_sums_height(const YearSums& curve, double hours);

// A curve's height and rate every 6 minutes (TIDE_STEP_MINUTES) from
// `first_hours`: within a year by rotating phases, inside a passage by
// evaluating both sums.
struct CurveSamples {
  double first_hours = 0.0;
  std::vector<double> height;  // feet
  std::vector<double> rate;    // feet per hour
};

// A curve's samples over a span.
//   Given: curve; first_hours and last_hours, hours after its origin.
//   Returned: heights (feet) and rates (feet per hour) on the 6-minute grid
//   of the origin, from the last grid instant at or before `first_hours` to
//   the first at or after `last_hours`.
//   Edges: an empty curve or a span that ends before it starts gives no samples.
//   Method: within a year by rotating that year's phases, inside a passage
//   by evaluating both sums.
CurveSamples sample_year_sums(const YearSums& curve, double first_hours, double last_hours);

// Every high and low water of a curve of several years, in time order.
//   Given: curve; samples, which must cover the span (sample_year_sums of
//   it); first_hours (included) and last_hours (excluded), hours after the
//   curve's origin.
//   Returned: the extremes, hours after the origin and feet, each to about
//   a second.
//   Edges: as find_harmonic_extremes; every extreme near a New Year is
//   found once.
//   Method: bracketed by the sign changes of the sampled rate and refined on
//   the curve as find_harmonic_extremes does.
std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, const CurveSamples& samples,
                                                 double first_hours, double last_hours,
                                                 const std::optional<PrintedExtremes>& printed = std::nullopt);
// The same, sampling the span itself.
//   Given: curve; first_hours, last_hours and printed as above.
//   Returned, Edges, Method: as above, with sample_year_sums of the span.
std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, double first_hours, double last_hours,
                                                 const std::optional<PrintedExtremes>& printed = std::nullopt);

// The curve's height between its samples.
//   Given: samples; hours after the curve's origin.
//   Returned: feet, within a millionth of a foot of the curve.
//   Edges: the first or last sample's height outside them; 0 without samples.
//   Method: the cubic (Hermite) that has the heights and rates of the two
//   samples around `hours`.  Inline, for the loops that take a chart's
//   columns from the samples.
inline double sampled_height(const CurveSamples& samples, double hours) {
  if (samples.height.empty()) return 0.0;
  const double x = (hours - samples.first_hours) / CURVE_STEP_HOURS;
  const auto last = static_cast<std::ptrdiff_t>(samples.height.size()) - 1;
  if (!(x > 0.0)) return samples.height.front();
  if (x >= static_cast<double>(last)) return samples.height.back();
  // Signed conversions (x lies in (0, last)): single instructions.
  const auto i = static_cast<std::ptrdiff_t>(x);
  const double t = x - static_cast<double>(i);
  // Cubic Hermite: heights h0, h1 and slopes per step at the two ends.
  const auto k = static_cast<std::size_t>(i);
  const double h0 = samples.height[k], h1 = samples.height[k + 1];
  const double m0 = samples.rate[k] * CURVE_STEP_HOURS, m1 = samples.rate[k + 1] * CURVE_STEP_HOURS;
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * h0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * h1 + (t3 - t2) * m1;
}

}  // namespace tw
