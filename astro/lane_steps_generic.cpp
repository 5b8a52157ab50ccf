// The lockstep body steps compiled for any x86-64 (SSE2).
#include "astro/lane_steps.h"

namespace tw {

const LaneSteps LANE_STEPS_GENERIC = {&lanes::site, &lanes::sun_steps, &lanes::moon_steps, &lanes::sun_and_moon_steps, &lanes::phases};

bool lane_steps_avx2_available() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

const LaneSteps& lane_steps() {
#if defined(__x86_64__) || defined(__i386__)
  if (lane_steps_avx2_available()) return LANE_STEPS_AVX2;
#endif
  return LANE_STEPS_GENERIC;
}

}  // namespace tw
