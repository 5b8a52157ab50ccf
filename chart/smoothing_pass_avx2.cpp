// SPDX-License-Identifier: GPL-2.0-or-later
// The smoothing pass for AVX2 (compiled with -mavx2 -ftree-vectorize and
// without fused multiply-adds, see CMakeLists.txt); called only where the
// processor has it.
#include "chart/smoothing_pass.h"

namespace tw {
void smoothing_pass_avx2(const double* w, double* out, int count) { smoothing_pass_of(w, out, count); }
}  // namespace tw
