// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep body steps: four instants in, four results out.  Three builds
// of the same source (lane_steps.h), for AVX-512 (the step of both bodies
// in one pass of eight lanes), for AVX2 and for any x86-64, which give the
// same bits; the daily driver picks one at run time.
#pragma once

#include <cstdint>

#include "astro/rise_set.h"

namespace tw {

inline constexpr int STEP_LANES = 4;

// The place and a reference obliquity for the chart, the same in every lane
// (LaneSteps::site makes it).
struct LaneSite {
  double sin_latitude = 0.0;
  double cos_latitude = 1.0;
  double obliquity = 0.0;  // the mean obliquity of a day of the chart, radians
  double sin_obliquity = 0.0;
  double cos_obliquity = 1.0;
};

// What body_step leaves in EventSearch, per lane: rise_lst and set_lst only
// where visibility is rises_and_sets, parallax only for the Moon.
struct LaneStepResult {
  double rise_lst[STEP_LANES];
  double set_lst[STEP_LANES];
  Visibility visibility[STEP_LANES];
  float parallax[STEP_LANES];
};

// An instant of the report's searches of the sky: its Terrestrial Time
// (day number) and the local sidereal time of its UT as an angle, radians.
struct SkyInstant {
  double tt = 0.0;
  double sidereal = 0.0;
};

// The place of those searches.
struct SkySite {
  double sin_latitude = 0.0;
  double cos_latitude = 1.0;
  double sin_sun_event_altitude = 0.0;  // sin(-50'): the Sun's upper limb on the horizon, refraction allowed
};

// Which bodies a step of the sky works out.
inline constexpr unsigned SKY_SUN = 1, SKY_MOON = 2;

// The sky at an instant, as horizon_height, moon_hour_angle and the phase
// angle take it; only the fields of the bodies asked for are set.
struct SkyValues {
  double sun_height = 0.0;   // sine of the altitude less that of the Sun's event altitude
  double sun_of_date = 0.0;  // the Sun's longitude with nutation, no aberration, [0, 2 pi)
  double moon_height = 0.0;  // sine of the altitude less that of the Moon's upper limb event altitude
  double moon_right_ascension = 0.0;
  double moon_longitude = 0.0;  // apparent (with nutation), [0, 2 pi)
  double moon_latitude = 0.0;
  double moon_parallax = 0.0;
  double moon_series_longitude = 0.0;  // the series' own, mean equinox of date, [0, 2 pi)
};

// One build of the lockstep body steps: the same results, bit for bit, in
// every build.
struct LaneSteps {
  // The chart's site.
  //   Given: latitude, radians, north positive; day, a day number of the chart.
  //   Returned: out, the sine and cosine of the latitude, the mean obliquity
  //   of `day` (radians) and its sine and cosine.
  //   Edges: none.
  //   Method: the lanes' own sine, cosine and obliquity polynomial.
  void (*site)(double latitude, double day, LaneSite& out);
  // The body step of rise_set.h (body_step) at four instants at once.
  //   Given: instants, four day numbers; site, as site() made it.
  //   Returned: out, per lane, as body_step leaves EventSearch: rise_lst and
  //   set_lst (sidereal hours in [0, 24)) where visibility is
  //   rises_and_sets, parallax (radians) for the Moon.
  //   Edges: as rise_set_sidereal_times, lane by lane.
  //   Method: body_step's apparent places (the Sun with nutation and
  //   aberration; the Moon's series with nutation) with elementary functions
  //   of their own, a few units in the last place from the library's.
  void (*sun)(const double* instants, const LaneSite& site, LaneStepResult& out);
  void (*moon)(const double* instants, const LaneSite& site, LaneStepResult& out);
  // Both bodies at once.
  //   Given: sun_instants and moon_instants, four day numbers each; site.
  //   Returned: sun and moon, as sun() and moon() give them.
  //   Edges, Method: as sun() and moon(); the AVX-512 build runs all eight
  //   in one pass of eight lanes.
  void (*sun_and_moon)(const double* sun_instants, const double* moon_instants, const LaneSite& site,
                       LaneStepResult& sun, LaneStepResult& moon);
  // The Moon's phase percentage at four instants.
  //   Given: instants, four day numbers.
  //   Returned: percent, four percentages as phase_percent gives them (0 new,
  //   100 full).
  //   Edges: none.
  //   Method: the elongation of the Moon's longitude with nutation from the
  //   Sun's geometric longitude, over pi.
  void (*phase)(const double* instants, float* percent);
  // A step of the Moon and, beside it, the phase at four other instants.
  //   Given: moon_instants and phase_instants, four day numbers each; site.
  //   Returned: moon and percent, as moon() and phase() give them.
  //   Edges: as moon() and phase().
  //   Method: one pass where that is cheaper (the AVX-512 build, whose lanes
  //   would otherwise stand idle), else moon() then phase().
  void (*moon_and_phase)(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                         LaneStepResult& moon, float* percent);
  // The report's sky at any number of instants.
  //   Given: instants, `count` of them (their TT and local sidereal time);
  //   bodies, SKY_SUN and/or SKY_MOON; site.
  //   Returned: out, per instant, the fields of the bodies asked for (SkyValues).
  //   Edges: none; count 0 writes nothing.
  //   Method: horizon_height's, moon_hour_angle's and the phase angle's
  //   places (nutation, the true obliquity of date), as many lanes at a
  //   time as the build has, with the lanes' elementary functions.
  void (*sky)(const SkyInstant* instants, int count, unsigned bodies, const SkySite& site, SkyValues* out);
};

extern const LaneSteps LANE_STEPS_AVX512;   // only on a processor with AVX-512 (F and DQ) and AVX2
extern const LaneSteps LANE_STEPS_AVX2;     // only on a processor with AVX2
extern const LaneSteps LANE_STEPS_GENERIC;  // any x86-64

// The build the daily driver uses.
//   Given: nothing.
//   Returned: the widest of the three the processor runs.
//   Edges: off x86, the generic build.
//   Method: the processor's features (platform/cpu_features.h), asked once.
const LaneSteps& lane_steps();

// Whether a build may run here.
//   Given: nothing.
//   Returned: true where the processor runs LANE_STEPS_AVX2 (AVX2), or
//   LANE_STEPS_AVX512 (AVX2 and AVX-512 F and DQ).
//   Edges: false off x86.
//   Method: as lane_steps().
bool lane_steps_avx2_available();
bool lane_steps_avx512_available();

}  // namespace tw
