// SPDX-License-Identifier: GPL-2.0-or-later
// The tide engine's costs: the once-a-year node factors and equilibrium
// arguments of a year's constituent table, and the column step in each of
// its builds.
#include <benchmark/benchmark.h>

#include "settings/calendar.h"
#include "tide/constituent_year.h"
#include "tide/harmonic_stations.h"
#include "tide/tide_columns.h"
#include "tide/tide_model.h"

namespace {

using namespace tw;

void BM_ConstituentTableOfOneYear(benchmark::State& state) {
  int year = FIRST_PREDICTION_YEAR;
  for (auto _ : state) {
    benchmark::DoNotOptimize(year_constituents(year));
    year = year == LAST_PREDICTION_YEAR ? FIRST_PREDICTION_YEAR : year + 1;  // a new year each time
  }
}
BENCHMARK(BM_ConstituentTableOfOneYear)->Unit(benchmark::kMicrosecond);

// The 640 columns of one chart (record 3, 21 June 1994) without preparing
// the state: argument 0 is the generic build, 1 the AVX2 one.
void BM_TideColumnStep(benchmark::State& state) {
  const auto kernel = state.range(0) == 0 ? TideKernel::generic : TideKernel::avx2;
  if (!tide_kernel_available(kernel)) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  TideState prepared;
  prepare_tide(harmonic_stations[2], tide_year_table(PREDICTION_YEAR), 0, TideDate{PREDICTION_YEAR, 5, 21}, prepared);
  alignas(32) float heights[TIDE_BATCH_COLUMNS];
  for (auto _ : state) {
    TideState tide = prepared;
    compute_tide_columns(kernel, tide, heights, TIDE_BATCH_COLUMNS);
    benchmark::DoNotOptimize(heights);
  }
}
BENCHMARK(BM_TideColumnStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
