// SPDX-License-Identifier: GPL-2.0-or-later
// The sampling and refining steps of the high and low waters for AVX2
// (compiled with -mavx2 and without fused multiply-adds, see
// CMakeLists.txt); called only where the processor has it.
#define ROTATION_LANES 4
#include "tide/phase_rotation_kernel.h"

namespace tw {

void rotation_samples_avx2(const RotationArrays& phases, int count, bool advance_first, double* rate,
                           double* height_less_mean) {
  sample_phases(phases, count, advance_first, rate, height_less_mean);
}

void harmonic_value_avx2(const HarmonicLanes& sum, double hours, double* value) { sum_derivatives(sum, hours, value); }

void curve_heights_avx2(const SampledCurve& curve, double first, double step, double origin, int count, float* out) {
  curve_heights(curve, first, step, origin, count, out);
}

void curve_heights_at_avx2(const SampledCurve& curve, const double* instants, double origin, int count, double* out) {
  curve_heights_at(curve, instants, origin, count, out);
}

}  // namespace tw
