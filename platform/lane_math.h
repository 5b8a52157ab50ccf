// SPDX-License-Identifier: GPL-2.0-or-later
// Elementary functions on four (or eight) doubles at once, for the lockstep
// astronomy (astro/lane_steps.h) and the tide's extremes
// (tide/phase_rotation_kernel.h).  Header only, like cpu_features.h: the
// pure libraries use it without linking the platform layer.
//
// Written with the compiler's vector extension, so the same source compiles
// to AVX2, to SSE2 pairs and, eight doubles wide, to AVX-512 in the files
// built for those instruction sets (a file that wants eight lanes defines
// TW_LANE_WIDTH 8 before including this).
// Only additions, multiplications, divisions and square roots, in a fixed
// order and never fused: every lane gives the same bits whatever the
// instruction set and however many lanes, which is what makes the builds
// interchangeable.
// Accuracy: within a few units in the last place of the libm functions.
//
// Everything here has internal linkage: each including file gets its own
// copy, compiled for its own instruction set.
#pragma once

#include <cstdint>
#include <numbers>

#ifndef TW_LANE_WIDTH
#define TW_LANE_WIDTH 4
#endif

namespace tw::lanes {
namespace {

inline constexpr int LANES = TW_LANE_WIDTH;
static_assert(LANES == 4 || LANES == 8);

typedef double V __attribute__((vector_size(8 * LANES)));        // the lanes' doubles
typedef std::int64_t M __attribute__((vector_size(8 * LANES)));  // lane masks: 0 or -1
typedef std::int32_t I __attribute__((vector_size(4 * LANES)));  // 32-bit integers

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double HALF_PI_HI = std::numbers::pi / 2.0;
constexpr double HALF_PI_LO = 6.123233995736766e-17;  // pi/2 - HALF_PI_HI

inline V splat(double x) {
  V v;
  for (int i = 0; i < LANES; ++i) v[i] = x;
  return v;
}
inline V load(const double* p) {
  V v;
  for (int i = 0; i < LANES; ++i) v[i] = p[i];
  return v;
}
inline void store(V v, double* p) {
  for (int i = 0; i < LANES; ++i) p[i] = v[i];
}
inline bool any(M m) {
  std::int64_t bits = 0;
  for (int i = 0; i < LANES; ++i) bits |= m[i];
  return bits != 0;
}
inline V select(M m, V a, V b) { return m ? a : b; }

inline V sqrt(V x) {
  V r;
  for (int i = 0; i < LANES; ++i) r[i] = __builtin_sqrt(x[i]);
  return r;
}

inline V abs(V x) { return (V)((M)x & (M{} + INT64_MAX)); }
inline V copy_sign(V magnitude, V sign) {
  return (V)(((M)magnitude & (M{} + INT64_MAX)) | ((M)sign & (M{} + INT64_MIN)));
}

// x - trunc(x), truncating toward zero through a 32-bit integer.
inline V trunc32(V x) { return __builtin_convertvector(__builtin_convertvector(x, I), V); }
inline V frac(V x) { return x - trunc32(x); }

// Folds into [0, period) by whole periods, one at a time, as the scalar
// normalise_range does.
inline V normalise(V x, double period) {
  for (M low = x < 0.0; any(low); low = x < 0.0) x = select(low, x + period, x);
  for (M high = x >= period; any(high); high = x >= period) x = select(high, x - period, x);
  return x;
}

inline V radians(V degrees) { return degrees * PI / 180.0; }

struct SinCos {
  V s;
  V c;
};

// sin and cos: reduced by quarter turns (pi/2 in three parts, exact for the
// few turns the engine's angles span), then on [-pi/4, pi/4] the minimax
// polynomials of fdlibm's kernels (sin x = x + x^3 S(x^2) and
// cos x = 1 - x^2/2 + x^4 C(x^2), each within an ulp there).
inline SinCos sincos(V x) {
  constexpr double TWO_OVER_PI = 2.0 * std::numbers::inv_pi;
  constexpr double P1 = 1.5707963267341256;     // pi/2 in 33-bit parts
  constexpr double P2 = 6.077100506303966e-11;
  constexpr double P3 = 2.0222662487959506e-21;
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const V k = x * TWO_OVER_PI;
  const I q = __builtin_convertvector(k + select(k >= 0.0, splat(0.5), splat(-0.5)), I);
  const V qd = __builtin_convertvector(q, V);
  const V r = ((x - qd * P1) - qd * P2) - qd * P3;
  const V z = r * r;
  // The polynomials in z by Estrin's scheme, which keeps the chains of
  // dependent operations short.
  const V z2 = z * z;
  const V z4 = z2 * z2;
  const V ps = ((S1 + z * S2) + z2 * (S3 + z * S4)) + z4 * (S5 + z * S6);
  const V sin_r = r + r * z * ps;
  const V pc = ((C1 + z * C2) + z2 * (C3 + z * C4)) + z4 * (C5 + z * C6);
  const V cos_r = (1.0 - 0.5 * z) + z2 * pc;
  const M quadrant = __builtin_convertvector(q & 3, M);
  const M swap = (quadrant & 1) != 0;                  // quadrants 1 and 3: sin and cos trade places
  const M sin_negative = (quadrant & 2) != 0;          // quadrants 2 and 3
  const M cos_negative = ((quadrant + 1) & 2) != 0;    // quadrants 1 and 2
  const V s = select(swap, cos_r, sin_r);
  const V c = select(swap, sin_r, cos_r);
  return {select(sin_negative, -s, s), select(cos_negative, -c, c)};
}

inline V sin(V x) { return sincos(x).s; }
inline V cos(V x) { return sincos(x).c; }
inline V tan(V x) {
  const SinCos sc = sincos(x);
  return sc.s / sc.c;
}

// atan: 1/x above 1, then atan(k/8) from a table plus the series of
// atan((x - k/8) / (1 + x k/8)), whose argument stays within 1/16.
inline V atan(V z) {
  constexpr double EIGHTHS[9] = {0.0, 0.12435499454676144, 0.24497866312686414, 0.35877067027057225,
                                 0.4636476090008061, 0.5585993153435624, 0.6435011087932844,
                                 0.7188299996216245, 0.7853981633974483};  // atan(k / 8)
  V a = abs(z);
  const M inverted = a > 1.0;
  a = select(inverted, 1.0 / a, a);
  I k = __builtin_convertvector(a * 8.0 + 0.5, I);
  k = k < 0 ? I{} : k;  // a NaN lane
  k = k > 8 ? I{} + 8 : k;
  const V c = __builtin_convertvector(k, V) * 0.125;
  const V w = (a - c) / (1.0 + a * c);
  const V w2 = w * w;
  V p = splat(-1.0 / 15.0);
  p = p * w2 + 1.0 / 13.0;
  p = p * w2 - 1.0 / 11.0;
  p = p * w2 + 1.0 / 9.0;
  p = p * w2 - 1.0 / 7.0;
  p = p * w2 + 1.0 / 5.0;
  p = p * w2 - 1.0 / 3.0;
  V base;
  for (int i = 0; i < LANES; ++i) base[i] = EIGHTHS[k[i]];
  V r = base + (w + w * w2 * p);
  r = select(inverted, (HALF_PI_HI - r) + HALF_PI_LO, r);
  return copy_sign(r, z);
}

inline V asin(V s) { return atan(s / sqrt((1.0 - s) * (1.0 + s))); }
inline V acos(V c) { return 2.0 * atan(sqrt((1.0 - c) / (1.0 + c))); }

}  // namespace
}  // namespace tw::lanes
