// SPDX-License-Identifier: GPL-2.0-or-later
// Elementary functions on four doubles at once, for the lockstep astronomy
// (lane_steps.h).
//
// Written with the compiler's vector extension, so the same source compiles
// to AVX2 in lane_steps_avx2.cpp and to SSE2 pairs in lane_steps_generic.cpp.
// Only additions, multiplications, divisions and square roots, in a fixed
// order and never fused: every lane gives the same bits whatever the
// instruction set, which is what makes the two builds interchangeable.
// Accuracy: within a few units in the last place of the libm functions.
//
// Everything here has internal linkage: each including file gets its own
// copy, compiled for its own instruction set.
#pragma once

#include <cstdint>

namespace tw::lanes {
namespace {

inline constexpr int LANES = 4;

typedef double V __attribute__((vector_size(32)));        // four doubles
typedef std::int64_t M __attribute__((vector_size(32)));  // four lane masks: 0 or -1
typedef std::int32_t I __attribute__((vector_size(16)));  // four 32-bit integers

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double HALF_PI_HI = 1.5707963267948966;
constexpr double HALF_PI_LO = 6.123233995736766e-17;  // pi/2 - HALF_PI_HI

inline V splat(double x) { return V{x, x, x, x}; }
inline V load(const double* p) { return V{p[0], p[1], p[2], p[3]}; }
inline void store(V v, double* p) {
  for (int i = 0; i < LANES; ++i) p[i] = v[i];
}
inline bool any(M m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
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

constexpr double inverse_factorial(int n) {
  double f = 1.0;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1.0 / f;
}

struct SinCos {
  V s;
  V c;
};

// sin and cos: reduced by quarter turns (pi/2 in three parts, exact for the
// few turns the engine's angles span), then the Taylor series on
// [-pi/4, pi/4], carried far enough that the remainder is below 1e-19.
inline SinCos sincos(V x) {
  constexpr double TWO_OVER_PI = 0.6366197723675814;
  constexpr double P1 = 1.5707963267341256;     // pi/2 in 33-bit parts
  constexpr double P2 = 6.077100506303966e-11;
  constexpr double P3 = 2.0222662487959506e-21;
  const V k = x * TWO_OVER_PI;
  const I q = __builtin_convertvector(k + select(k >= 0.0, splat(0.5), splat(-0.5)), I);
  const V qd = __builtin_convertvector(q, V);
  const V r = ((x - qd * P1) - qd * P2) - qd * P3;
  const V z = r * r;
  // The polynomials in z by Estrin's scheme, which keeps the chains of
  // dependent operations short.
  const V z2 = z * z;
  const V z4 = z2 * z2;
  const V s01 = (z * inverse_factorial(5) - inverse_factorial(3)) + z2 * (z * inverse_factorial(9) - inverse_factorial(7));
  const V s23 = (z * inverse_factorial(13) - inverse_factorial(11)) + z2 * (z * inverse_factorial(17) - inverse_factorial(15));
  const V ps = s01 + z4 * s23;
  const V sin_r = r + r * z * ps;
  const V c01 = (z * inverse_factorial(4) - inverse_factorial(2)) + z2 * (z * inverse_factorial(8) - inverse_factorial(6));
  const V c23 = (z * inverse_factorial(12) - inverse_factorial(10)) + z2 * (z * inverse_factorial(16) - inverse_factorial(14));
  const V pc = c01 + z4 * (c23 - z4 * inverse_factorial(18));
  const V cos_r = 1.0 + z * pc;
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
  const V base = V{EIGHTHS[k[0]], EIGHTHS[k[1]], EIGHTHS[k[2]], EIGHTHS[k[3]]};
  V r = base + (w + w * w2 * p);
  r = select(inverted, (HALF_PI_HI - r) + HALF_PI_LO, r);
  return copy_sign(r, z);
}

inline V asin(V s) { return atan(s / sqrt((1.0 - s) * (1.0 + s))); }
inline V acos(V c) { return 2.0 * atan(sqrt((1.0 - c) / (1.0 + c))); }

}  // namespace
}  // namespace tw::lanes
