// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep body steps compiled for AVX2 (see CMakeLists.txt); called
// only where the processor has it.  The AVX-512 table shares them but for
// the steps of both bodies, of the Moon with the phase and of the report's
// sky, which it takes eight lanes wide.
#include "astro/lane_steps.h"

namespace tw {
void sun_and_moon_steps_avx512(const double* sun_instants, const double* moon_instants, const LaneSite& site,
                               LaneStepResult& sun, LaneStepResult& moon);
void moon_and_phase_steps_avx512(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                                 LaneStepResult& moon, float* percent);
void sky_steps_avx512(const SkyInstant* instants, int count, unsigned bodies, const SkySite& site, SkyValues* out);

const LaneSteps LANE_STEPS_AVX2 = {&lanes::site,   &lanes::sun_steps,
                                   &lanes::moon_steps, &lanes::sun_and_moon_steps,
                                   &lanes::phases,     &lanes::moon_and_phase_steps,
                                   &lanes::sky_steps};
const LaneSteps LANE_STEPS_AVX512 = {&lanes::site,   &lanes::sun_steps,
                                     &lanes::moon_steps, &sun_and_moon_steps_avx512,
                                     &lanes::phases,     &moon_and_phase_steps_avx512,
                                     &sky_steps_avx512};
}  // namespace tw
