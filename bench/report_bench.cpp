// SPDX-License-Identifier: GPL-2.0-or-later
// The report of a day (tidewicker-report, the chart's key L): the whole
// per-day computation beside the chart it is read from and its own pieces
// (the high and low waters, the moon's transits and phase), and a year of
// days as JSON.
#include <benchmark/benchmark.h>

#include "astro/lunar_events.h"
#include "astro/time_scale.h"
#include "chart/chart_picture.h"
#include "platform/clock.h"
#include "report/day_report.h"
#include "report/report_formats.h"
#include "sample_chart.h"
#include "tide/noaa_tide.h"
#include "tide/tide_extremes.h"

namespace {

using namespace tw;

// Barnegat Inlet on 4 July 2026: a tide station (the tide view, the most work).
CurrentSettings barnegat_inlet() { return bench::gazetteer_place_on("Barnegat Inlet", 2026, 6, 4); }

void BM_ReportDay(benchmark::State& state) {
  const CurrentSettings settings = barnegat_inlet();
  for (auto _ : state) benchmark::DoNotOptimize(compute_day_report(settings, true, platform::local_time));
}
BENCHMARK(BM_ReportDay)->Unit(benchmark::kMicrosecond);

// The chart the report reads: its share of a report's day.
void BM_ReportDayChartOnly(benchmark::State& state) {
  const CurrentSettings settings = barnegat_inlet();
  ChartWork work;
  for (auto _ : state) {
    compute_chart(settings, ChartView::tide, 480, work, platform::local_time);
    benchmark::DoNotOptimize(work.state.activity_curve.data());
  }
}
BENCHMARK(BM_ReportDayChartOnly)->Unit(benchmark::kMicrosecond);

void BM_TideExtremesOfADay(benchmark::State& state) {
  const CurrentSettings settings = barnegat_inlet();
  TideState tide;
  prepare_tide(*settings.harmonic_station, tide_year_table(2026), settings.tide_time_offset, tide_date(settings), tide);
  for (auto _ : state) benchmark::DoNotOptimize(find_tide_extremes(tide, 8.0, 32.0, settings.tide_height_percent));
}
BENCHMARK(BM_TideExtremesOfADay)->Unit(benchmark::kMicrosecond);

void BM_MoonTransitsAndPhaseOfADay(benchmark::State& state) {
  const double from = day_number_from_date(7, 4.0, 2026) + 4.0 / 24.0;
  const double east = -(74.0 + 7.0 / 60.0) * PI / 180.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(moon_transits(from, from + 1.0, east));
    benchmark::DoNotOptimize(principal_phase_between(from, from + 1.0));
  }
}
BENCHMARK(BM_MoonTransitsAndPhaseOfADay)->Unit(benchmark::kMicrosecond);

// A year of reports at a subordinate station with NOAA's tide, in process
// (under 50 ms): the reference's extremes found once for the whole year.
void BM_ReportYearNoaaSubordinate(benchmark::State& state) {
  const CurrentSettings settings = bench::gazetteer_place_on("Dias Creek", 2026, 0, 1);
  for (auto _ : state) benchmark::DoNotOptimize(compute_report(settings, true, 365, platform::local_time));
}
BENCHMARK(BM_ReportYearNoaaSubordinate)->Unit(benchmark::kMillisecond);

// The tide alone: NOAA's high and low waters of a subordinate station over a year.
void BM_NoaaTideTurnsOfAYear(benchmark::State& state) {
  const NoaaStation& dias_creek = *find_noaa_station("8536449");
  const double from = static_cast<double>(days_since_1970(2026, 0, 1)) * 86400.0;
  for (auto _ : state) benchmark::DoNotOptimize(noaa_tide_turns(dias_creek, from, from + 365 * 86400.0));
}
BENCHMARK(BM_NoaaTideTurnsOfAYear)->Unit(benchmark::kMillisecond);

// A year of days as the JSON document (without writing it), as
// tidewicker-report --format json writes it.
void BM_ReportYearAsJson(benchmark::State& state) {
  CurrentSettings settings = barnegat_inlet();
  settings.month = 0;
  settings.day = 1;
  const ReportPlace place = report_place(settings, true, false, 3);
  for (auto _ : state) {
    const auto days = compute_report(settings, true, 365, platform::local_time);
    benchmark::DoNotOptimize(report_json_text(place, days));
  }
}
BENCHMARK(BM_ReportYearAsJson)->Unit(benchmark::kMillisecond);

// The peers' side of bench/compare_peers.sh, "a year of reports": the
// report of the 365 days of 2026 at Sandy Hook (NOAA's harmonic station
// 8531680) as the JSON document, against astronomy-engine's rises, sets,
// transits and phases and @neaps/tide-predictor's high and low waters of
// the same days (bench/peers.mjs).  Ours does more: each day's chart, its
// best periods, rating and reasons too.
void BM_PeerYearOfReports(benchmark::State& state) {
  const CurrentSettings settings = bench::gazetteer_place_on("Sandy Hook", 2026, 0, 1);
  const ReportPlace place = report_place(settings, true, false, 3);
  for (auto _ : state) {
    const auto days = compute_report(settings, true, 365, platform::local_time);
    benchmark::DoNotOptimize(report_json_text(place, days));
  }
}
BENCHMARK(BM_PeerYearOfReports)->Unit(benchmark::kMillisecond);

}  // namespace
