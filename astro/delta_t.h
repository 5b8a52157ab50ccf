// SPDX-License-Identifier: GPL-2.0-or-later
// The difference between the time scale the Moon and the Sun move in
// (Terrestrial Time) and the one the Earth's rotation and the clocks keep
// (Universal Time).
#pragma once

namespace tw {

// Delta T = TT - UT.
//   Given: d, day number (UT).
//   Returned: seconds: -2.7 s in 1900, 63.8 s in 2000, 203 s in 2100.
//   Edges: beyond the years observed the value is an extrapolation, as every
//   ephemeris's is.
//   Method: the polynomials of Espenak and Meeus (NASA's Five Millennium
//   Canon of Solar Eclipses, 2006) by the decimal year, from 1800 to 2150
//   piece by piece and the long-term parabola outside.
double delta_t_seconds(double d);

// The series' time argument of an instant.
//   Given: d, day number on the Universal Time scale.
//   Returned: the day number of the same instant on the Terrestrial Time scale.
//   Edges: as delta_t_seconds.
//   Method: d + delta_t_seconds(d) / 86400.
double terrestrial_day_number(double d);

}  // namespace tw
