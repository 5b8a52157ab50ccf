// SPDX-License-Identifier: GPL-2.0-or-later
// The tide model's column step for processors with AVX2, compiled with
// -mavx2 and without fused multiply-adds (see CMakeLists.txt); called only
// where the processor has AVX2.  Everything here but the entry function has
// internal linkage, and nothing from a shared header is instantiated, so no
// AVX2 code can take the place of code the rest of the program runs.
//
// The columns go in blocks of 16, in two interleaved passes:
//   - the index pass steps the arguments of one column, eight constituents
//     to a vector, and stores each one's table index;
//   - the sum pass, one block behind, takes each constituent's entries for
//     eight columns from the table by scalar loads into a vector (columns in
//     lanes) and adds amplitude x entry to the eight column sums.
// Every column's sum still runs over the constituents in table order, from
// zero, and every product and sum is the one the plain sum forms, so each
// height is bit for bit the plain term-by-term sum.  The two passes are
// interleaved column by column because one alone leaves the processor's
// load or arithmetic units idle; a block behind, the indices a sum reads
// were stored long before.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "tide/tide_columns.h"

namespace tw {

namespace {

typedef float f8 __attribute__((vector_size(32)));
typedef std::int32_t i8 __attribute__((vector_size(32)));
typedef float f4 __attribute__((vector_size(16)));

constexpr float TURN = 8192.0f;
constexpr int BLOCK = 16;  // columns

inline f8 splat(float v) { return f8{v, v, v, v, v, v, v, v}; }

inline f8 load8(const float* p) {
  f8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store8(float* p, f8 v) { std::memcpy(p, &v, sizeof v); }

inline void store8(std::int32_t* p, i8 v) { std::memcpy(p, &v, sizeof v); }

// As unsigned integers, non-negative floats order as their values and any
// negative one lies above them all; as signed integers, non-negative floats
// order as their values.
inline f8 min_unsigned_bits(f8 a, f8 b) { return (f8)_mm256_min_epu32((__m256i)a, (__m256i)b); }
inline f8 min_signed_bits(f8 a, f8 b) { return (f8)_mm256_min_epi32((__m256i)a, (__m256i)b); }

// One step: x + step, less a turn where that reaches a turn.  For x + step
// in [8192, 16384) the difference is exact and non-negative (+0 at 8192)
// and below x + step; below 8192 it is negative, so the unsigned minimum
// keeps x + step.
inline f8 advance(f8 x, f8 step) {
  const f8 advanced = x + step;
  return min_unsigned_bits(advanced, advanced - splat(TURN));
}

// The signed-table index of the quarter-turn lookup of x in [0, 8192).  The
// lookup reduces x to the first quadrant as 8192 - x, 4096 - x or x - 4096
// and takes entry trunc(reduced + 0.5), negated in the second and third
// quadrants.  Here y = min(x, 8192 - x) and r = min(y, 4096 - y) form the
// same reduced value with the same roundings (each difference is exact
// where it is the one chosen; x - 4096 is 4096 - (8192 - x)), and the sign
// comes from y > 2048: the index is n = trunc(r + 0.5), or ~n = -1 - n for
// the negated entry.  Checked against the lookup for every float in
// [0, 8192): the same value everywhere, the sign of zero aside (x = 6144
// gives +0 for -0; a zero term never changes a sum that starts at +0).
inline i8 table_index(f8 x) {
  const f8 y = min_signed_bits(x, splat(TURN) - x);
  const f8 r = min_signed_bits(y, splat(4096.0f) - y);
  const i8 negative = (i8)y > (i8)splat(2048.0f);
  return __builtin_convertvector(r + splat(0.5f), i8) ^ negative;
}

// The table entries of one constituent for eight columns, in lanes 0 to 7:
// the column indices are p[0], p[STRIDE], ..., p[7 * STRIDE].
template <int STRIDE>
inline f8 entries(const float* table, const std::int32_t* p) {
  f4 low = {table[p[0]], 0.0f, 0.0f, 0.0f};
  low[1] = table[p[STRIDE]];
  low[2] = table[p[2 * STRIDE]];
  low[3] = table[p[3 * STRIDE]];
  f4 high = {table[p[4 * STRIDE]], 0.0f, 0.0f, 0.0f};
  high[1] = table[p[5 * STRIDE]];
  high[2] = table[p[6 * STRIDE]];
  high[3] = table[p[7 * STRIDE]];
  return (f8)_mm256_insertf128_ps(_mm256_castps128_ps256((__m128)low), (__m128)high, 1);
}

// The column step for GROUPS groups of eight constituent slots.
template <int GROUPS>
void columns_of_groups(const TideColumnsInput& in, float* heights, int columns) {
  constexpr int SLOTS = 8 * GROUPS;  // indices stored per column
  const float* table = in.signed_cosine;
  f8 x[GROUPS];
  for (int g = 0; g < GROUPS; ++g) x[g] = load8(in.argument + 8 * g);

  // The indices of one column, then the arguments of the next.
  const auto index_pass = [&](std::int32_t* out) __attribute__((always_inline)) {
#pragma GCC unroll 8
    for (int g = 0; g < GROUPS; ++g) {
      store8(out + 8 * g, table_index(x[g]));
      x[g] = advance(x[g], load8(in.step + 8 * g));
    }
  };

  // Column c of the index pass is followed by the sums of constituents
  // share[c] to share[c + 1] - 1 of the block before.
  int share[BLOCK + 1];
  for (int c = 0; c <= BLOCK; ++c) share[c] = c * in.active_count / BLOCK;

  alignas(32) std::int32_t index[2][BLOCK * SLOTS];  // [column][slot]
  for (int c = 0; c < BLOCK; ++c) index_pass(&index[0][c * SLOTS]);

  const int blocks = columns / BLOCK;
  const f8 mean_sea_level = splat(in.mean_sea_level);
  for (int b = 0; b < blocks; ++b) {
    const std::int32_t* current = index[b & 1];
    std::int32_t* next = index[(b + 1) & 1];
    const bool more = b + 1 < blocks;
    f8 sum_low = splat(0.0f);   // columns 0 to 7 of the block
    f8 sum_high = splat(0.0f);  // columns 8 to 15
    for (int c = 0; c < BLOCK; ++c) {
      if (more) index_pass(next + c * SLOTS);
      for (int j = share[c]; j < share[c + 1]; ++j) {
        const f8 amplitude = splat(in.amplitude[j]);
        sum_low += amplitude * entries<SLOTS>(table, current + j);
        sum_high += amplitude * entries<SLOTS>(table, current + 8 * SLOTS + j);
      }
    }
    store8(heights + BLOCK * b, sum_low + mean_sea_level);
    store8(heights + BLOCK * b + 8, sum_high + mean_sea_level);
  }
  for (int g = 0; g < GROUPS; ++g) store8(in.argument + 8 * g, x[g]);
}

}  // namespace

void tide_columns_avx2(const TideColumnsInput& input, float* heights, int columns) {
  switch ((input.active_count + 7) / 8) {
    case 0:
    case 1:
      columns_of_groups<1>(input, heights, columns);
      break;
    case 2:
      columns_of_groups<2>(input, heights, columns);
      break;
    case 3:
      columns_of_groups<3>(input, heights, columns);
      break;
    case 4:
      columns_of_groups<4>(input, heights, columns);
      break;
    default:
      columns_of_groups<5>(input, heights, columns);
      break;
  }
}

}  // namespace tw
