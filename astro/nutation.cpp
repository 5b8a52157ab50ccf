// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/nutation.h"

#include <algorithm>
#include <cmath>

#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr double RADIANS_PER_ARCSECOND = PI / 180.0 / 3600.0;

struct NutationCache {
  bool valid = false;
  double day = 0.0;
  double delta_obliquity = 0.0;
  double delta_longitude = 0.0;
};
struct ObliquityCache {
  bool valid = false;
  double day = 0.0;
  double mean_obliquity = 0.0;
};
struct RotationCache {
  bool valid = false;
  double day = 0.0;
  double sin_obliquity = 0.0;
  double cos_obliquity = 1.0;
};

// One of each per thread, so that computations on other threads never see a
// half-written entry; keyed by the exact day number, they never change a
// result.
thread_local NutationCache nutation_cache;
thread_local ObliquityCache obliquity_cache;
thread_local RotationCache rotation_cache;

void compute_nutation(double d, double& delta_obliquity, double& delta_longitude) {
  const double t = julian_centuries(d);
  const double t2 = t * t;
  const double sun_mean_longitude = 0.000303 * t2 + 279.697 + 360.0 * frac(100.0021358 * t);
  const double moon_mean_longitude = 270.434 - 0.001133 * t2 + 360.0 * frac(1336.855231 * t);
  const double sun_mean_anomaly = 358.476 - 0.00015 * t2 + 360.0 * frac(99.99736056 * t);
  const double moon_mean_anomaly = 0.009192 * t2 + 296.105 + 360.0 * frac(1325.552359 * t);
  const double node = 0.002078 * t2 + 259.183 - 360.0 * frac(5.372616667 * t);

  const double l2 = 2.0 * radians_from_degrees(sun_mean_longitude);
  const double ml2 = 2.0 * radians_from_degrees(moon_mean_longitude);
  const double m = radians_from_degrees(sun_mean_anomaly);
  const double mm = radians_from_degrees(moon_mean_anomaly);
  const double n = radians_from_degrees(node);
  const double n2 = 2.0 * n;

  const double psi = (-17.2327 - 0.01737 * t) * std::sin(n) + (-1.2729 - 0.00013 * t) * std::sin(l2) +
                     0.2088 * std::sin(n2) - 0.2037 * std::sin(ml2) + (0.1261 - 0.00031 * t) * std::sin(m) +
                     0.0675 * std::sin(mm) - (0.0497 - 0.00012 * t) * std::sin(l2 + m) -
                     0.0342 * std::sin(ml2 - n) - 0.0261 * std::sin(ml2 + mm) + 0.0214 * std::sin(l2 - m) -
                     0.0149 * std::sin(l2 - ml2 + mm) + 0.0124 * std::sin(l2 - n) + 0.0114 * std::sin(ml2 - mm);
  const double eps = (9.21 + 0.00091 * t) * std::cos(n) + (0.5522 - 0.00029 * t) * std::cos(l2) -
                     0.0904 * std::cos(n2) + 0.0884 * std::cos(ml2) + 0.0216 * std::cos(l2 + m) +
                     0.0183 * std::cos(ml2 - n) + 0.0113 * std::cos(ml2 + mm) - 0.0093 * std::cos(l2 - m) -
                     0.0066 * std::cos(l2 - n);

  delta_longitude = psi * RADIANS_PER_ARCSECOND;
  delta_obliquity = eps * RADIANS_PER_ARCSECOND;
}

}  // namespace

void nutation(double d, double& delta_obliquity, double& delta_longitude) {
  if (!nutation_cache.valid || d != nutation_cache.day) {
    compute_nutation(d, nutation_cache.delta_obliquity, nutation_cache.delta_longitude);
    nutation_cache.day = d;
    nutation_cache.valid = true;
  }
  delta_obliquity = nutation_cache.delta_obliquity;
  delta_longitude = nutation_cache.delta_longitude;
}

double mean_obliquity(double d) {
  if (!obliquity_cache.valid || d != obliquity_cache.day) {
    const double t = julian_centuries(d);
    obliquity_cache.mean_obliquity =
        radians_from_degrees(23.45229444 - ((-0.00181 * t + 0.0059) * t + 46.845) * t / 3600.0);
    obliquity_cache.day = d;
    obliquity_cache.valid = true;
  }
  return obliquity_cache.mean_obliquity;
}

void ecliptic_to_equatorial(double d, double latitude, double longitude, double& right_ascension,
                            double& declination) {
  if (!rotation_cache.valid || d != rotation_cache.day) {
    double delta_obliquity = 0.0;
    double delta_longitude = 0.0;
    nutation(d, delta_obliquity, delta_longitude);
    const double true_obliquity = mean_obliquity(d) + delta_obliquity;
    rotation_cache.sin_obliquity = std::sin(true_obliquity);
    rotation_cache.cos_obliquity = std::cos(true_obliquity);
    rotation_cache.day = d;
    rotation_cache.valid = true;
  }
  const double se = rotation_cache.sin_obliquity;
  const double ce = rotation_cache.cos_obliquity;
  const double sin_beta = std::sin(latitude);
  double cos_beta = std::cos(latitude);
  if (std::fabs(cos_beta) < 1e-20) cos_beta = 1e-20;
  const double tan_beta = sin_beta / cos_beta;
  const double sin_lambda = std::sin(longitude);
  const double cos_lambda = std::cos(longitude);

  // Rounding can carry the sine a hair past 1 next to the celestial poles.
  declination = std::asin(std::clamp(sin_beta * ce + cos_beta * se * sin_lambda, -1.0, 1.0));
  // cos(lambda) == 0 gives an infinite quotient whose arctangent, +-pi/2, is right.
  double alpha = std::atan((sin_lambda * ce - tan_beta * se) / cos_lambda);
  if (cos_lambda < 0.0) alpha += PI;
  normalise_range(alpha, TWO_PI);
  right_ascension = alpha;
}

}  // namespace tw
