// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/sun.h"

#include <cmath>
#include <cstdint>

#include "astro/time_scale.h"

namespace tw {

namespace {
constexpr int KEPLER_STEP_LIMIT = 50;
}

void solve_kepler(double mean_anomaly, double eccentricity, double& true_anomaly, double& eccentric_anomaly) {
  const double m0 = mean_anomaly - TWO_PI * static_cast<std::int32_t>(mean_anomaly / TWO_PI);
  double e_anomaly = m0;
  for (int step = 0; step < KEPLER_STEP_LIMIT; ++step) {
    const double residual = e_anomaly - eccentricity * std::sin(e_anomaly) - m0;
    if (std::fabs(residual) < 0.000001) break;
    e_anomaly -= residual / (1.0 - eccentricity * std::cos(e_anomaly));
  }
  eccentric_anomaly = e_anomaly;
  true_anomaly = 2.0 * std::atan(std::sqrt((1.0 + eccentricity) / (1.0 - eccentricity)) * std::tan(e_anomaly / 2.0));
}

double sun_longitude(double d) {
  const double t = julian_centuries(d);
  const double t2 = t * t;
  const double mean_longitude = 0.0003025 * t2 + 279.69668 + 360.0 * frac(100.0021359 * t);
  const double mean_anomaly = 358.47583 - (0.0000033 * t + 0.00015) * t2 + 360.0 * frac(99.99736042 * t);
  const double eccentricity = 0.016751 - 0.0000418 * t - 0.000000126 * t2;

  double true_anomaly = 0.0;
  double eccentric_anomaly = 0.0;
  solve_kepler(radians_from_degrees(mean_anomaly), eccentricity, true_anomaly, eccentric_anomaly);

  // Perturbations by Venus (P1, P2), Jupiter (P3), the Moon (P4) and a
  // long-period term (P5).
  const double p1 = radians_from_degrees(153.23 + 360.0 * frac(62.55209472 * t));
  const double p2 = radians_from_degrees(216.57 + 360.0 * frac(125.1041894 * t));
  const double p3 = radians_from_degrees(312.69 + 360.0 * frac(91.56766028 * t));
  const double p4 = radians_from_degrees(350.74 - 0.00144 * t2 + 360.0 * frac(1236.853095 * t));
  const double p5 = radians_from_degrees(20.2 * t + 231.19);
  const double perturbation = 0.00134 * std::cos(p1) + 0.00154 * std::cos(p2) + 0.002 * std::cos(p3) +
                              0.00179 * std::sin(p4) + 0.00178 * std::sin(p5);

  double longitude = radians_from_degrees(mean_longitude - mean_anomaly + perturbation) + true_anomaly;
  normalise_range(longitude, TWO_PI);
  return longitude;
}

}  // namespace tw
