// SPDX-License-Identifier: GPL-2.0-or-later
// Printing one chart-sized screen to memory, as the chart's 'P' does.
#include <benchmark/benchmark.h>

#include "platform/graphics_surface.h"
#include "platform/ports.h"
#include "printing/print_chart.h"

namespace {

// A chart-like picture: bright curves and frame over dark bands.
tw::platform::GraphicsSurface chart_picture(int height) {
  tw::platform::GraphicsSurface s(tw::platform::GRAPHICS_WIDTH, height, 16);
  for (int x = 0; x < s.width(); ++x) {
    for (int y = 0; y < height; ++y) {
      const bool curve = (y - height / 2) == static_cast<int>((height / 4) * ((x % 160) - 80) / 80.0);
      s.set_pixel(x, y, static_cast<std::uint8_t>(curve || x == 0 || y == height - 1 ? 14 : (y / 40) % 8));
    }
  }
  return s;
}

void print_chart_to_memory(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const auto screen = chart_picture(static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    tw::platform::MemoryOutput out;
    const tw::PrintOutcome outcome = tw::print_chart(screen, model, out);
    if (outcome.result != 1) state.SkipWithError("print job failed");
    bytes = out.bytes().size();
    benchmark::DoNotOptimize(out.bytes().data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Model 46 is the "Epson MX-80" (bands of 8 dots), 56 the "HP LaserJet" (raster rows).
BENCHMARK(print_chart_to_memory)
    ->ArgNames({"model", "lines"})
    ->Args({46, 350})
    ->Args({46, 480})
    ->Args({56, 350})
    ->Args({56, 480})
    ->Unit(benchmark::kMillisecond);

}  // namespace
