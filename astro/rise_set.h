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

// What a body step finds of the body's day.
enum class Visibility : std::int16_t {
  rises_and_sets = 0,
  stays_below = 1,           // never rises
  stays_above = -1,          // never sets
  position_degenerate = 2,   // body at a celestial pole or place at a pole
};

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
  Visibility visibility = Visibility::rises_and_sets;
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
//   Given: right_ascension and declination of the body, radians; latitude,
//   geographic, radians, north positive; depression, radians.
//   Returned: visibility (rises_and_sets, stays_below, stays_above, or
//   position_degenerate when |cos dec * cos lat| < 1e-10); rise_lst and
//   set_lst, sidereal hours in [0, 24), only when it rises and sets.
//   Edges: the times are left untouched unless the body rises and sets; sin
//   and cos of the latitude are kept in a one-entry cache, one per thread.
//   Method: the closed hour-angle formula; the declination is moved by
//   depression * cos(psi) and the hour angle by depression * sin(psi), psi
//   being the angle between the diurnal path and the horizon.
void rise_set_sidereal_times(double right_ascension, double declination, double latitude, double depression,
                             double& rise_lst, double& set_lst, Visibility& visibility);

// One body step: the apparent place of search.body at an instant and the
// sidereal times of its rising and setting.
//   Given: search (its body and site_latitude); t, day number.
//   Returned: search.rise_lst, search.set_lst and search.visibility as
//   rise_set_sidereal_times gives them; search.moon_parallax (radians) for
//   the Moon.
//   Edges: as rise_set_sidereal_times.
//   Method: Sun: geometric longitude + nutation - 20.4" of aberration,
//   depression 50'.  Moon: series position + nutation, depression
//   50' + 0.27249 sin p - p (semi-diameter and parallax from the horizontal
//   parallax p).
void body_step(EventSearch& search, double t);

// Iterates the clock offset of one event from local noon.
//   Given: search, whose latest body step gives the first estimate; event,
//   rising or setting; noon_lst, local sidereal time at local noon, hours;
//   noon, local noon as a day number.
//   Returned: search.offset_hours, clock hours from local noon in
//   [-12, 12]; search.passes, 2..5 when settled, 6 when not settled within
//   five passes.
//   Edges: on a visibility change search.status becomes never_rises or
//   never_sets and the refinement stops.
//   Method: each pass turns the event's sidereal time into a clock offset
//   (0.9972695677 solar hours per sidereal hour, folded by a sidereal day)
//   and takes a body step there, until two offsets agree to 15 seconds.
void refine_event(EventSearch& search, RiseSetEvent event, double noon_lst, double noon);

// The whole search of one local day.
//   Given: search with its body, site and zone and day_reference, the day
//   (its 0h UT plus 0.6).
//   Returned: search.status and, for events found, search.rise_time and
//   search.set_time, local clock hours in [0, 24], folded into 12 hours
//   either side of local noon.
//   Edges: a body up or down all day at noon ends the search with
//   never_sets or never_rises; rise_not_found or set_not_found when a
//   refinement does not settle (that time keeps an earlier search's value);
//   for the Sun, rise_near_midnight or set_near_midnight within 0.0655 h of
//   midnight.
//   Method: a body step at local noon, then refine_event for the rising and
//   for the setting.
void search_day(EventSearch& search);

}  // namespace tw
