// SPDX-License-Identifier: GPL-2.0-or-later
// The tide engine's costs: the once-a-year node factors and equilibrium
// arguments of a year's constituent table, and the column step in each of
// its builds; NOAA's tide of a chart.
#include <benchmark/benchmark.h>

#include "settings/calendar.h"
#include "tide/constituent_year.h"
#include "tide/harmonic_stations.h"
#include "tide/noaa_tide.h"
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

namespace {

// NOAA's tide of a chart's 638 columns: a harmonic station (the year's sum
// by rotating phases) and a subordinate one (its reference's extremes, the
// curve re-timed and re-scaled through them).
void noaa_chart_columns(benchmark::State& state, std::string_view id) {
  const tw::NoaaStation& station = *tw::find_noaa_station(id);
  const double first = static_cast<double>(tw::days_since_1970(2026, 6, 3)) * 86400.0 + 21 * 3600.0;
  std::array<float, 638> heights{};
  for (auto _ : state) {
    tw::noaa_tide_heights(station, first, 360.0, 638, heights.data());
    benchmark::DoNotOptimize(heights.data());
  }
}
void BM_NoaaChartColumnsHarmonic(benchmark::State& state) { noaa_chart_columns(state, "8531680"); }
BENCHMARK(BM_NoaaChartColumnsHarmonic)->Unit(benchmark::kMicrosecond);
void BM_NoaaChartColumnsSubordinate(benchmark::State& state) { noaa_chart_columns(state, "8536449"); }
BENCHMARK(BM_NoaaChartColumnsSubordinate)->Unit(benchmark::kMicrosecond);

}  // namespace
