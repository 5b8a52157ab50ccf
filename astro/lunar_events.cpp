// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/lunar_events.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <erfa.h>

#include "astro/crossing_search.h"
#include "astro/delta_t.h"
#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr double EARTH_RADIUS_KM = 6378.14;
constexpr double JULIAN_DATE_OF_DAY_NUMBER_0 = 2415020.0;
constexpr double ASTRONOMICAL_UNIT_KM = 149597870.7;

// The Moon's apparent ecliptic longitude (with nutation), latitude and
// horizontal parallax at the instant of day number d (UT), the series
// evaluated at its Terrestrial Time.
void apparent_moon(double d, double& longitude, double& latitude, double& parallax) {
  const double tt = terrestrial_day_number(d);
  moon_position(tt, longitude, latitude, parallax);
  double delta_obliquity = 0.0, delta_longitude = 0.0;
  nutation(tt, delta_obliquity, delta_longitude);
  longitude += delta_longitude;
  normalise_range(longitude, TWO_PI);
}

// The Sun's ecliptic longitude with nutation, as the Moon's (no aberration:
// the phases are defined by the bodies' geometric directions), at the
// instant of day number d (UT).
double sun_of_date(double d) {
  const double tt = terrestrial_day_number(d);
  double delta_obliquity = 0.0, delta_longitude = 0.0;
  nutation(tt, delta_obliquity, delta_longitude);
  double longitude = sun_longitude(tt) + delta_longitude;
  normalise_range(longitude, TWO_PI);
  return longitude;
}

// The Sun's geometric ecliptic longitude, mean equinox of date, at
// day number tt (Terrestrial Time): the Earth's heliocentric position of
// ERFA's ephemeris (eraEpv00, a few kilometres from 1900 to 2100) turned
// round and rotated onto the mean ecliptic of date (eraEcm06).
double precise_sun_longitude(double tt) {
  const double julian_date = tt + JULIAN_DATE_OF_DAY_NUMBER_0;
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(julian_date, 0.0, heliocentric, barycentric);
  double to_ecliptic[3][3];
  eraEcm06(julian_date, 0.0, to_ecliptic);
  double sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  double ecliptic[3];
  eraRxp(to_ecliptic, sun, ecliptic);
  double longitude = std::atan2(ecliptic[1], ecliptic[0]);
  normalise_range(longitude, TWO_PI);
  return longitude;
}

using crossing::signed_angle;

// The instants in [from, to) at which the angle f (growing steadily, less
// than a quarter turn between samples `sample` days apart) passes
// `target`, in time order.
template <typename F, typename Found>
void each_passage(F f, double target, double from, double to, double sample, Found found) {
  crossing::each_zero([&](double d) { return signed_angle(f(d) - target); }, from, to, sample, PI,
                      [&](double at, bool upward) {
                        if (upward) found(at);
                      });
}

}  // namespace

double moon_hour_angle(double d, double east_longitude) {
  double longitude = 0.0, latitude = 0.0, parallax = 0.0;
  apparent_moon(d, longitude, latitude, parallax);
  double right_ascension = 0.0, declination = 0.0;
  ecliptic_to_equatorial(terrestrial_day_number(d), latitude, longitude, right_ascension, declination);
  const double sidereal = local_sidereal_time(d, east_longitude) * 15.0 * PI / 180.0;
  return signed_angle(sidereal - right_ascension);
}

std::vector<TransitEvent> moon_transit_events(double from, double to, double east_longitude) {
  std::vector<TransitEvent> events;
  const auto hour_angle = [&](double d) { return moon_hour_angle(d, east_longitude); };
  for (const bool upper : {true, false}) {
    each_passage(hour_angle, upper ? 0.0 : PI, from, to, MOON_TRANSIT_SAMPLE_DAYS,
                 [&](double at) { events.push_back({at, upper}); });
  }
  std::sort(events.begin(), events.end(),
            [](const TransitEvent& a, const TransitEvent& b) { return a.day_number < b.day_number; });
  return events;
}

MoonTransits moon_transits(double from, double to, double east_longitude) {
  MoonTransits first;
  for (const TransitEvent& e : moon_transit_events(from, to, east_longitude)) {
    std::optional<double>& slot = e.upper ? first.upper : first.lower;
    if (!slot) slot = e.day_number;
  }
  return first;
}

double moon_phase_angle(double d) {
  double longitude = 0.0, latitude = 0.0, parallax = 0.0;
  apparent_moon(d, longitude, latitude, parallax);
  double angle = longitude - sun_of_date(d);
  normalise_range(angle, TWO_PI);
  return angle;
}

