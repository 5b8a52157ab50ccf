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

struct HorizonEvent {
  double day_number = 0.0;  // UT
  bool rising = true;       // false: a set
};

// The height of the body above the altitude at which it rises and sets, as
// the sine of its geocentric altitude less the sine of that altitude:
// positive while the upper limb is above the horizon.
//   In: day number d (UT); the site's latitude and longitude, radians,
//   north and east positive.
//   Method: the positions of the chart's search at the instant's
//   Terrestrial Time (Sun: geometric longitude, nutation, 20.4" of
//   aberration; Moon: the series with nutation), true obliquity, local mean
//   sidereal time of UT.  The altitude of the event is -50' for the Sun
//   (refraction and a semi-diameter of 16'), and for the Moon
//   -34' - s + p with p its horizontal parallax and s its semi-diameter,
//   asin(0.27249 sin p): the topocentric upper limb.
double horizon_height(Body body, double d, double latitude, double east_longitude);

// Every rise and set of `body` from `from` (included) to `to` (excluded),
// day numbers, in time order, each to about a second.  The height is
// sampled every hour on a fixed grid of day numbers (neighbouring spans
// find an event near their common end alike), so a body that rises and
// sets again within one hour (grazing the horizon, far north or south)
// is passed over; at the latitudes of the gazetteer that never happens.
std::vector<HorizonEvent> horizon_events(Body body, double from, double to, double latitude, double east_longitude);

}  // namespace tw
