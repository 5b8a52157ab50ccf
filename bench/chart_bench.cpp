// SPDX-License-Identifier: GPL-2.0-or-later
// The chart: a complete drawing (astronomy, tide, activity curve and every
// line and text of it into a 640 x 480 surface), the same walk without a
// surface, and the PNG encoding of the drawn chart, each on its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "chart/chart_picture.h"
#include "platform/clock.h"
#include "platform/screen_dump.h"
#include "sample_chart.h"

namespace {

using namespace tw;
using bench::sandy_hook;

void BM_CompleteChart(benchmark::State& state) {
  const CurrentSettings settings = sandy_hook();
  const auto surface = chart_surface(480);
  ChartWork work;
  for (auto _ : state) {
    draw_chart_picture(settings, TIDE_VIEW, *surface, work, platform::eastern_local_time);
    benchmark::DoNotOptimize(surface->pixels().data());
  }
}
BENCHMARK(BM_CompleteChart)->Unit(benchmark::kMicrosecond);

void BM_ChartWithoutSurface(benchmark::State& state) {
  const CurrentSettings settings = sandy_hook();
  ChartWork work;
  for (auto _ : state) {
    compute_chart(settings, TIDE_VIEW, 480, work, platform::eastern_local_time);
    benchmark::DoNotOptimize(work.state.activity_curve.data());
  }
}
BENCHMARK(BM_ChartWithoutSurface)->Unit(benchmark::kMicrosecond);

// A complete chart at a subordinate station with unequal offsets (Dias
// Creek, 4 July 2026), with NOAA's tide (the reference's extremes and the
// curve re-timed through them) and with the 1994 model, side by side: the
// first should take no more than 1.25 times the second.
void complete_chart_at_dias_creek(benchmark::State& state, TideChoice tides) {
  CurrentSettings settings = bench::gazetteer_place_on("Dias Creek", 2026, 6, 4);
  settings.tide_choice = tides;
  const auto surface = chart_surface(480);
  ChartWork work;
  for (auto _ : state) {
    draw_chart_picture(settings, TIDE_VIEW, *surface, work, platform::eastern_local_time);
    benchmark::DoNotOptimize(surface->pixels().data());
  }
}
void BM_CompleteChartNoaaSubordinate(benchmark::State& state) { complete_chart_at_dias_creek(state, TideChoice::noaa); }
BENCHMARK(BM_CompleteChartNoaaSubordinate)->Unit(benchmark::kMicrosecond);
void BM_CompleteChart1994Subordinate(benchmark::State& state) {
  complete_chart_at_dias_creek(state, TideChoice::edition_1994);
}
BENCHMARK(BM_CompleteChart1994Subordinate)->Unit(benchmark::kMicrosecond);

void BM_ChartPngEncoding(benchmark::State& state) {
  const CurrentSettings settings = sandy_hook();
  const auto surface = chart_surface(480);
  ChartWork work;
  draw_chart_picture(settings, TIDE_VIEW, *surface, work, platform::eastern_local_time);
  std::string png, error;
  for (auto _ : state) {
    png.clear();
    benchmark::DoNotOptimize(platform::encode_png(*surface, png, error));
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_ChartPngEncoding)->Unit(benchmark::kMicrosecond);

}  // namespace
