// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep steps of both bodies, of the Moon with the phase and of the
// report's sky, compiled for AVX-512 eight lanes wide (see CMakeLists.txt);
// called only where the processor has it.  Its table (lane_steps_avx2.cpp)
// takes the rest from the AVX2 build.
#define TW_LANE_WIDTH 8
#include "astro/lane_steps.h"

namespace tw {
void sun_and_moon_steps_avx512(const double* sun_instants, const double* moon_instants, const LaneSite& site,
                               LaneStepResult& sun, LaneStepResult& moon) {
  lanes::sun_and_moon_steps(sun_instants, moon_instants, site, sun, moon);
}
void moon_and_phase_steps_avx512(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                                 LaneStepResult& moon, float* percent) {
  lanes::moon_and_phase_steps(moon_instants, phase_instants, site, moon, percent);
}
void sky_steps_avx512(const SkyInstant* instants, int count, unsigned bodies, const SkySite& site, SkyValues* out) {
  lanes::sky_steps(instants, count, bodies, site, out);
}
}  // namespace tw
