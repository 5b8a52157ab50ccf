// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's transits across the meridian, its principal phases and its
// lit fraction: the instants and figures a day's table names, found by
// searching the same series the rise and set search uses, evaluated at the
// instant's Terrestrial Time (the time scale the Moon moves in, Delta T
// ahead of the clocks').
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// The Moon's local hour angle, radians in [-pi, pi): 0 on the meridian
// above the pole (upper transit), -pi or pi below it (lower transit).
//   In: day number d; the site's longitude, radians, east positive.
//   Method: local mean sidereal time (of UT) less the Moon's apparent right
//   ascension (series position, nutation in longitude, true obliquity, at TT);
//   geocentric, which at the meridian differs from the topocentric hour
//   angle by far less than a minute of time.
double moon_hour_angle(double d, double east_longitude);

// The Moon's transits in a span of time, as day numbers.
struct MoonTransits {
  std::optional<double> upper;  // hour angle 0
  std::optional<double> lower;  // hour angle pi
};

// The first upper and the first lower transit from `from` (included) to
// `to` (excluded), day numbers.  The Moon transits every 24 h 50 min or
// so: on one day a month a local day has no upper transit, on another
// none below.  Found to about a second between samples two hours apart.
MoonTransits moon_transits(double from, double to, double east_longitude);

// Every transit from `from` (included) to `to` (excluded), in time order:
// a span longer than 24 h 50 min (a day of 25 hours) may hold two of a
// kind.  The samples lie on a fixed grid of day numbers, so that
// neighbouring spans find an instant near their common end alike.
struct TransitEvent {
  double day_number = 0.0;
  bool upper = true;  // false: the lower transit
};
std::vector<TransitEvent> moon_transit_events(double from, double to, double east_longitude);

// The Moon's phase angle, radians in [0, 2 pi): its longitude less the
// Sun's, both of date (nutation applied to both, aberration to neither),
// at the instant's Terrestrial Time: the difference that defines the
// principal phases, 0 new, pi / 2 first quarter, pi full, 3 pi / 2 last
// quarter.  (The chart's phase percentage takes the Moon's longitude with
// nutation, the Sun's without, at the day number as it stands.)
double moon_phase_angle(double d);

// The illuminated fraction of the Moon's disc seen from the Earth's centre
// at day number d, 0 (new) to 1 (full): (1 + cos i) / 2 for the angle i at
// the Moon between the Sun (one astronomical unit away) and the Earth (at
// the distance the horizontal parallax gives).
double moon_illuminated_fraction(double d);

enum class PrincipalPhase { new_moon, first_quarter, full_moon, last_quarter };

// The first principal phase from `from` (included) to `to` (excluded), day
// numbers, with its instant; none when the span holds none.  A span of a
// day holds at most one (they are over 6 days apart).  Found to about a
// second between samples half a day apart.
struct PhaseInstant {
  PrincipalPhase phase = PrincipalPhase::new_moon;
  double day_number = 0.0;
};
std::optional<PhaseInstant> principal_phase_between(double from, double to);

// The eight names of the phases, as a day's table gives them.
enum class PhaseName {
  new_moon,
  waxing_crescent,
  first_quarter,
  waxing_gibbous,
  full_moon,
  waning_gibbous,
  last_quarter,
  waning_crescent,
};

// "new moon", "waxing crescent", "first quarter", "waxing gibbous",
// "full moon", "waning gibbous", "last quarter", "waning crescent".
std::string_view phase_name_text(PhaseName name);

// The name of a day (from `from` to `to`, day numbers): the principal phase
// whose instant falls in it, otherwise the crescent or gibbous between
// them by the phase angle at the day's middle.
PhaseName day_phase_name(double from, double to);
// The same when the day's principal phase (principal_phase_between) is known.
PhaseName day_phase_name(const std::optional<PhaseInstant>& principal, double from, double to);

}  // namespace tw
