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
