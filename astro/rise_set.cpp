// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/rise_set.h"

#include <algorithm>
#include <cmath>

#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

// sin and cos of the last latitude asked for; one per thread, keyed by the
// exact latitude (see the caches of nutation.cpp).
struct LatitudeCache {
  bool valid = false;
  double latitude = 0.0;
  double sin_latitude = 0.0;
  double cos_latitude = 1.0;
};
thread_local LatitudeCache latitude_cache;

void report_progress(const EventSearch& search) {
  if (search.progress != nullptr) search.progress(search.progress_context);
}

std::uint16_t status_of_visibility(std::int16_t visibility) {
  return visibility == STAYS_BELOW ? never_rises : never_sets;
}

bool near_midnight(double clock_hours) {
  return clock_hours <= NEAR_MIDNIGHT_HOURS || clock_hours >= SIDEREAL_DAY_HOURS;
}

// Turns a settled (or ended) refinement into the event's clock time and status bits.
void finish_event(EventSearch& search, double& event_time, std::uint16_t not_found, std::uint16_t near) {
  if (search.passes > PASS_LIMIT) {
    search.status |= not_found;
    return;
  }
  event_time = 12.0 + search.offset_hours;
  if (search.body == Body::sun && near_midnight(event_time)) search.status |= near;
}

}  // namespace

void rise_set_sidereal_times(double right_ascension, double declination, double latitude, double depression,
                             double& rise_lst, double& set_lst, std::int16_t& visibility) {
  if (!latitude_cache.valid || latitude != latitude_cache.latitude) {
    latitude_cache.sin_latitude = std::sin(latitude);
    latitude_cache.cos_latitude = std::cos(latitude);
    latitude_cache.latitude = latitude;
    latitude_cache.valid = true;
  }
  const double sin_phi = latitude_cache.sin_latitude;
  const double cos_phi = latitude_cache.cos_latitude;
  const double cos_delta = std::cos(declination);
  if (std::fabs(cos_delta * cos_phi) < 1e-10) {
    visibility = POSITION_DEGENERATE;
    return;
  }
  const double x = std::clamp(sin_phi / cos_delta, -1.0, 1.0);
  const double psi = std::acos(x);
  const double hour_angle_shift = depression * std::sin(psi);
  const double cos_hour_angle = -sin_phi * std::tan(declination + depression * x) / cos_phi;
  if (cos_hour_angle < -1.0) {
    visibility = STAYS_ABOVE;
    return;
  }
  if (cos_hour_angle > 1.0) {
    visibility = STAYS_BELOW;
    return;
  }
  visibility = RISES_AND_SETS;
  const double hour_angle = std::acos(cos_hour_angle) + hour_angle_shift;
  double rise = hours_from_radians(right_ascension - hour_angle) + 24.0;
  double set = hours_from_radians(right_ascension + hour_angle);
  normalise_range(rise, 24.0);
  normalise_range(set, 24.0);
  rise_lst = rise;
  set_lst = set;
}

void body_step(EventSearch& search, double t) {
  double delta_obliquity = 0.0;
  double delta_longitude = 0.0;
  double right_ascension = 0.0;
  double declination = 0.0;
  double depression = STANDARD_DEPRESSION;
  if (search.body == Body::sun) {
    const double sun = sun_longitude(t);
    nutation(t, delta_obliquity, delta_longitude);
    ecliptic_to_equatorial(t, 0.0, sun + delta_longitude - ABERRATION, right_ascension, declination);
  } else {
    double longitude = 0.0;
    double latitude = 0.0;
    double parallax = 0.0;
    moon_position(t, longitude, latitude, parallax);
    nutation(t, delta_obliquity, delta_longitude);
    ecliptic_to_equatorial(t, latitude, longitude + delta_longitude, right_ascension, declination);
    depression = STANDARD_DEPRESSION + MOON_RADIUS_EARTH_RADII * std::sin(parallax) - parallax;
    search.moon_parallax = static_cast<float>(parallax);
  }
  rise_set_sidereal_times(right_ascension, declination, search.site_latitude, depression, search.rise_lst,
                          search.set_lst, search.visibility);
}

void refine_event(EventSearch& search, RiseSetEvent event, double noon_lst, double noon) {
  double previous = 1000.0;  // the first pass never settles
  search.passes = 1;
  while (search.passes <= PASS_LIMIT) {
    report_progress(search);
    const double lst = event == RiseSetEvent::rising ? search.rise_lst : search.set_lst;
    double offset = (lst - noon_lst) * SIDEREAL_PER_SOLAR;
    if (offset > 12.0) offset -= SIDEREAL_DAY_HOURS;
    else if (offset < -12.0) offset += SIDEREAL_DAY_HOURS;
    search.offset_hours = offset;
    body_step(search, noon + offset / 24.0);
    report_progress(search);
    if (search.visibility != RISES_AND_SETS) {
      search.status = status_of_visibility(search.visibility);
      return;
    }
    if (std::fabs(offset - previous) < CONVERGENCE_HOURS) return;
    previous = offset;
    ++search.passes;
  }
}

void search_day(EventSearch& search) {
  search.status = 0;
  const double noon = day_start(search.day_reference - search.zone / 24.0) + (12.0 + search.zone) / 24.0;
  const double noon_lst = local_sidereal_time(noon, search.site_longitude);
  body_step(search, noon);
  if (search.visibility != RISES_AND_SETS) {
    search.status = status_of_visibility(search.visibility);
    return;
  }
  refine_event(search, RiseSetEvent::rising, noon_lst, noon);
  finish_event(search, search.rise_time, rise_not_found, rise_near_midnight);
  refine_event(search, RiseSetEvent::setting, noon_lst, noon);
  finish_event(search, search.set_time, set_not_found, set_near_midnight);
}

}  // namespace tw
