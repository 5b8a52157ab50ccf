#include "astro/moon.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "astro/moon_series_table.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

// The series' angles, radians.
struct MeanArguments {
  double elongation;      // D
  double sun_anomaly;     // M
  double moon_anomaly;    // M'
  double latitude_arg;    // F
};

enum class SeriesFunction { sine, cosine };

// Sum of amplitude * e^|kM| * fn(argument) over the rows, in degrees.
double sum_series(std::span<const MoonSeriesTerm> terms, const MeanArguments& a, double e, double e2,
                  SeriesFunction fn) {
  double sum = 0.0;
  for (const MoonSeriesTerm& term : terms) {
    const double argument = term.k_elongation * a.elongation + term.k_sun_anomaly * a.sun_anomaly +
                            term.k_moon_anomaly * a.moon_anomaly + term.k_latitude_arg * a.latitude_arg;
    const int sun_power = std::abs(term.k_sun_anomaly);
    const double factor = sun_power == 0 ? 1.0 : (sun_power == 1 ? e : e2);
    sum += term.amplitude_degrees * factor * (fn == SeriesFunction::sine ? std::sin(argument) : std::cos(argument));
  }
  return sum;
}

}  // namespace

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
  const double e2 = e * e;

  const MeanArguments a{radians_from_degrees(elongation), radians_from_degrees(sun_anomaly),
                        radians_from_degrees(moon_anomaly), radians_from_degrees(latitude_arg)};
  const double node_rad = radians_from_degrees(node);
  const double omega2_rad = radians_from_degrees(omega2);

  double lambda = radians_from_degrees(sum_series(MOON_LONGITUDE_SERIES, a, e, e2, SeriesFunction::sine)) +
                  radians_from_degrees(mean_longitude);
  normalise_range(lambda, TWO_PI);
  longitude = lambda;
  latitude = radians_from_degrees(sum_series(MOON_LATITUDE_SERIES, a, e, e2, SeriesFunction::sine)) *
             ((1.0 - 0.0004664 * std::cos(node_rad)) - 0.0000754 * std::cos(omega2_rad));
  parallax = radians_from_degrees(0.950724 + sum_series(MOON_PARALLAX_SERIES, a, e, e2, SeriesFunction::cosine));
}

}  // namespace tw
