// SPDX-License-Identifier: GPL-2.0-or-later
// Every rise and set of the Sun or the Moon in a span of time, for the
// report's table: the instants at which the body's upper limb touches the
// horizon, 34' of refraction allowed, as almanacs give them.  (The chart's
// own rise and set search, rise_set.h, works day by day on the local clock
// and holds the Moon's centre at the Sun's depression.)
#pragma once

#include <vector>

#include "astro/rise_set.h"

namespace tw {

// The refraction at the horizon, 34', and the altitude of the Sun's upper
// limb on the horizon, -50' (the refraction and a semi-diameter of 16'),
// radians; the samples of the search, an hour apart on a grid of day numbers.
inline constexpr double HORIZON_REFRACTION = 34.0 / 60.0 * 3.141592653589793 / 180.0;
inline constexpr double SUN_EVENT_ALTITUDE = -50.0 / 60.0 * 3.141592653589793 / 180.0;
inline constexpr double HORIZON_SAMPLE_DAYS = 1.0 / 24.0;

struct HorizonEvent {
  double day_number = 0.0;  // UT
  bool rising = true;       // false: a set
};

// The height of the body above the altitude at which it rises and sets:
// positive while the upper limb is above the horizon.
//   Given: body; d, day number (UT); latitude and east_longitude of the
//   site, radians, north and east positive.
//   Returned: the sine of the body's geocentric altitude less the sine of
//   that altitude (dimensionless).
//   Edges: none.
//   Method: the positions of the chart's search at the instant's
//   Terrestrial Time (Sun: geometric longitude, nutation, 20.4" of
//   aberration; Moon: the series with nutation), true obliquity, local mean
//   sidereal time of UT.  The altitude of the event is -50' for the Sun
//   (refraction and a semi-diameter of 16'), and for the Moon
//   -34' - s + p with p its horizontal parallax and s its semi-diameter,
//   asin(0.27249 sin p): the topocentric upper limb.
double horizon_height(Body body, double d, double latitude, double east_longitude);

// Every rise and set of a body in a span of time.
//   Given: body; from (included) and to (excluded), day numbers (UT);
//   latitude and east_longitude of the site, radians, north and east positive.
//   Returned: the events in time order, day numbers, each to about a second.
//   Edges: a body that rises and sets again within one hour (grazing the
//   horizon, far north or south) is passed over; at the latitudes of the
//   gazetteer that never happens.
//   Method: horizon_height sampled every hour on a fixed grid of day
//   numbers (so neighbouring spans find an event near their common end
//   alike), each change of sign refined by regula falsi (crossing_search.h).
std::vector<HorizonEvent> horizon_events(Body body, double from, double to, double latitude, double east_longitude);

}  // namespace tw
