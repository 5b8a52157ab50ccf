// SPDX-License-Identifier: GPL-2.0-or-later
// One pass of the activity curve's smoothing, out[i] = 0.1 w[i-2] +
// 0.2 w[i-1] + 0.4 w[i] + 0.2 w[i+1] + 0.1 w[i+2] for i = 2 .. count - 3,
// in that order of operations and without fused multiply-adds: the same
// bits in each of its builds (for any x86-64, AVX2 and AVX-512, several
// columns a vector), the widest the processor runs chosen at run time.
#pragma once

namespace tw {

using SmoothingPass = void (*)(const double* w, double* out, int count);

void smoothing_pass_generic(const double* w, double* out, int count);
void smoothing_pass_avx2(const double* w, double* out, int count);    // only where the processor has AVX2
void smoothing_pass_avx512(const double* w, double* out, int count);  // only with AVX-512

SmoothingPass smoothing_pass();

// The pass itself, for the files of the builds (internal linkage).
namespace {
[[maybe_unused]] inline void smoothing_pass_of(const double* __restrict w, double* __restrict out, int count) {
  for (int i = 2; i + 2 < count; ++i) {
    out[i] = 0.1 * w[i - 2] + 0.2 * w[i - 1] + 0.4 * w[i] + 0.2 * w[i + 1] + 0.1 * w[i + 2];
  }
}
}  // namespace

}  // namespace tw
