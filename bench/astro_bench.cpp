// The astronomy and the tide of a chart: the costs the chart display pays
// before and during its column walk.
#include <benchmark/benchmark.h>

#include "astro/day_events.h"
#include "chart/chart_time.h"
#include "platform/clock.h"
#include "settings/current_settings.h"
#include "tide/harmonic_stations.h"
#include "tide/tide_model.h"

namespace {

using namespace tw;

bool eastern_dst(std::int64_t unix_seconds) {
  return platform::eastern_local_time(unix_seconds).daylight_saving;
}

void chart_day_events(int year, std::int16_t month, std::int16_t day, EventSearch& search, ChartDayEvents& days) {
  const DayEventsInput input{year, month, day, 4034, 7359, 5};
  compute_day_events(input, chart_start(year, month, day, 5), eastern_dst, search, days);
}

float tide_curve(const YearConstituents& table, int year, int month, int day) {
  TideState state;
  prepare_tide(harmonic_stations[2], table, 0, TideDate{year, month, day}, state);
  float sum = 0.0f;
  for (int column = 1; column <= LAST_CHART_COLUMN; ++column) sum += next_tide_height(state);
  return sum;
}

// The argument is the year: the engines cost the same in any year.
void BM_DayEventsOfOneChart(benchmark::State& state) {
  const int year = static_cast<int>(state.range(0));
  EventSearch search;
  ChartDayEvents days;
  std::int16_t day = 1;
  for (auto _ : state) {
    // A new date each time, so no cache holds over from the last chart.
    chart_day_events(year, 5, day, search, days);
    benchmark::DoNotOptimize(days);
    day = static_cast<std::int16_t>(day % 28 + 1);
  }
}
BENCHMARK(BM_DayEventsOfOneChart)->Arg(1994)->Arg(2026)->Unit(benchmark::kMicrosecond);

void BM_TideCurveOfOneChart(benchmark::State& state) {
  const int year = static_cast<int>(state.range(0));
  const YearConstituents table = tide_year_table(year);
  for (auto _ : state) benchmark::DoNotOptimize(tide_curve(table, year, 5, 21));
}
BENCHMARK(BM_TideCurveOfOneChart)->Arg(1994)->Arg(2026)->Unit(benchmark::kMicrosecond);

void BM_YearOfCharts(benchmark::State& state) {
  constexpr int YEAR = PREDICTION_YEAR;
  const YearConstituents table = tide_year_table(YEAR);
  EventSearch search;
  ChartDayEvents days;
  for (auto _ : state) {
    for (std::int16_t month = 0; month < 12; ++month) {
      for (std::int16_t day = 1; day <= days_in_month(YEAR, month); ++day) {
        chart_day_events(YEAR, month, day, search, days);
        benchmark::DoNotOptimize(days);
        benchmark::DoNotOptimize(tide_curve(table, YEAR, month, day));
      }
    }
  }
}
BENCHMARK(BM_YearOfCharts)->Unit(benchmark::kMillisecond);

}  // namespace
