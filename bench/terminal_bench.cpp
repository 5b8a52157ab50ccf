// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's pictures of a chart: one frame in character cells (the
// picture every terminal can show) at three terminal sizes, beside the
// image protocols' encodings of the same chart.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/chart_picture.h"
#include "platform/clock.h"
#include "platform/screen_dump.h"
#include "platform/terminal/terminal_picture.h"
#include "sample_chart.h"

namespace {

using namespace tw;

// The chart as the screen holds it once drawn, texts and all.
const platform::GraphicsSurface& drawn_chart() {
  static const auto surface = [] {
    auto s = chart_surface(480);
    ChartWork work;
    draw_chart_picture(bench::sandy_hook(), TIDE_VIEW, *s, work, platform::local_time);
    return s;
  }();
  return *surface;
}

// One frame of the chart in cells: the texts placed, the pixels counted
// into braille dots (what the terminal back end draws with curses).
void BM_TextCellChartFrame(benchmark::State& state) {
  const platform::GraphicsSurface& surface = drawn_chart();
  const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const platform::CellPicture picture = platform::cell_picture(surface, cols, rows, platform::CellCharacters::unicode);
    benchmark::DoNotOptimize(picture.cells.data());
  }
}
BENCHMARK(BM_TextCellChartFrame)->Args({100, 30})->Args({80, 25})->Args({170, 60})->Unit(benchmark::kMicrosecond);

// The same chart as a kitty image: PNG, base64, chunks.
void BM_KittyChartFrame(benchmark::State& state) {
  const platform::GraphicsSurface& surface = drawn_chart();
  std::string png, error, out;
  for (auto _ : state) {
    png.clear();
    platform::encode_png(surface, png, error);
    out = platform::kitty_image(png, 80, 30, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_KittyChartFrame)->Unit(benchmark::kMicrosecond);

// And as a sixel image at scale 1.
void BM_SixelChartFrame(benchmark::State& state) {
  const platform::GraphicsSurface& surface = drawn_chart();
  std::string out;
  for (auto _ : state) {
    out = platform::sixel_image(surface, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelChartFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
