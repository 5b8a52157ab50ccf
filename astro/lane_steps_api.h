// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep body steps: four instants in, four results out.  Three builds
// of the same source (lane_steps.h), for AVX-512 (the step of both bodies
// in one pass of eight lanes), for AVX2 and for any x86-64, which give the
// same bits; the daily driver picks one at run time.
#pragma once

#include <cstdint>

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
// where visibility is RISES_AND_SETS, parallax only for the Moon.
struct LaneStepResult {
  double rise_lst[STEP_LANES];
  double set_lst[STEP_LANES];
  std::int16_t visibility[STEP_LANES];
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

struct LaneSteps {
  // The site of a latitude (radians) for a chart around a day number.
  void (*site)(double latitude, double day, LaneSite& out);
  // The apparent place of the Sun or the Moon at four day numbers and the
  // sidereal times of its rising and setting.
  void (*sun)(const double* instants, const LaneSite& site, LaneStepResult& out);
  void (*moon)(const double* instants, const LaneSite& site, LaneStepResult& out);
  // Both at once: four instants for the Sun and four for the Moon.
  void (*sun_and_moon)(const double* sun_instants, const double* moon_instants, const LaneSite& site,
                       LaneStepResult& sun, LaneStepResult& moon);
  // The Moon's phase percentage at four day numbers.
  void (*phase)(const double* instants, float* percent);
  // A step of the Moon and, beside it, the phase at four other day numbers:
  // the same results as moon() and phase(), in one pass where that is
  // cheaper (the AVX-512 build, whose lanes would otherwise stand idle).
  void (*moon_and_phase)(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                         LaneStepResult& moon, float* percent);
  // The sky at `count` instants, as many lanes at a time as the build has.
  void (*sky)(const SkyInstant* instants, int count, unsigned bodies, const SkySite& site, SkyValues* out);
};

extern const LaneSteps LANE_STEPS_AVX512;   // only on a processor with AVX-512 (F and DQ) and AVX2
extern const LaneSteps LANE_STEPS_AVX2;     // only on a processor with AVX2
extern const LaneSteps LANE_STEPS_GENERIC;  // any x86-64

// The widest of the three the processor runs.
const LaneSteps& lane_steps();

// Whether LANE_STEPS_AVX2, LANE_STEPS_AVX512 may run here.
bool lane_steps_avx2_available();
bool lane_steps_avx512_available();

}  // namespace tw
