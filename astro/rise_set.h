// SPDX-License-Identifier: GPL-2.0-or-later
// The rise and set search: local clock times at which the Sun or the Moon
// rises and sets on one local day at one place.
//
// The body's apparent place at local noon gives first estimates of the
// local sidereal times of rising and setting; each estimate becomes a clock
// time, the place is recomputed for it, and the step repeats until two
// successive estimates agree to 15 seconds, for at most five passes.  The
// outcome is a status word; a day without the event is a normal result.
#pragma once

#include <cstdint>

namespace tw {

enum class Body : std::int8_t { sun, moon };
enum class RiseSetEvent : std::int8_t { rising, setting };

// Visibility codes of a body step.
inline constexpr std::int16_t RISES_AND_SETS = 0;
inline constexpr std::int16_t STAYS_BELOW = 1;   // never rises
inline constexpr std::int16_t STAYS_ABOVE = -1;  // never sets
inline constexpr std::int16_t POSITION_DEGENERATE = 2;  // body at a celestial pole or place at a pole

// Status bits of a search.  The first four are added to the word;
// never_rises and never_sets replace the whole word when they occur.
inline constexpr std::uint16_t rise_not_found = 0x0001;      // rising refinement did not settle in five passes
inline constexpr std::uint16_t rise_near_midnight = 0x0002;  // (Sun) rise within 0.0655 h of midnight
inline constexpr std::uint16_t set_not_found = 0x0004;       // setting refinement did not settle
inline constexpr std::uint16_t set_near_midnight = 0x0008;   // (Sun) set within 0.0655 h of midnight
inline constexpr std::uint16_t never_rises = 0x0040;         // below the horizon all day
inline constexpr std::uint16_t never_sets = 0x0100;          // above the horizon all day, or degenerate

// 50' below the horizon: 34' of refraction and 16' of solar semi-diameter.
inline constexpr double STANDARD_DEPRESSION = 0.01454441043328608;
inline constexpr double SIDEREAL_PER_SOLAR = 0.9972695677;  // solar hours per sidereal hour
inline constexpr double SIDEREAL_DAY_HOURS = 23.9344696248;
inline constexpr double CONVERGENCE_HOURS = 0.004166666666666667;  // 15 s
inline constexpr std::int16_t PASS_LIMIT = 5;
inline constexpr double ABERRATION = 0.00009890199094634533;  // 20.4"
inline constexpr double MOON_RADIUS_EARTH_RADII = 0.27249;
inline constexpr double NEAR_MIDNIGHT_HOURS = 0.0655303752;  // 24 h less a sidereal day

// The state of the search.  The daily driver fills the site and day fields
// (body, site_latitude, site_longitude, zone, day_reference) before each
// search; the search fills the rest.  rise_time and set_time are written
// only when a refinement settles or ends on a visibility change, so after a
// failed refinement they still hold an earlier search's value.
struct EventSearch {
  Body body = Body::sun;
  double site_latitude = 0.0;   // radians, north positive
  double site_longitude = 0.0;  // radians, east positive
  double zone = 0.0;            // hours to add to the local clock to get UT
  double day_reference = 0.0;   // the day: 0h UT of the date plus 0.6
  double rise_lst = 0.0;        // hours, from the last successful body step
  double set_lst = 0.0;
  std::int16_t visibility = RISES_AND_SETS;
  std::uint16_t status = 0;
  std::int16_t passes = 0;
  double offset_hours = 0.0;  // last offset from local noon
  double rise_time = 0.0;     // local clock hours after local midnight
  double set_time = 0.0;
  float moon_parallax = 0.0f;  // radians, from the last Moon body step

  // Called twice per refinement pass (a progress mark may blink through it);
  // none by default.
  void (*progress)(void* context) = nullptr;
  void* progress_context = nullptr;
};

// Local sidereal times of rising and setting of a body's centre standing
// `depression` below the horizon.
//   In: right ascension, declination, geographic latitude, depression (radians).
//   Out: rise_lst, set_lst (hours, [0, 24)), visibility: RISES_AND_SETS,
//   STAYS_BELOW, STAYS_ABOVE, or POSITION_DEGENERATE when
//   |cos dec * cos lat| < 1e-10.  The times are left untouched unless the
//   code is RISES_AND_SETS.
// Method: closed hour-angle formula; the declination is moved by
// depression * cos(psi) and the hour angle by depression * sin(psi), psi being
// the angle between the diurnal path and the horizon.  sin and cos of the
// latitude are kept in a one-entry cache, one per thread.
void rise_set_sidereal_times(double right_ascension, double declination, double latitude, double depression,
                             double& rise_lst, double& set_lst, std::int16_t& visibility);

// Evaluates the apparent place of search.body at day number t and sets
// rise_lst, set_lst and visibility (and moon_parallax for the Moon).
//   Sun: geometric longitude + nutation - aberration, depression 50'.
//   Moon: series position + nutation, depression 50' + 0.27249 sin p - p
//   (semi-diameter and parallax from the horizontal parallax p).
void body_step(EventSearch& search, double t);

// Iterates the clock offset of one event from local noon.
//   In: the event, the local sidereal time at local noon (hours), local noon
//   as a day number.  Starts from the sidereal times of the latest body step.
//   Out: offset_hours; passes 2..5 when settled, 6 when not settled within
//   five passes; on a visibility change status becomes never_rises or
//   never_sets and the refinement stops.
void refine_event(EventSearch& search, RiseSetEvent event, double noon_lst, double noon);

// Runs the whole search for search.body on the local day of day_reference.
//   Sets status and, for events found, rise_time and set_time (clock hours
//   in [0, 24], folded into 12 hours either side of local noon).  A body up
//   or down all day at noon ends the search with never_sets or never_rises.
void search_day(EventSearch& search);

}  // namespace tw
