// SPDX-License-Identifier: GPL-2.0-or-later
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

// Record 3, the reference of Sandy Hook and the Coney Island region.
const HarmonicStation& SANDY_HOOK_RECORD = harmonic_stations[2];

// The sum of one chart's tide curve of a record.
float tide_curve(const HarmonicStation& record, const YearConstituents& table, int year, int month, int day) {
  TideState state;
  prepare_tide(record, table, 0, TideDate{year, month, day}, state);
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
  for (auto _ : state) benchmark::DoNotOptimize(tide_curve(SANDY_HOOK_RECORD, table, year, 5, 21));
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
        benchmark::DoNotOptimize(tide_curve(SANDY_HOOK_RECORD, table, YEAR, month, day));
      }
    }
  }
}
BENCHMARK(BM_YearOfCharts)->Unit(benchmark::kMillisecond);

// The peers' work (bench/compare_peers.sh times astronomy-engine and
// @neaps/tide-predictor on the same): Sandy Hook, 40 28' N 74 01' W, zone 5,
// and the 365 chart dates of 1994.  One iteration is the whole year; the
// counters give the time per chart or per curve.
constexpr int PEER_YEAR = 1994;
constexpr DayEventsInput SANDY_HOOK{PEER_YEAR, 0, 1, 4028, 7401, 5};

benchmark::Counter per(double units) {
  return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Fn>
void for_each_date(Fn&& fn) {
  for (std::int16_t month = 0; month < 12; ++month) {
    for (std::int16_t day = 1; day <= days_in_month(PEER_YEAR, month); ++day) fn(month, day);
  }
}

void sandy_hook_events(std::int16_t month, std::int16_t day, EventSearch& search, ChartDayEvents& days) {
  DayEventsInput input = SANDY_HOOK;
  input.month = month;
  input.day = day;
  compute_day_events(input, chart_start(PEER_YEAR, month, day, input.time_zone), eastern_dst, search, days);
}

// The 16 rise and set events (and the phase and nearness) of each chart.
void BM_PeerEventsOfYear(benchmark::State& state) {
  EventSearch search;
  ChartDayEvents days;
  for (auto _ : state) {
    for_each_date([&](std::int16_t month, std::int16_t day) {
      sandy_hook_events(month, day, search, days);
      benchmark::DoNotOptimize(days);
    });
  }
  state.counters["per_chart"] = per(365);
}
BENCHMARK(BM_PeerEventsOfYear)->Unit(benchmark::kMillisecond);

// One 638-column curve of each of the six records for each chart date.
void BM_PeerTideCurvesOfYear(benchmark::State& state) {
  const YearConstituents table = tide_year_table(PEER_YEAR);
  for (auto _ : state) {
    for (const HarmonicStation& record : harmonic_stations) {
      for_each_date([&](std::int16_t month, std::int16_t day) {
        benchmark::DoNotOptimize(tide_curve(record, table, PEER_YEAR, month, day));
      });
    }
  }
  state.counters["per_curve"] = per(365.0 * HARMONIC_STATION_COUNT);
}
BENCHMARK(BM_PeerTideCurvesOfYear)->Unit(benchmark::kMillisecond);

// Both for each chart date: the astronomy and the tide of a year of charts.
void BM_PeerYearOfCharts(benchmark::State& state) {
  const YearConstituents table = tide_year_table(PEER_YEAR);
  EventSearch search;
  ChartDayEvents days;
  for (auto _ : state) {
    for_each_date([&](std::int16_t month, std::int16_t day) {
      sandy_hook_events(month, day, search, days);
      benchmark::DoNotOptimize(days);
      benchmark::DoNotOptimize(tide_curve(SANDY_HOOK_RECORD, table, PEER_YEAR, month, day));
    });
  }
}
BENCHMARK(BM_PeerYearOfCharts)->Unit(benchmark::kMillisecond);

}  // namespace
