// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as a vector picture: a whole chart (astronomy, tide, curve, the
// drawing recorded) made into an SVG document, a PDF page and a PNG at twice
// the screen's size, each end to end and each writer alone on a picture
// made beforehand.  Targets: the SVG 2 ms, the PDF 5 ms, the PNG 10 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/cairo_picture.h"
#include "chart/pdf_writer.h"
#include "chart/svg_writer.h"
#include "chart/vector_chart.h"
#include "platform/clock.h"
#include "sample_chart.h"

namespace {

using namespace tw;
using bench::sandy_hook;

VectorPicture sample_picture(ChartWork& work) {
  return draw_vector_chart(sandy_hook(), TIDE_VIEW, 480, work, platform::eastern_local_time);
}

void BM_VectorChart(benchmark::State& state) {
  ChartWork work;
  for (auto _ : state) benchmark::DoNotOptimize(sample_picture(work).items.size());
}
BENCHMARK(BM_VectorChart)->Unit(benchmark::kMicrosecond);

void BM_ChartSvg(benchmark::State& state) {
  ChartWork work;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = chart_svg(sample_picture(work)).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartSvg)->Unit(benchmark::kMicrosecond);

void BM_ChartPdf(benchmark::State& state) {
  ChartWork work;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = chart_pdf(sample_picture(work)).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartPdf)->Unit(benchmark::kMicrosecond);

void BM_ChartPngScale2(benchmark::State& state) {
  ChartWork work;
  std::string png, error;
  for (auto _ : state) benchmark::DoNotOptimize(chart_png(sample_picture(work), 2, VectorPalette::screen, png, error));
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_ChartPngScale2)->Unit(benchmark::kMicrosecond);

// The writers alone.
void BM_SvgOfPicture(benchmark::State& state) {
  ChartWork work;
  const VectorPicture picture = sample_picture(work);
  for (auto _ : state) benchmark::DoNotOptimize(chart_svg(picture).size());
}
BENCHMARK(BM_SvgOfPicture)->Unit(benchmark::kMicrosecond);

void BM_PdfOfPicture(benchmark::State& state) {
  ChartWork work;
  const VectorPicture picture = sample_picture(work);
  for (auto _ : state) benchmark::DoNotOptimize(chart_pdf(picture).size());
}
BENCHMARK(BM_PdfOfPicture)->Unit(benchmark::kMicrosecond);

void BM_PngScale2OfPicture(benchmark::State& state) {
  ChartWork work;
  const VectorPicture picture = sample_picture(work);
  std::string png, error;
  for (auto _ : state) benchmark::DoNotOptimize(chart_png(picture, 2, VectorPalette::screen, png, error));
}
BENCHMARK(BM_PngScale2OfPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
