// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/horizon_events.h"

#include <cmath>

#include "astro/crossing_search.h"
#include "astro/delta_t.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

// Finds rises and sets as the sign changes of a height function, which horizon_events hands to
// crossing::each_zero; an upward zero is a rise. NO_FOLD keeps that search's test for wrapped
// angles from rejecting a real crossing.
constexpr double NO_FOLD = 10.0;  // the height never jumps: its samples differ by less than 2

}  // namespace

double horizon_height(Body body, double d, double latitude, double east_longitude) {
  const double tt = terrestrial_day_number(d);
  double delta_obliquity = 0.0, delta_longitude = 0.0;
  nutation(tt, delta_obliquity, delta_longitude);
  double longitude = 0.0, ecliptic_latitude = 0.0, event_altitude = SUN_EVENT_ALTITUDE;
  if (body == Body::sun) {
    longitude = sun_longitude(tt) + delta_longitude - ABERRATION;
  } else {
    double parallax = 0.0;
    moon_position(tt, longitude, ecliptic_latitude, parallax);
    longitude += delta_longitude;
    // Parallax outweighs the other two terms: at 57' the result is about 57 - 34 - 15.5 = 7.5'
    // above the geocentric horizon.
    event_altitude = parallax - HORIZON_REFRACTION - std::asin(MOON_RADIUS_EARTH_RADII * std::sin(parallax));
  }
  normalise_range(longitude, TWO_PI);
  double right_ascension = 0.0, declination = 0.0;
  ecliptic_to_equatorial(tt, ecliptic_latitude, longitude, right_ascension, declination);
  // Sidereal time takes d, not tt, because it follows the Earth's rotation. The angle needs no
  // folding, as only its cosine is used.
  const double hour_angle = local_sidereal_time(d, east_longitude) * 15.0 * PI / 180.0 - right_ascension;
  const double sin_altitude = std::sin(latitude) * std::sin(declination) +
                              std::cos(latitude) * std::cos(declination) * std::cos(hour_angle);
  // Sine rises steadily from -90 to 90 degrees, so this difference has the sign of the altitude
  // difference without an arcsine.
  return sin_altitude - std::sin(event_altitude);
}

std::vector<HorizonEvent> horizon_events(Body body, double from, double to, double latitude, double east_longitude) {
  std::vector<HorizonEvent> events;
  crossing::each_zero([&](double d) { return horizon_height(body, d, latitude, east_longitude); }, from, to,
                      HORIZON_SAMPLE_DAYS, NO_FOLD, [&](double at, bool upward) { events.push_back({at, upward}); });
  return events;
}

}  // namespace tw
