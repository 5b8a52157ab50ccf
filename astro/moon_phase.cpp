// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/moon_phase.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {

double moon_elongation(double moon_longitude, double moon_latitude, double sun_longitude) {
  return std::acos(std::cos(moon_latitude) * std::cos(moon_longitude - sun_longitude));
}

float phase_percent(double d) {
  double moon_longitude = 0.0;
  double moon_latitude = 0.0;
  double parallax = 0.0;
  moon_position(d, moon_longitude, moon_latitude, parallax);
  double delta_obliquity = 0.0;
  double delta_longitude = 0.0;
  nutation(d, delta_obliquity, delta_longitude);
  moon_longitude += delta_longitude;
  normalise_range(moon_longitude, TWO_PI);
  const double sun = sun_longitude(d);
  return static_cast<float>(moon_elongation(moon_longitude, moon_latitude, sun) / PI * 100.0);
}

float nearness_from_parallax(double parallax) { return static_cast<float>((parallax - 0.0156) / 0.0023); }

}  // namespace tw
