// SPDX-License-Identifier: GPL-2.0-or-later
// The difference between the time scale the Moon and the Sun move in
// (Terrestrial Time) and the one the Earth's rotation and the clocks keep
// (Universal Time).
#pragma once

namespace tw {

// Delta T = TT - UT in seconds at a day number (UT).
//   Method: the polynomials of Espenak and Meeus (NASA's Five Millennium
//   Canon of Solar Eclipses, 2006) by the decimal year, from 1800 to 2150
//   piece by piece and the long-term parabola outside: -2.7 s in 1900,
//   63.8 s in 2000, 203 s in 2100 (an extrapolation, as every ephemeris's
//   is beyond the years observed).
double delta_t_seconds(double d);

// The day number on the Terrestrial Time scale of an instant given on the
// Universal Time scale (the series' time argument of that instant).
double terrestrial_day_number(double d);

}  // namespace tw
