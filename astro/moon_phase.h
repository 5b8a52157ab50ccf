// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's phase and its nearness to the Earth.
#pragma once

namespace tw {

// Geocentric elongation of the Moon from the Sun, radians in [0, pi].
//   In: Moon's ecliptic longitude and latitude, Sun's longitude (radians).
//   Never below |moon latitude|, so a new Moon stays a few degrees off 0.
double moon_elongation(double moon_longitude, double moon_latitude, double sun_longitude);

// Phase percentage at day number d: 0 with the Moon toward the Sun, 100
// opposite it, linear in the elongation (not the illuminated fraction).
// Waxing and waning Moon give the same value for the same elongation.
// Uses the Moon's longitude with nutation and the Sun's geometric longitude.
float phase_percent(double d);

// Nearness factor of the Moon from its equatorial horizontal parallax
// (radians): (p - 0.0156) / 0.0023, about 0 at apogee (53.6') and about 1
// at perigee (61.5'); not clamped.
float nearness_from_parallax(double parallax);

}  // namespace tw
