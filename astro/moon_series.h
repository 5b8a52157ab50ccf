// SPDX-License-Identifier: GPL-2.0-or-later
// The sums of the lunar series for given mean arguments.
#pragma once

#include "astro/moon.h"

namespace tw {

// The four arguments of the series, radians.
struct MoonSeriesArguments {
  double elongation;    // D
  double sun_anomaly;   // M
  double moon_anomaly;  // M'
  double latitude_arg;  // F
};

struct MoonSeriesSums {
  double longitude;  // degrees: sum of amplitude * e^|kM| * sin(argument)
  double latitude;   // degrees: the same over the latitude rows
  double parallax;   // degrees: cosines, without the constant term
};

// Sums the 50 longitude, 45 latitude and 30 parallax rows for arguments a
// and the eccentricity factor e (rows with the Sun's anomaly once take e,
// twice e^2).  The sine and cosine of each row's argument are composed by
// angle addition from those of D, M, M' and F and their multiples, four
// sines and four cosines in all; the result agrees with term-by-term sines
// to about 1e-14 degrees.
MoonSeriesSums moon_series_sums(const MoonSeriesArguments& a, double e);

}  // namespace tw
