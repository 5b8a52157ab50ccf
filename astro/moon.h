// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's position.
#pragma once

#include <cstdint>

namespace tw {

// One row of a lunar series: amplitude in degrees times the sine (longitude,
// latitude) or cosine (parallax) of kD D + kM M + kM' M' + kF F, where D is
// the mean elongation, M the Sun's and M' the Moon's mean anomaly and F the
// Moon's argument of latitude.  Rows with the Sun's anomaly |kM| times are
// scaled by the eccentricity factor to that power.
struct MoonSeriesTerm {
  double amplitude_degrees;
  std::int8_t k_elongation;     // kD
  std::int8_t k_sun_anomaly;    // kM
  std::int8_t k_moon_anomaly;   // kM'
  std::int8_t k_latitude_arg;   // kF
};

// Geocentric ecliptic position of the Moon, mean equinox of date, at day number d.
//   Out, in this order: longitude in [0, 2 pi), latitude (about +-5.3 deg),
//   equatorial horizontal parallax (about 0.9 to 1.03 deg), all radians.
// Method: Brown's lunar theory truncated for calculators: six mean
// arguments with additive periodic corrections, then 50 sine terms in
// longitude, 45 in latitude, 30 cosine terms and a constant in parallax.
void moon_position(double d, double& longitude, double& latitude, double& parallax);

}  // namespace tw