namespace {

// The phase angle with the Sun of ERFA's ephemeris (the series' Moon, both
// longitudes of the mean equinox of date): the instants of the phases.
double precise_phase_angle(double d) {
  const double tt = terrestrial_day_number(d);
  double longitude = 0.0, latitude = 0.0, parallax = 0.0;
  moon_position(tt, longitude, latitude, parallax);
  double angle = longitude - precise_sun_longitude(tt);
  normalise_range(angle, TWO_PI);
  return angle;
}

}  // namespace

double moon_illuminated_fraction(double d) {
  double longitude = 0.0, latitude = 0.0, parallax = 0.0;
  apparent_moon(d, longitude, latitude, parallax);
  return illuminated_fraction_of(latitude, longitude, parallax, sun_of_date(d));
}

double illuminated_fraction_of(double latitude, double longitude, double parallax, double sun_longitude) {
  const double elongation = std::acos(std::cos(latitude) * std::cos(longitude - sun_longitude));
  const double moon_km = EARTH_RADIUS_KM / std::sin(parallax);
  // The angle at the Moon between the Sun and the Earth.
  const double phase_angle = std::atan2(ASTRONOMICAL_UNIT_KM * std::sin(elongation),
                                        moon_km - ASTRONOMICAL_UNIT_KM * std::cos(elongation));
  return (1.0 + std::cos(phase_angle)) / 2.0;
}

PhaseInstant precise_phase(double rough) {
  const auto precise_quarters = [](double d) { return signed_angle(4.0 * precise_phase_angle(d)); };
  const double a = rough - PHASE_BRACKET_DAYS, b = rough + PHASE_BRACKET_DAYS;
  const double ga = precise_quarters(a), gb = precise_quarters(b);
  const double at = ga < 0.0 && gb >= 0.0 ? crossing::refine(precise_quarters, a, ga, b, gb) : rough;
  const auto quarter = static_cast<int>(std::lround(precise_phase_angle(at) / (PI / 2.0))) % 4;
  return {static_cast<PrincipalPhase>(quarter), at};
}

std::optional<PhaseInstant> principal_phase_between(double from, double to) {
  // Four times the phase angle passes zero at every principal phase.  The
  // series' own Sun finds each passage to within a minute; the precise Sun
  // then places it, in a bracket of a few minutes around that.
  const auto quarters = [](double d) { return signed_angle(4.0 * moon_phase_angle(d)); };
  std::optional<PhaseInstant> first;
  crossing::each_zero(quarters, from - PHASE_BRACKET_DAYS, to + PHASE_BRACKET_DAYS, PHASE_SAMPLE_DAYS, PI,
                      [&](double rough, bool upward) {
                        if (!upward || first) return;
                        const PhaseInstant found = precise_phase(rough);
                        if (found.day_number < from || found.day_number >= to) return;
                        first = found;
                      });
  return first;
}

std::string_view phase_name_text(PhaseName name) {
  switch (name) {
    case PhaseName::new_moon: return "new moon";
    case PhaseName::waxing_crescent: return "waxing crescent";
    case PhaseName::first_quarter: return "first quarter";
    case PhaseName::waxing_gibbous: return "waxing gibbous";
    case PhaseName::full_moon: return "full moon";
    case PhaseName::waning_gibbous: return "waning gibbous";
    case PhaseName::last_quarter: return "last quarter";
    case PhaseName::waning_crescent: return "waning crescent";
  }
  return "";
}

PhaseName day_phase_name(double from, double to) { return day_phase_name(principal_phase_between(from, to), from, to); }

PhaseName day_phase_name(const std::optional<PhaseInstant>& principal, double from, double to) {
  if (principal) {
    switch (principal->phase) {
      case PrincipalPhase::new_moon: return PhaseName::new_moon;
      case PrincipalPhase::first_quarter: return PhaseName::first_quarter;
      case PrincipalPhase::full_moon: return PhaseName::full_moon;
      case PrincipalPhase::last_quarter: return PhaseName::last_quarter;
    }
  }
  return crescent_or_gibbous(moon_phase_angle(0.5 * (from + to)));
}

PhaseName crescent_or_gibbous(double angle) {
  if (angle < PI / 2.0) return PhaseName::waxing_crescent;
  if (angle < PI) return PhaseName::waxing_gibbous;
  if (angle < 1.5 * PI) return PhaseName::waning_gibbous;
  return PhaseName::waning_crescent;
}

}  // namespace tw
