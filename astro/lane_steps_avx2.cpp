// SPDX-License-Identifier: GPL-2.0-or-later
// The lockstep body steps compiled for AVX2 (see CMakeLists.txt); called
// only where the processor has it.
#include "astro/lane_steps.h"

namespace tw {
const LaneSteps LANE_STEPS_AVX2 = {&lanes::site, &lanes::sun_steps, &lanes::moon_steps, &lanes::sun_and_moon_steps, &lanes::phases};
}
