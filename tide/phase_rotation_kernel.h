// The sampling step of phase_rotation.h, four or eight doubles a vector
// (ROTATION_LANES, set by the including file), in the compiler's vector
// extension.  Everything has internal linkage and nothing from a shared
// header is instantiated, so that the code a build compiles for its
// instruction set never stands in for the rest of the program's.
#pragma once

#include "tide/phase_rotation.h"

#ifndef ROTATION_LANES
#define ROTATION_LANES 4
#endif
#define TW_LANE_WIDTH ROTATION_LANES
#include "platform/lane_math.h"

namespace tw {
namespace {

typedef double RotationVector __attribute__((vector_size(8 * ROTATION_LANES), aligned(8)));
typedef double PartialSums __attribute__((vector_size(32), aligned(8)));  // r0 .. r3

inline RotationVector load_lanes(const double* p) { return *reinterpret_cast<const RotationVector*>(p); }
inline void store_lanes(double* p, RotationVector v) { *reinterpret_cast<RotationVector*>(p) = v; }
inline PartialSums load_four(const double* p) { return *reinterpret_cast<const PartialSums*>(p); }

inline void turn_phases(const RotationArrays& a) {
  for (int j = 0; j < a.slots; j += ROTATION_LANES) {
    const RotationVector s = load_lanes(a.s + j), c = load_lanes(a.c + j);
    const RotationVector rs = load_lanes(a.rs + j), rc = load_lanes(a.rc + j);
    store_lanes(a.s + j, s * rc + c * rs);
    store_lanes(a.c + j, c * rc - s * rs);
  }
}

inline double folded(PartialSums r) { return (r[0] + r[1]) + (r[2] + r[3]); }

inline void sample_phases(const RotationArrays& a, int count, bool advance_first, double* rate, double* height) {
  for (int n = 0; n < count; ++n) {
    if (n > 0 || advance_first) turn_phases(a);
    PartialSums r = {0.0, 0.0, 0.0, 0.0}, h = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < a.slots; j += 4) {
      r += load_four(a.rate_weight + j) * load_four(a.s + j);
      if (height != nullptr) h += load_four(a.height_weight + j) * load_four(a.c + j);
    }
    rate[n] = folded(r);
    if (height != nullptr) height[n] = folded(h);
  }
}

// The four partial sums of a vector of products: its lanes, or with eight
// the first four and then the second four, so that the sum of slot j goes
// to partial sum j % 4 in slot order whatever the width.
inline void add_products(PartialSums& sums, RotationVector products) {
#if ROTATION_LANES == 8
  sums += __builtin_shufflevector(products, products, 0, 1, 2, 3);
  sums += __builtin_shufflevector(products, products, 4, 5, 6, 7);
#else
  sums += products;
#endif
}

inline void sum_derivatives(const HarmonicLanes& a, double hours, double* value) {
  PartialSums h = {0.0, 0.0, 0.0, 0.0}, r = {0.0, 0.0, 0.0, 0.0}, k = {0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j < a.slots; j += ROTATION_LANES) {
    const RotationVector x = load_lanes(a.phase0 + j) + load_lanes(a.speed + j) * hours;
    const lanes::SinCos sc = lanes::sincos(x);
    add_products(h, load_lanes(a.amplitude + j) * sc.c);
    add_products(r, load_lanes(a.rate_weight + j) * sc.s);
    add_products(k, load_lanes(a.curvature_weight + j) * sc.c);
  }
  value[0] = a.mean + folded(h);
  value[1] = folded(r);
  value[2] = folded(k);
}

}  // namespace
}  // namespace tw
