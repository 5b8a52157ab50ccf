// SPDX-License-Identifier: GPL-2.0-or-later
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

// The partial sums (add_products, below) of a vector of products.
inline void add_products(PartialSums& sums, RotationVector products);

inline void sample_phases(const RotationArrays& a, int count, bool advance_first, double* rate, double* height) {
  for (int n = 0; n < count; ++n) {
    PartialSums r = {0.0, 0.0, 0.0, 0.0}, h = {0.0, 0.0, 0.0, 0.0};
    const bool turn = n > 0 || advance_first;
    // Each vector of slots turned and at once taken into the sums, from
    // the registers: the slots in order, as turning them all first and
    // summing them after.
    for (int j = 0; j < a.slots; j += ROTATION_LANES) {
      RotationVector s = load_lanes(a.s + j), c = load_lanes(a.c + j);
      if (turn) {
        const RotationVector rs = load_lanes(a.rs + j), rc = load_lanes(a.rc + j);
        const RotationVector turned = s * rc + c * rs;
        c = c * rc - s * rs;
        s = turned;
        store_lanes(a.s + j, s);
        store_lanes(a.c + j, c);
      }
      add_products(r, load_lanes(a.rate_weight + j) * s);
      if (height != nullptr) add_products(h, load_lanes(a.height_weight + j) * c);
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

typedef double CurveVector __attribute__((vector_size(8 * ROTATION_LANES)));

// sampled_height's arithmetic, lane by lane, at the instants `instant`
// (seconds, hours counted from `origin`).
inline CurveVector curve_height_lanes(const SampledCurve& curve, CurveVector instant, double origin) {
  typedef CurveVector V;
  typedef long long L __attribute__((vector_size(8 * ROTATION_LANES)));
  const double last = static_cast<double>(curve.count - 1);
  {
    const V hours = (instant - origin) / 3600.0;
    const V x = (hours - curve.first_hours) / CURVE_STEP_HOURS;
    const L before = !(x > 0.0);
    const L after = x >= last;
    const V inside = before || after ? V{} : x;  // a harmless index where the ends are taken
    const L k = __builtin_convertvector(inside, L);
    const V t = inside - __builtin_convertvector(k, V);
    V h0, h1, m0, m1;
    for (int lane = 0; lane < ROTATION_LANES; ++lane) {
      const auto j = static_cast<std::size_t>(k[lane]);
      h0[lane] = curve.height[j];
      h1[lane] = curve.height[j + 1 < static_cast<std::size_t>(curve.count) ? j + 1 : j];
      m0[lane] = curve.rate[j] * CURVE_STEP_HOURS;
      m1[lane] = curve.rate[j + 1 < static_cast<std::size_t>(curve.count) ? j + 1 : j] * CURVE_STEP_HOURS;
    }
    const V t2 = t * t, t3 = t2 * t;
    const V h = (2 * t3 - 3 * t2 + 1) * h0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * h1 + (t3 - t2) * m1;
    return before ? curve.height[0] : after ? curve.height[curve.count - 1] : h;
  }
}

inline void curve_heights(const SampledCurve& curve, double first, double step, double origin, int count, float* out) {
  if (curve.count == 0) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    return;
  }
  CurveVector column;
  for (int lane = 0; lane < ROTATION_LANES; ++lane) column[lane] = lane;
  for (int i = 0; i < count; i += ROTATION_LANES) {
    const CurveVector h = curve_height_lanes(curve, first + step * (column + static_cast<double>(i)), origin);
    for (int lane = 0; lane < ROTATION_LANES && i + lane < count; ++lane) out[i + lane] = static_cast<float>(h[lane]);
  }
}

inline void curve_heights_at(const SampledCurve& curve, const double* instants, double origin, int count, double* out) {
  if (curve.count == 0) {
    for (int i = 0; i < count; ++i) out[i] = 0.0;
    return;
  }
  for (int i = 0; i < count; i += ROTATION_LANES) {
    CurveVector instant;
    for (int lane = 0; lane < ROTATION_LANES; ++lane) instant[lane] = instants[i + lane < count ? i + lane : count - 1];
    const CurveVector h = curve_height_lanes(curve, instant, origin);
    for (int lane = 0; lane < ROTATION_LANES && i + lane < count; ++lane) out[i + lane] = h[lane];
  }
}

}  // namespace
}  // namespace tw
