// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/moon.h"

#include <cmath>

#include "astro/moon_series.h"
#include "astro/time_scale.h"

namespace tw {

void moon_position(double d, double& longitude, double& latitude, double& parallax) {
  const double t = julian_centuries(d);
  const double t2 = t * t;

  // Mean arguments in degrees, the linear part from the periods elapsed.
  double mean_longitude = 270.434164 + 360.0 * frac(d / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  double sun_anomaly = 358.475833 + 360.0 * frac(d / 365.2596407) - (0.0000033 * t + 0.00015) * t2;
  double moon_anomaly = 296.104608 + 360.0 * frac(d / 27.55455094) + (0.0000144 * t + 0.009192) * t2;
  double elongation = 350.737486 + 360.0 * frac(d / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  double latitude_arg = 11.250889 + 360.0 * frac(d / 27.21222039) - (0.0000003 * t + 0.003211) * t2;
  const double node = 259.183275 - 360.0 * frac(d / 6798.363307) + (0.000022 * t + 0.002078) * t2;

  // Additive periodic corrections.
  const double s1 = std::sin(radians_from_degrees(20.2 * t + 51.2));
  const double s2 = std::sin(radians_from_degrees(node));
  const double s3 = 0.003964 * std::sin(radians_from_degrees((132.87 - 0.0091731 * t) * t + 346.56));
  const double omega2 = node + 275.05 - 2.3 * t;
  const double s4 = std::sin(radians_from_degrees(omega2));
  mean_longitude += 0.000233 * s1 + s3 + 0.001964 * s2;
  sun_anomaly -= 0.001778 * s1;
  moon_anomaly += 0.000817 * s1 + s3 + 0.002541 * s2;
  latitude_arg += s3 - 0.024691 * s2 - 0.004328 * s4;
  elongation += 0.002011 * s1 + s3 + 0.001964 * s2;

  const double e = 1.0 - (0.00000752 * t + 0.002495) * t;
  const MoonSeriesSums sums = moon_series_sums({radians_from_degrees(elongation), radians_from_degrees(sun_anomaly),
                                                radians_from_degrees(moon_anomaly), radians_from_degrees(latitude_arg)},
                                               e);

  double lambda = radians_from_degrees(sums.longitude) + radians_from_degrees(mean_longitude);
  normalise_range(lambda, TWO_PI);
  longitude = lambda;
  latitude = radians_from_degrees(sums.latitude) *
             ((1.0 - 0.0004664 * std::cos(radians_from_degrees(node))) - 0.0000754 * std::cos(radians_from_degrees(omega2)));
  parallax = radians_from_degrees(0.950724 + sums.parallax);
}

}  // namespace tw
