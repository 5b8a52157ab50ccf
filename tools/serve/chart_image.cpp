// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/chart_image.h"

#include <memory>

#include "chart/chart_layout.h"
#include "chart/chart_picture.h"
#include "chart/svg_writer.h"
#include "chart/vector_chart.h"
#include "platform/clock.h"
#include "platform/screen_dump.h"

namespace tw::serve {

namespace {

constexpr int SCREEN_LINES = 480;

// The view the chart starts in, as tidewicker-chart and the report take it.
int start_view(const front_end::ResolvedPlace& place) { return place.tide_station ? TIDE_VIEW : 0; }

std::optional<std::string> chart_png(const front_end::ResolvedPlace& place) {
  const auto surface = chart_surface(SCREEN_LINES);
  const auto work = std::make_unique<ChartWork>();
  draw_chart_picture(place.settings, start_view(place), *surface, *work, platform::local_time);
  std::string png, error;
  if (!platform::encode_png(*surface, png, error)) return std::nullopt;
  return png;
}

// The same chart as vectors: an SVG document that stays sharp at any size,
// its words searchable and read out by a screen reader.
std::string chart_svg_of(const front_end::ResolvedPlace& place) {
  ChartWork work;
  return chart_svg(draw_vector_chart(place.settings, start_view(place), SCREEN_LINES, work, platform::local_time));
}

}  // namespace

std::optional<std::string> chart_image(const front_end::ResolvedPlace& place, ChartFormat format) {
  switch (format) {
    case ChartFormat::png: return chart_png(place);
    case ChartFormat::svg: return chart_svg_of(place);
  }
  return std::nullopt;
}

std::string_view chart_path(ChartFormat format) { return format == ChartFormat::svg ? "/chart.svg" : "/chart.png"; }

std::string_view chart_content_type(ChartFormat format) {
  return format == ChartFormat::svg ? "image/svg+xml" : "image/png";
}

}  // namespace tw::serve
