// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's phase and its nearness to the Earth.
#pragma once

namespace tw {

// Geocentric elongation of the Moon from the Sun.
//   Given: moon_longitude and moon_latitude, the Moon's ecliptic
//   coordinates, radians; sun_longitude, radians.
//   Returned: radians in [0, pi].
//   Edges: never below |moon latitude|, so a new Moon stays a few degrees off 0.
//   Method: cos E = cos(latitude) cos(longitude difference).
double moon_elongation(double moon_longitude, double moon_latitude, double sun_longitude);

// The phase percentage the chart shows.
//   Given: d, day number.
//   Returned: percent, 0 with the Moon toward the Sun, 100 opposite it,
//   linear in the elongation (not the illuminated fraction).
//   Edges: waxing and waning Moon give the same value for the same elongation.
//   Method: moon_elongation of the Moon's longitude with nutation and the
//   Sun's geometric longitude, over pi.
float phase_percent(double d);

// The Moon's nearness factor.
//   Given: parallax, the equatorial horizontal parallax, radians.
//   Returned: dimensionless, about 0 at apogee (53.6') and about 1 at
//   perigee (61.5').
//   Edges: not clamped.
//   Method: (p - 0.0156) / 0.0023.
float nearness_from_parallax(double parallax);

}  // namespace tw
