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

// The samples of the searches below, on grids of day numbers: the
// transits' every two hours (the hour angle moves some 29 degrees between
// them), the phases' every half day (the phase angle some 6 degrees); the
// bracket of a phase's precise instant, 3 minutes either side of the one
// the series' own Sun gives (within 15" of the precise Sun's, 30 s of a
// phase).
inline constexpr double MOON_TRANSIT_SAMPLE_DAYS = 2.0 / 24.0;
inline constexpr double PHASE_SAMPLE_DAYS = 0.5;
inline constexpr double PHASE_BRACKET_DAYS = 3.0 / 1440.0;

// The Moon's local hour angle.
//   Given: d, day number (UT); east_longitude of the site, radians, east positive.
//   Returned: radians in [-pi, pi): 0 on the meridian above the pole (upper
//   transit), -pi or pi below it (lower transit).
//   Edges: geocentric, which at the meridian differs from the topocentric
//   hour angle by far less than a minute of time.
//   Method: local mean sidereal time (of UT) less the Moon's apparent right
//   ascension (series position, nutation in longitude, true obliquity, at TT).
double moon_hour_angle(double d, double east_longitude);

// The Moon's transits in a span of time, as day numbers.
struct MoonTransits {
  std::optional<double> upper;  // hour angle 0
  std::optional<double> lower;  // hour angle pi
};

// The first upper and the first lower transit in a span of time.
//   Given: from (included) and to (excluded), day numbers (UT);
//   east_longitude of the site, radians, east positive.
//   Returned: each transit's day number, or none.
//   Edges: the Moon transits every 24 h 50 min or so: on one day a month a
//   local day has no upper transit, on another none below.
//   Method: as moon_transit_events.
MoonTransits moon_transits(double from, double to, double east_longitude);

// Every transit in a span of time, in time order.
//   Given: from (included) and to (excluded), day numbers (UT);
//   east_longitude of the site, radians, east positive.
//   Returned: the transits' day numbers, upper or lower, each to about a second.
//   Edges: a span longer than 24 h 50 min (a day of 25 hours) may hold two
//   of a kind.
//   Method: the hour angle sampled every two hours on a fixed grid of day
//   numbers (neighbouring spans find an instant near their common end
//   alike), each passage through 0 or pi refined by regula falsi.
struct TransitEvent {
  double day_number = 0.0;
  bool upper = true;  // false: the lower transit
};
std::vector<TransitEvent> moon_transit_events(double from, double to, double east_longitude);

// The Moon's phase angle: the difference that defines the principal phases.
//   Given: d, day number (UT).
//   Returned: radians in [0, 2 pi): 0 new, pi / 2 first quarter, pi full,
//   3 pi / 2 last quarter.
//   Edges: none.
//   Method: the Moon's longitude less the Sun's, both of date (nutation
//   applied to both, aberration to neither), at the instant's Terrestrial
//   Time.  (The chart's phase percentage takes the Moon's longitude with
//   nutation, the Sun's without, at the day number as it stands.)
double moon_phase_angle(double d);

// The illuminated fraction of the Moon's disc seen from the Earth's centre.
//   Given: d, day number (UT).
//   Returned: 0 (new) to 1 (full).
//   Edges: none.
//   Method: (1 + cos i) / 2 for the angle i at the Moon between the Sun (one
//   astronomical unit away) and the Earth (at the distance the horizontal
//   parallax gives).
double moon_illuminated_fraction(double d);
// The same from the places at the instant.
//   Given: the Moon's apparent latitude and longitude and its horizontal
//   parallax, radians; the Sun's longitude with nutation, no aberration,
//   radians.
//   Returned, Edges, Method: as moon_illuminated_fraction.
double illuminated_fraction_of(double latitude, double longitude, double parallax, double sun_longitude);

enum class PrincipalPhase { new_moon, first_quarter, full_moon, last_quarter };

// The first principal phase in a span of time.
//   Given: from (included) and to (excluded), day numbers (UT).
//   Returned: the phase and its day number, to about a second; none when
//   the span holds none.
//   Edges: a span of a day holds at most one (they are over 6 days apart).
//   Method: four times the phase angle, sampled every half day, passes zero
//   at each principal phase; the series' Sun finds each passage to within a
//   minute, ERFA's Earth ephemeris then places it within a bracket of three
//   minutes either side.
struct PhaseInstant {
  PrincipalPhase phase = PrincipalPhase::new_moon;
  double day_number = 0.0;
};
std::optional<PhaseInstant> principal_phase_between(double from, double to);

// A principal phase placed with the precise Sun.
//   Given: rough, the day number (UT) at which the series' own Sun puts it.
//   Returned: the phase and its day number, to about a second.
//   Edges: where the bracket holds no passage (never seen), the rough instant.
//   Method: four times the phase angle with ERFA's Sun passes zero in the
//   bracket of PHASE_BRACKET_DAYS either side (refined to a second); the
//   quarter is the nearest to that angle.
PhaseInstant precise_phase(double rough);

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

// The words of a phase name.
//   Given: name.
//   Returned: "new moon", "waxing crescent", "first quarter", "waxing
//   gibbous", "full moon", "waning gibbous", "last quarter", "waning crescent".
//   Edges: none.
//   Method: a table.
std::string_view phase_name_text(PhaseName name);

// The name of a day.
//   Given: from and to, the day's span, day numbers (UT).
//   Returned: the principal phase whose instant falls in it, otherwise the
//   crescent or gibbous between them.
//   Edges: none.
//   Method: principal_phase_between, else the quarter of the phase angle
//   at the day's middle.
PhaseName day_phase_name(double from, double to);
// The same when the day's principal phase is known.
//   Given: principal, what principal_phase_between gives for the span; from
//   and to as above.
//   Returned, Edges, Method: as above.
PhaseName day_phase_name(const std::optional<PhaseInstant>& principal, double from, double to);
// The crescent or gibbous of a phase angle.
//   Given: phase_angle, radians in [0, 2 pi), as moon_phase_angle gives it.
//   Returned: waxing crescent, waxing gibbous, waning gibbous or waning
//   crescent, by its quarter turn.
//   Edges: none.
//   Method: comparison with pi / 2, pi and 3 pi / 2.
PhaseName crescent_or_gibbous(double phase_angle);

}  // namespace tw
