// SPDX-License-Identifier: GPL-2.0-or-later
// The kernels of the high and low waters and of the columns taken from a
// curve's samples: the sampling step (every constituent's sine and cosine
// turned on by one step of the grid, the sums of the rate and the height
// at each grid instant), the sum's value for the refinement of extremes
// that only go to print, and the heights between samples.  Three builds of
// one source (phase_rotation_kernel.h): for any x86-64, for AVX2 and for
// AVX-512, without fused multiply-adds, each lane doing the plain loop's
// arithmetic in its order, so that all give the same bits (those of the
// plain loops, but for the refinement's sine and cosine); the widest the
// processor runs is chosen at run time.
#pragma once

#include "tide/tide_model.h"

namespace tw {

// The phases in plain arrays of `slots` doubles (a multiple of four; the
// arrays hold a multiple of eight, the slots after `slots` all zero).
struct RotationArrays {
  int slots = 0;
  double* s = nullptr;  // sin and cos of each constituent's phase at the current instant
  double* c = nullptr;
  const double* rs = nullptr;  // sin and cos of the phase it turns by in one step
  const double* rc = nullptr;
  const double* rate_weight = nullptr;    // -amplitude x speed (feet per hour)
  const double* height_weight = nullptr;  // amplitude (feet)
};

// Samples of a sum on its grid.
//   Given: phases, left at the last sample; count; advance_first, whether
//   the first sample is a step on from the phases as they stand.
//   Returned: rate[0, count), feet per hour, and height_less_mean (unless
//   null), feet.
//   Edges: count 0 writes nothing.
//   Method: each sample a step on from the one before; the rate of an
//   instant is ((r0 + r1) + (r2 + r3)) for four partial sums r_q of weight
//   x sine over the slots q, q + 4, q + 8, ... in turn; the height likewise
//   with the cosines.
using RotationSamples = void (*)(const RotationArrays& phases, int count, bool advance_first, double* rate,
                                 double* height_less_mean);

// A harmonic sum laid out for the lanes: `slots` terms (a multiple of
// eight, the slots after the sum's terms all zero).
struct HarmonicLanes {
  int slots = 0;
  double mean = 0.0;
  const double* phase0 = nullptr;
  const double* speed = nullptr;
  const double* amplitude = nullptr;
  const double* rate_weight = nullptr;       // -amplitude x speed
  const double* curvature_weight = nullptr;  // -amplitude x speed^2
};

// A sum's value at an instant.
//   Given: sum; hours after its origin.
//   Returned: value[0, 3): height (feet), rate (feet per hour) and
//   curvature (feet per hour squared).
//   Edges: none.
//   Method: every term's sine and cosine side by side in the lanes
//   (platform/lane_math.h, within a few units in the last place of the C
//   library's), the terms of each summed in four partial sums as the
//   sampling step sums them, the same bits in every build.
using HarmonicValue = void (*)(const HarmonicLanes& sum, double hours, double* value);

// The step of a curve's samples (tide_extremes.h), one chart column.
inline constexpr double CURVE_STEP_HOURS = TIDE_STEP_MINUTES / 60.0;

// A curve's samples every CURVE_STEP_HOURS from first_hours.
struct SampledCurve {
  const double* height = nullptr;
  const double* rate = nullptr;
  long long count = 0;
  double first_hours = 0.0;
};

// A curve's heights at a run of instants.
//   Given: curve; first and step, seconds, and origin, the second the
//   curve's hours count from; count.
//   Returned: out[i], feet, sampled_height of the curve at first + step x i,
//   as a float, for i < count.
//   Edges: as sampled_height; 0 without samples.
//   Method: sampled_height's arithmetic, the same bits, several columns at once.
using CurveHeights = void (*)(const SampledCurve& curve, double first, double step, double origin, int count,
                              float* out);

// The same at any instants.
//   Given: curve; instants, `count` of them, seconds; origin.
//   Returned: out[0, count), feet, as doubles.
//   Edges, Method: as above.
using CurveHeightsAt = void (*)(const SampledCurve& curve, const double* instants, double origin, int count,
                                double* out);

// One build of the kernels.
struct ExtremeKernels {
  RotationSamples samples;
  HarmonicValue value;
  CurveHeights heights;
  CurveHeightsAt heights_at;
};

extern const ExtremeKernels EXTREME_KERNELS_GENERIC;  // any x86-64 (tide_extremes.cpp)
extern const ExtremeKernels EXTREME_KERNELS_AVX2;     // only where the processor has AVX2
extern const ExtremeKernels EXTREME_KERNELS_AVX512;   // only where it has AVX-512 (F and DQ)

// The build to use.
//   Given: nothing.
//   Returned: the widest of the three the processor runs.
//   Edges: off x86, the generic build.
//   Method: the processor's features (platform/cpu_features.h).
const ExtremeKernels& extreme_kernels();

}  // namespace tw
