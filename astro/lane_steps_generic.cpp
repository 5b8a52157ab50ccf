// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep body steps compiled for any x86-64 (SSE2).
#include "astro/lane_steps.h"
#include "platform/cpu_features.h"

namespace tw {

// Holds the baseline table of lockstep steps and picks, at run time, the widest table the
// processor can run, asking for AVX-512 before AVX2 and falling back to this one.
const LaneSteps LANE_STEPS_GENERIC = {&lanes::site,   &lanes::sun_steps,
                                      &lanes::moon_steps, &lanes::sun_and_moon_steps,
                                      &lanes::phases,     &lanes::moon_and_phase_steps,
                                      &lanes::sky_steps};

bool lane_steps_avx2_available() { return platform::processor_has_avx2(); }
// AVX2 is required as well, because the AVX-512 table borrows its site, single-body and phase
// steps from that build.
bool lane_steps_avx512_available() { return platform::processor_has_avx2() && platform::processor_has_avx512(); }

const LaneSteps& lane_steps() {
#if defined(__x86_64__) || defined(__i386__)
  if (lane_steps_avx512_available()) return LANE_STEPS_AVX512;
  if (lane_steps_avx2_available()) return LANE_STEPS_AVX2;
#endif
  return LANE_STEPS_GENERIC;
}

}  // namespace tw
