// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics layer: encoding the screen as a PNG (every "png" dump of a
// key script) and drawing the text and lines of one chart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/screen_dump.h"

namespace {

using namespace tw::platform;

// About what one 480-line chart draws: titles and frame, 32 hour marks with
// their letters, 4 day labels, 8 axis labels, two dashed and solid lines,
// the moon and sun bands as 600 single-column exclusive-or lines, and the
// activity curve as 638 joined segments.
void draw_chart_like(GraphicsContext& g) {
  g.clear_device();
  g.set_colour(colour::WHITE);
  g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
  g.out_text_xy(319, 0, "Chart of Barnegat Light Predictions { 1994 }");
  g.rectangle(0, 10, 639, 479);
  g.set_text_style(Font::triplex, TextDirection::horizontal, 4);
  g.out_text_xy(319, 16, "Tidewicker");
  g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
  g.set_colour(colour::LIGHT_RED);
  g.out_text_xy(319, 49, "Calculating Oceanographics and Plotting ...");
  g.set_colour(colour::YELLOW);
  g.line(1, 79, 638, 79);
  for (int i = 1; i <= 638; i += 20) {
    g.line(i, 80, i, 84);
    g.out_text_xy(i, 89, (i / 20) % 2 ? "4" : "M");
  }
  g.set_text_style(Font::sans_serif, TextDirection::horizontal, 1);
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  for (const int i : {81, 321}) g.out_text_xy(i + 35, 56, "am Tue Jun 21 pm");
  g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
  g.set_colour(colour::LIGHT_GREEN);
  for (int j = 0; j < 8; ++j) {
    char label[16];
    std::snprintf(label, sizeof label, "%+2.1f", 7.2 - j * 1.8);
    g.out_text_xy(3, 80 + j * 46, label);
  }
  g.set_colour(colour::LIGHT_CYAN);
  g.line(2, 263, 638, 263);
  g.set_line_style(LineStyle::dashed);
  g.line(2, 200, 638, 200);
  g.set_line_style(LineStyle::solid);
  g.set_write_mode(WriteMode::exclusive_or);
  for (int i = 100; i < 400; ++i) {
    g.set_colour(colour::YELLOW);
    g.line(i, 448, i, 457);
    g.set_colour(colour::LIGHT_RED);
    g.line(i, 458, i, 467);
  }
  g.set_colour(colour::WHITE);
  g.move_to(1, 446);
  for (int i = 1; i <= 638; ++i) {
    const int y = 446 - static_cast<int>(200 * std::exp(-std::pow((i - 300) / 90.0, 2)));
    const int noted = g.get_pixel(i, y);
    g.line_to(i, y);
    g.put_pixel(i, y, noted);
  }
  g.set_write_mode(WriteMode::copy);
  g.set_colour(colour::LIGHT_MAGENTA);
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
  g.out_text_xy(319, 470, "Moon is FULL and nearest and 99% illuminated   \263   Moon is 97% illuminated");
}

void BM_DrawChartTextAndLines(benchmark::State& state) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  for (auto _ : state) {
    draw_chart_like(g);
    benchmark::DoNotOptimize(surface.pixels().data());
  }
}
BENCHMARK(BM_DrawChartTextAndLines)->Unit(benchmark::kMicrosecond);

void BM_StrokedText(benchmark::State& state) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  g.set_text_style(Font::triplex, TextDirection::horizontal, 4);
  for (auto _ : state) {
    g.out_text_xy(100, 16, "Tidewicker");
    benchmark::DoNotOptimize(surface.pixels().data());
  }
}
BENCHMARK(BM_StrokedText)->Unit(benchmark::kMicrosecond);

void BM_EncodePng640x480(benchmark::State& state) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  draw_chart_like(g);
  std::string png, error;
  for (auto _ : state) {
    if (!encode_png(surface, png, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_EncodePng640x480)->Unit(benchmark::kMillisecond);

}  // namespace
