// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun's position.
#pragma once

namespace tw {

// The Sun's true geometric ecliptic longitude, mean equinox of date.
//   Given: d, day number.
//   Returned: radians in [0, 2 pi); no nutation, no aberration.
//   Edges: valid on both sides of 1900 (negative T).
//   Method: Newcomb's solar elements of epoch 1900.0 in the low-precision
//   calculator form: mean longitude and anomaly, Kepler's equation for the
//   equation of centre, and five small planetary, lunar and long-period terms.
double sun_longitude(double d);

// Kepler's equation E - e sin E = M.
//   Given: mean_anomaly, radians, any value (whole turns are removed toward
//   zero first); eccentricity, 0 <= e < 1.
//   Returned: true_anomaly and eccentric_anomaly, radians, on the same turn
//   as the reduced mean anomaly.
//   Edges: stops when the residual is below 1e-6 rad, two or three steps for
//   the Sun's orbit; a step limit of 50 only guards against unusable input
//   (e near 1, not a number), which the engine never passes.
//   Method: Newton's method from E = M, then tan(v/2) = sqrt((1+e)/(1-e)) tan(E/2).
void solve_kepler(double mean_anomaly, double eccentricity, double& true_anomaly, double& eccentric_anomaly);

}  // namespace tw
