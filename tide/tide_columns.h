// SPDX-License-Identifier: GPL-2.0-or-later
// The tide model's column step in its two builds: the heights of a run of
// columns and the arguments advanced past them.  The generic build runs on
// any x86-64 (SSE2); the AVX2 build, in a file of its own compiled for
// AVX2, runs where the processor has it.  Both give every height bit for
// bit as the plain term-by-term sum: next_tide_height uses the faster one
// that can run (tide_columns()), and the tests hold both to the plain sum.
// The builds are tables of functions, as the astronomy's lockstep steps are
// (astro/lane_steps_api.h).
#pragma once

#include <cstdint>

namespace tw {

struct TideState;

// Columns that a build's step takes in one call must be a multiple of this
// (the AVX2 build works in blocks of 16 columns, the generic one in 4).
inline constexpr int TIDE_STEP_COLUMNS = 16;

// One build of the column step.
struct TideColumns {
  // The heights of the next columns of a prepared state.
  //   Given: state, as prepare_tide left it or a step after it; columns, a
  //   multiple of TIDE_STEP_COLUMNS.
  //   Returned: heights[0, columns), feet above the chart's zero line (the
  //   station's mean sea level included, the height ratio not applied);
  //   state.argument advanced by as many 6-minute steps.
  //   Edges: the arguments must lie in [0, 8192), angle units, as
  //   prepare_tide leaves them and every step keeps them.
  //   Method: each column the sum, in table order from zero, of amplitude x
  //   the quarter-turn table's cosine of each argument (whole-turn lookup),
  //   then every argument advanced by its step less a turn once past it;
  //   several columns side by side in vectors, each sum formed as the plain
  //   term-by-term sum forms it.
  void (*step)(TideState& state, float* heights, int columns);
};

extern const TideColumns TIDE_COLUMNS_AVX2;     // only on a processor with AVX2
extern const TideColumns TIDE_COLUMNS_GENERIC;  // any x86-64

// The build the tide model uses.
//   Given: nothing.
//   Returned: the faster of the two the processor runs.
//   Edges: off x86, the generic build.
//   Method: the processor's features (platform/cpu_features.h), asked once.
const TideColumns& tide_columns();

// Whether TIDE_COLUMNS_AVX2 may run here.
//   Given: nothing.
//   Returned: true where the processor has AVX2.
//   Edges: false off x86.
//   Method: as tide_columns().
bool tide_columns_avx2_available();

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

// The AVX2 build's work, behind TIDE_COLUMNS_AVX2.
//   Given: input, the state's columns as plain pointers; columns, a multiple
//   of TIDE_STEP_COLUMNS.
//   Returned: heights[0, columns), feet above the chart's zero line;
//   input.argument advanced by `columns` steps.
//   Edges: only on a processor with AVX2.
//   Method: blocks of 16 columns in two interleaved passes, the table
//   indices of eight constituents to a vector, then the sums of eight
//   columns to a vector (tide_columns_avx2.cpp).
void tide_columns_avx2(const TideColumnsInput& input, float* heights, int columns);

}  // namespace tw
