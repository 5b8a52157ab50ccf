// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun's position.
#pragma once

namespace tw {

// The Sun's true geometric ecliptic longitude, mean equinox of date, in
// radians in [0, 2 pi), at day number d (no nutation, no aberration).
// Method: Newcomb's solar elements of epoch 1900.0 in the low-precision
// calculator form: mean longitude and anomaly, Kepler's equation for the
// equation of centre, and five small planetary, lunar and long-period terms.
// Valid on both sides of 1900 (negative T).
double sun_longitude(double d);

// Kepler's equation E - e sin E = M by Newton's method.
//   In: mean anomaly (radians, any value; whole turns are removed toward
//   zero first), eccentricity 0 <= e < 1.
//   Out, in this order: true anomaly, eccentric anomaly (radians), on the
//   same turn as the reduced mean anomaly.
//   Stops when the residual is below 1e-6 rad: two or three steps for the
//   Sun's orbit.  A step limit of 50 only guards against unusable input
//   (e near 1, not a number), which the engine never passes.
void solve_kepler(double mean_anomaly, double eccentricity, double& true_anomaly, double& eccentric_anomaly);

}  // namespace tw
