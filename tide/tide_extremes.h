// SPDX-License-Identifier: GPL-2.0-or-later
// High and low waters: the true extremes of the tide model's harmonic sum,
// found where its derivative changes sign and refined to about a second,
// rather than read off the 6-minute columns.
#pragma once

#include <vector>

#include "tide/tide_model.h"

namespace tw {

// One high or low water.
struct TideExtreme {
  double hours = 0.0;        // after the first column of the prepared state
  double height_feet = 0.0;  // above the chart's zero line, the station's height ratio applied
  bool high = false;
};

// The water height of the model's harmonic sum at a time between its
// columns, in feet above the chart's zero line, before the height ratio.
//   In: a state as prepare_tide left it (before any next_tide_height); hours
//   after its first column (any real number).
//   The same constituents, amplitudes, speeds and starting arguments as the
//   columns of next_tide_height, with the exact cosine in place of the
//   quarter-turn table (which differs from it by less than 0.0004 of an
//   amplitude), in double precision.
double tide_height_at(const TideState& prepared, double hours);

// Its rate of change, feet per hour.
double tide_rate_at(const TideState& prepared, double hours);

// Every high and low water from `first_hours` to `last_hours` (hours after
// the prepared state's first column), in time order.
//   Method: the derivative of the sum is sampled every 6 minutes, on the
//   chart's columns, by rotating each constituent's phase; each change of
//   sign brackets one extreme, which Newton's method (kept inside the
//   bracket, bisecting when a step would leave it) refines until the step is
//   below a second.  A derivative that falls from positive to negative is a
//   high water.  Two extremes inside one 6-minute step (a stand of the tide
//   shallower than the step can show) are not seen.
//   Out: times and heights; the heights multiplied by height_percent / 100,
//   as the chart scales the whole tide.
std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent);

}  // namespace tw
