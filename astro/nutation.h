// SPDX-License-Identifier: GPL-2.0-or-later
// Nutation, the obliquity of the ecliptic, and the rotation from ecliptic to
// equatorial coordinates.  Each keeps a one-entry cache keyed by its day
// number (compared exactly), because the rise and set search asks for the
// same instant several times in a row.  The caches are per thread: the
// functions may run on many threads at once.
#pragma once

namespace tw {

// Nutation in obliquity and in longitude, radians, at day number d.
//   Out, in this order: delta_obliquity (below 10" in magnitude),
//   delta_longitude (below 20").
// Method: the low-precision classical nutation series, 13 terms in
// longitude and 9 in obliquity, with mean arguments of epoch 1900.
void nutation(double d, double& delta_obliquity, double& delta_longitude);

// Mean obliquity of the ecliptic in radians at day number d.
// Method: 23 deg 27' 08.26" at 1900.0 less 46.845" T + 0.0059" T^2 - 0.00181" T^3.
double mean_obliquity(double d);

// Apparent equatorial coordinates of an ecliptic position at day number d.
//   In: ecliptic latitude and longitude, radians (mean equinox of date).
//   Out, in this order: right ascension in [0, 2 pi), declination in [-pi/2, pi/2].
//   The rotation uses the true obliquity (mean + nutation).  At the ecliptic
//   poles cos(latitude) is held at least 1e-20, so the pole maps onto
//   right ascension 270 deg (north) or 90 deg (south).
void ecliptic_to_equatorial(double d, double latitude, double longitude, double& right_ascension,
                            double& declination);

}  // namespace tw
