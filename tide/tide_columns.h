// SPDX-License-Identifier: GPL-2.0-or-later
// The tide model's column step in its two builds: the heights of a run of
// columns and the arguments advanced past them.  The generic build runs on
// any x86-64 (SSE2); the AVX2 build, in a file of its own compiled for
// AVX2, runs where the processor has it.  Both give every height bit for
// bit as the plain term-by-term sum: next_tide_height uses the faster one
// that can run, and the tests hold both to the plain sum.
#pragma once

#include <cstdint>

namespace tw {

struct TideState;

enum class TideKernel { generic, avx2 };

// Columns that compute_tide_columns takes in one call must be a multiple of
// this (the AVX2 build works in blocks of 16 columns, the generic one in 4).
inline constexpr int TIDE_KERNEL_COLUMNS = 16;

// Whether `kernel` can run on this processor (the generic build always can).
bool tide_kernel_available(TideKernel kernel);

// The heights of the next `columns` columns of `state`, feet above the
// chart's zero line, into heights[0, columns); state.argument is advanced
// by as many steps.  `kernel` must be available; columns is a multiple of
// TIDE_KERNEL_COLUMNS.  The arguments must lie in [0, 8192), as
// prepare_tide leaves them and every step keeps them.
void compute_tide_columns(TideKernel kernel, TideState& state, float* heights, int columns);

// What the AVX2 build reads and writes, as plain pointers so that its file
// instantiates nothing it shares with the rest of the program.
struct TideColumnsInput {
  const float* amplitude;  // 40 slots, the first active_count in use, the rest 0
  const float* step;       // 40 slots, angle units per column
  float* argument;         // 40 slots in [0, 8192), advanced by `columns` steps
  int active_count;
  float mean_sea_level;
  // signed_cosine[k] = cosine_table[k] and signed_cosine[-1 - k] =
  // -cosine_table[k] for k = 0..2048.
  const float* signed_cosine;
};

// The AVX2 build; only where tide_kernel_available(TideKernel::avx2).
void tide_columns_avx2(const TideColumnsInput& input, float* heights, int columns);

}  // namespace tw
