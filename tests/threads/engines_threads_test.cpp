// SPDX-License-Identifier: GPL-2.0-or-later
// The engines on many threads at once: charts and reports of different
// places, dates and years computed on eight threads together, and the
// charts' SVG, PDF and scaled PNG (cairo), must each be what the same
// computation gives alone.  The ThreadSanitizer build
// (./test.sh) runs this test too, and fails on any data race it sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "astro/day_events.h"
#include "chart/cairo_picture.h"
#include "chart/pdf_writer.h"
#include "chart/svg_writer.h"
#include "chart/chart_time.h"
#include "platform/clock.h"
#include "report/day_report.h"
#include "report/report_formats.h"
#include "tests/scoped_tz.h"
#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/json_output.h"

namespace tw {
namespace {

constexpr int THREADS = 8;

// A place by name (or, with `at`, by coordinates with a tide record) on a date.
struct Job {
  const char* place;
  int year, month, day;  // month 1 to 12
  bool at = false;
};

// Tide stations and towns of every reference record; days in both kinds of
// time, the changes of the clock, the ends of the year; years from 1900 to
// 2100, the two rules of daylight-saving time and the published tide table
// of 1994 beside the computed ones.
const std::vector<Job> JOBS = {
    {"Sandy Hook", 1994, 6, 21},           {"Absecon", 1994, 4, 3},
    {"Barnegat Inlet", 1994, 10, 30},      {"Neptune City", 1994, 1, 1},
    {"Coney Island", 1994, 12, 31},        {"Calno", 1994, 3, 14},
    {"Atlantic Highlands", 2026, 7, 4},    {"Washington Crossing", 2026, 3, 8},
    {"Nummy Island", 2026, 11, 1},         {"Mount Royal", 2026, 1, 1},
    {"Indian River Inlet", 1900, 5, 12},   {"Absecon", 1955, 9, 25},
    {"Camden, Cooper River", 2007, 3, 11}, {"Neptune City", 2100, 12, 30},
    {"4034,7359", 1994, 8, 9, true},       {"New Hamburg", 2061, 2, 28},
};

chart_tool::ChartToolOptions options_of(const Job& job) {
  chart_tool::ChartToolOptions options;
  if (job.at) {
    options.where.place = front_end::parse_place(job.place).value;
    options.where.place_text = job.place;
    options.where.tide = front_end::TideOption{};
  } else {
    options.where.place_name = job.place;
  }
  options.where.date = front_end::DateChoice::of({static_cast<std::int16_t>(job.year),
                                                 static_cast<std::int16_t>(job.month - 1),
                                                 static_cast<std::int16_t>(job.day)});
  return options;
}

// The four days as the plain scalar search finds them, every bit written out.
std::string reference_days_text(const CurrentSettings& s) {
  EventSearch search;
  ChartDayEvents days{};
  compute_day_events_reference(day_events_input(s), chart_start(s.prediction_year, s.month, s.day, s.time_zone),
                               [](std::int64_t t) { return platform::local_time(t).daylight_saving; }, search, days);
  std::string text;
  for (const DayEvents& d : days) {
    char line[200];
    std::snprintf(line, sizeof line, "%a %a %a %a %a %a %x %x\n", d.sunrise, d.sunset, d.moonrise, d.moonset,
                  static_cast<double>(d.illumination_percent), static_cast<double>(d.moon_nearness), d.sun_status,
                  d.moon_status);
    text += line;
  }
  return text;
}

// What the batch programs would make of the job: the chart's JSON, its
// picture, its SVG, PDF and PNG at twice the size from the vector chart, two
// days of the report as JSON, and the reference search's days.
struct Answers {
  std::string chart;
  std::vector<std::uint8_t> picture;
  std::string svg, pdf, png;
  std::string report, reference_days;
};

Answers answers_of(const Job& job) {
  chart_tool::ChartToolOptions options = options_of(job);
  options.png_path = "";  // the pictures are drawn (and no file written)
  options.svg_path = "";
  Answers a;
  chart_tool::ChartPlace chart_place;
  if (const std::string refused = chart_tool::resolve_chart_place(options, chart_place); !refused.empty()) {
    a.chart = "refused: " + refused;
    return a;
  }
  const std::unique_ptr<chart_tool::ChartData> chart = chart_tool::compute_chart_data(options, chart_place);
  a.chart = chart_tool::chart_json(chart_place, *chart).dump(2);
  a.picture = chart->picture->pixels();
  a.svg = chart_svg(*chart->vector);
  a.pdf = chart_pdf(*chart->vector);
  std::string error;
  if (!chart_png(*chart->vector, 2, VectorPalette::screen, a.png, error)) a.png = "failed: " + error;

  front_end::ResolvedPlace place;
  front_end::resolve_place(options.where, place);
  const std::vector<DayReport> days = compute_report(place.settings, place.tide_station, 2, platform::local_time);
  a.report = report_json(report_place(place.settings, place.tide_station, place.by_coordinates, place.harmonic_record),
                         days)
                 .dump(2);
  a.reference_days = reference_days_text(place.settings);
  return a;
}

// Every job alone first, then all of them on THREADS threads started
// together, each thread going through the jobs from its own place in the
// list, so that different jobs run side by side.
void expect_threads_agree_with_alone() {
  std::vector<Answers> alone;
  for (const Job& job : JOBS) {
    alone.push_back(answers_of(job));
    ASSERT_EQ(alone.back().chart.rfind("refused", 0), std::string::npos) << job.place << ": " << alone.back().chart;
  }

  const std::size_t n = JOBS.size();
  std::vector<std::vector<Answers>> together(THREADS, std::vector<Answers>(n));
  std::latch start(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (k + static_cast<std::size_t>(t) * n / THREADS) % n;
        together[static_cast<std::size_t>(t)][j] = answers_of(JOBS[j]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < THREADS; ++t) {
    for (std::size_t j = 0; j < n; ++j) {
      const Answers& a = together[static_cast<std::size_t>(t)][j];
      const Job& job = JOBS[j];
      SCOPED_TRACE(::testing::Message() << "thread " << t << ": " << job.place << " " << job.year << "-" << job.month
                                      << "-" << job.day);
      EXPECT_EQ(a.chart, alone[j].chart);
      EXPECT_TRUE(a.picture == alone[j].picture) << "the chart's pictures differ";
      EXPECT_TRUE(a.svg == alone[j].svg) << "the SVG documents differ";
      EXPECT_TRUE(a.pdf == alone[j].pdf) << "the PDF documents differ";
      EXPECT_TRUE(a.png == alone[j].png) << "the scaled PNG pictures differ";
      EXPECT_EQ(a.report, alone[j].report);
      EXPECT_EQ(a.reference_days, alone[j].reference_days);
    }
  }
}

// Daylight-saving time by the built-in United States rules (TZ not set) and
// by the C library's conversion with the system's zone data.
TEST(EnginesOnThreads, ChartsAndReportsAreWhatEachGivesAlone) {
  const tw::testing::ScopedTz no_tz(nullptr);
  expect_threads_agree_with_alone();
}

TEST(EnginesOnThreads, ChartsAndReportsAreWhatEachGivesAloneUnderTheEnvironmentsZone) {
  const tw::testing::ScopedTz tz("America/New_York");
  expect_threads_agree_with_alone();
}

}  // namespace
}  // namespace tw
