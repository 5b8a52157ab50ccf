#include "astro/lunar_events.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>

#include "astro/moon.h"
#include "astro/nutation.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr double SECOND_DAYS = 1.0 / 86400.0;
constexpr double TRANSIT_SAMPLE_DAYS = 2.0 / 24.0;  // the hour angle moves some 29 degrees
constexpr double PHASE_SAMPLE_DAYS = 0.5;           // the phase angle some 6 degrees

// The Moon's apparent ecliptic longitude (with nutation) and latitude.
void apparent_moon(double d, double& longitude, double& latitude) {
  double parallax = 0.0;
  moon_position(d, longitude, latitude, parallax);
  double delta_obliquity = 0.0, delta_longitude = 0.0;
  nutation(d, delta_obliquity, delta_longitude);
  longitude += delta_longitude;
  normalise_range(longitude, TWO_PI);
}

// An angle folded into [-pi, pi).
double signed_angle(double a) {
  a = std::fmod(a + PI, TWO_PI);
  if (a < 0.0) a += TWO_PI;
  return a - PI;
}

// The instant in [a, b] at which g, a smooth signed angle that is negative
// at a and not negative at b and grows nearly linearly between them, is 0:
// regula falsi (the Illinois variant), to a second.
template <typename G>
double refine_crossing(G g, double a, double ga, double b, double gb) {
  int side = 0;
  for (int pass = 0; pass < 40 && b - a > SECOND_DAYS; ++pass) {
    const double x = (a * gb - b * ga) / (gb - ga);
    const double gx = g(x);
    if (gx < 0.0) {
      if (x - a < SECOND_DAYS / 2) return x;
      a = x;
      ga = gx;
      if (side == -1) gb /= 2;
      side = -1;
    } else {
      if (b - x < SECOND_DAYS / 2) return x;
      b = x;
      gb = gx;
      if (side == 1) ga /= 2;
      side = 1;
    }
  }
  return 0.5 * (a + b);
}

// Where the angle f (growing steadily, less than a quarter turn between
// samples) passes each of two targets in [from, to): samples every
// `sample` days, each crossing refined.
template <typename F>
std::array<std::optional<double>, 2> first_crossings(F f, std::array<double, 2> targets, double from, double to,
                                                     double sample) {
  std::array<std::optional<double>, 2> found;
  double a = from;
  double fa = f(a);
  while (a < to && (!found[0] || !found[1])) {
    const double b = std::min(a + sample, to);
    const double fb = f(b);
    for (std::size_t k = 0; k < targets.size(); ++k) {
      if (found[k]) continue;
      const double ga = signed_angle(fa - targets[k]);
      const double gb = signed_angle(fb - targets[k]);
      // A jump from near pi to near -pi is the fold, not a crossing.
      if (ga < 0.0 && gb >= 0.0 && gb - ga < PI) {
        const double at =
            refine_crossing([&](double d) { return signed_angle(f(d) - targets[k]); }, a, ga, b, gb);
        if (at < to) found[k] = at;
      }
    }
    a = b;
    fa = fb;
  }
  return found;
}

}  // namespace

double moon_hour_angle(double d, double east_longitude) {
  double longitude = 0.0, latitude = 0.0;
  apparent_moon(d, longitude, latitude);
  double right_ascension = 0.0, declination = 0.0;
  ecliptic_to_equatorial(d, latitude, longitude, right_ascension, declination);
  const double sidereal = local_sidereal_time(d, east_longitude) * 15.0 * PI / 180.0;
  return signed_angle(sidereal - right_ascension);
}

MoonTransits moon_transits(double from, double to, double east_longitude) {
  const auto found =
      first_crossings([&](double d) { return moon_hour_angle(d, east_longitude); }, {0.0, PI}, from, to, TRANSIT_SAMPLE_DAYS);
  return {found[0], found[1]};
}

double moon_phase_angle(double d) {
  double longitude = 0.0, latitude = 0.0;
  apparent_moon(d, longitude, latitude);
  double angle = longitude - sun_longitude(d);
  normalise_range(angle, TWO_PI);
  return angle;
}

std::optional<PhaseInstant> principal_phase_between(double from, double to) {
  const auto angle = [](double d) { return moon_phase_angle(d); };
  std::optional<PhaseInstant> first;
  const auto pairs = {std::pair{PrincipalPhase::new_moon, PrincipalPhase::full_moon},
                      std::pair{PrincipalPhase::first_quarter, PrincipalPhase::last_quarter}};
  double offset = 0.0;
  for (const auto& [one, other] : pairs) {
    const auto found = first_crossings(angle, {offset, offset + PI}, from, to, PHASE_SAMPLE_DAYS);
    if (found[0] && (!first || *found[0] < first->day_number)) first = PhaseInstant{one, *found[0]};
    if (found[1] && (!first || *found[1] < first->day_number)) first = PhaseInstant{other, *found[1]};
    offset += PI / 2.0;
  }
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
  const double angle = moon_phase_angle(0.5 * (from + to));
  if (angle < PI / 2.0) return PhaseName::waxing_crescent;
  if (angle < PI) return PhaseName::waxing_gibbous;
  if (angle < 1.5 * PI) return PhaseName::waning_gibbous;
  return PhaseName::waning_crescent;
}

}  // namespace tw
