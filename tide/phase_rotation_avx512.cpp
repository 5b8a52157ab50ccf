// SPDX-License-Identifier: GPL-2.0-or-later
// The sampling and refining steps of the high and low waters for AVX-512,
// eight constituents a vector (compiled with -mavx512f and without fused
// multiply-adds, see CMakeLists.txt); called only where the processor has
// it.
#define ROTATION_LANES 8
#include "tide/phase_rotation_kernel.h"

namespace tw {

const ExtremeKernels EXTREME_KERNELS_AVX512 = {&sample_phases, &sum_derivatives, &curve_heights, &curve_heights_at};

}  // namespace tw
