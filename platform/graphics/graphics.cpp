// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/graphics/raster.h"

namespace tw::platform {

const char* graphics_error_message(GraphicsError error) {
  switch (error) {
    case GraphicsError::ok: return "No error";
    case GraphicsError::not_initialised: return "Graphics not initialized";
    case GraphicsError::not_detected: return "Graphics hardware not detected";
    case GraphicsError::invalid_font_number: return "Invalid font number";
    case GraphicsError::invalid_text_size: return "Invalid character size";
    case GraphicsError::invalid_text_direction: return "Vertical text not supported";
    case GraphicsError::invalid_parameter: return "Invalid graphics parameter";
  }
  return "Unknown graphics error";
}

GraphicsContext::GraphicsContext(GraphicsSurface& surface) : own_surface_(&surface) {
  if (surface.colour_count() == 2) {
    adapter_ = GraphicsAdapter::cga;
  } else {
    adapter_ = surface.height() == 350 ? GraphicsAdapter::ega : GraphicsAdapter::vga;
  }
  reset_settings();
}

GraphicsError GraphicsContext::open(Platform& platform) {
  close();
  if (platform.adapter() == GraphicsAdapter::none || platform.enter_graphics() == nullptr) {
    error_ = GraphicsError::not_detected;
    return error_;
  }
  platform_ = &platform;
  adapter_ = platform.adapter();
  error_ = GraphicsError::ok;
  reset_settings();
  return error_;
}

void GraphicsContext::close() {
  if (platform_ != nullptr) platform_->leave_graphics();
  platform_ = nullptr;
  own_surface_ = nullptr;
  adapter_ = GraphicsAdapter::none;
}

// The platform's surface is looked up each time, so a context whose
// platform has left graphics mode by another way simply finds it closed.
GraphicsSurface* GraphicsContext::surface() const {
  if (platform_ != nullptr) return platform_->graphics();
  return own_surface_;
}

bool GraphicsContext::require_open() {
  if (is_open()) return true;
  fail(GraphicsError::not_initialised);
  return false;
}

void GraphicsContext::reset_settings() {
  colour_ = max_colour();
  line_style_ = LineStyle::solid;
  thickness_ = LineThickness::normal;
  write_mode_ = WriteMode::copy;
  fill_style_ = FillStyle::solid;
  fill_colour_ = max_colour();
  current_x_ = current_y_ = 0;
  text_ = TextSettings{};
}

GraphicsError GraphicsContext::take_error() { return std::exchange(error_, GraphicsError::ok); }

int GraphicsContext::max_x() const {
  const auto* s = surface();
  return s ? s->width() - 1 : -1;
}

int GraphicsContext::max_y() const {
  const auto* s = surface();
  return s ? s->height() - 1 : -1;
}

int GraphicsContext::max_colour() const {
  const auto* s = surface();
  return s ? s->colour_count() - 1 : -1;
}

void GraphicsContext::clear_device() {
  if (!require_open()) return;
  surface()->clear(0);
  current_x_ = current_y_ = 0;
}

void GraphicsContext::set_colour(int colour) {
  if (!require_open()) return;
  colour_ = colour;
}

std::uint8_t GraphicsContext::device_colour(int colour) const {
  const auto* s = surface();
  const int index = colour & 15;
  if (s != nullptr && s->colour_count() == 2) return index != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(index);
}

void GraphicsContext::put_pixel(int x, int y, int colour) {
  if (!require_open()) return;
  surface()->set_pixel(x, y, device_colour(colour));
}

int GraphicsContext::get_pixel(int x, int y) const {
  const auto* s = surface();
  return s ? s->pixel(x, y) : 0;
}

void GraphicsContext::set_line_style(LineStyle style, LineThickness thickness) {
  if (!require_open()) return;
  const bool style_ok = style == LineStyle::solid || style == LineStyle::dashed;
  const bool thickness_ok = thickness == LineThickness::normal || thickness == LineThickness::thick;
  if (!style_ok || !thickness_ok) return fail(GraphicsError::invalid_parameter);
  line_style_ = style;
  thickness_ = thickness;
}

void GraphicsContext::set_write_mode(WriteMode mode) {
  if (!require_open()) return;
  if (mode != WriteMode::copy && mode != WriteMode::exclusive_or) return fail(GraphicsError::invalid_parameter);
  write_mode_ = mode;
}

// A run of pixels along row `at` (or column `at`) from `from` to `to`,
// clipped to the surface, in the write mode: what plot() does to each of
// them, in one loop.
void GraphicsContext::draw_run(GraphicsSurface& s, bool vertical, int at, int from, int to, std::uint8_t colour) {
  if (from > to) std::swap(from, to);
  const int across = vertical ? s.width() : s.height();
  const int along = vertical ? s.height() : s.width();
  if (at < 0 || at >= across) return;
  from = std::max(from, 0);
  to = std::min(to, along - 1);
  if (from > to) return;
  const std::size_t width = static_cast<std::size_t>(s.width());
  const std::size_t step = vertical ? width : 1;
  std::uint8_t* p = s.pixel_data() + (vertical ? static_cast<std::size_t>(from) * width + static_cast<std::size_t>(at)
                                               : static_cast<std::size_t>(at) * width + static_cast<std::size_t>(from));
  const int count = to - from + 1;
  if (write_mode_ == WriteMode::exclusive_or) {
    for (int i = 0; i < count; ++i, p += step) *p = static_cast<std::uint8_t>(*p ^ colour);
  } else if (vertical) {
    for (int i = 0; i < count; ++i, p += step) *p = colour;
  } else {
    std::fill_n(p, count, colour);
  }
}

// A solid line along a row or a column, normal or thick, as the runs of
// pixels trace_line would give one by one; false for any other line.  A
// thick line adds the runs beside it across its main direction (a single
// point counts as lying along a row, as in trace_line).
bool GraphicsContext::draw_straight_line(GraphicsSurface& s, const raster::LineTrace& line, std::uint8_t colour) {
  if (line.style != LineStyle::solid) return false;
  const bool vertical = line.x0 == line.x1 && line.y0 != line.y1;
  if (!vertical && line.y0 != line.y1) return false;
  const int at = vertical ? line.x0 : line.y0;
  const int from = vertical ? line.y0 : line.x0;
  const int to = vertical ? line.y1 : line.x1;
  draw_run(s, vertical, at, from, to, colour);
  if (line.thickness == LineThickness::thick) {
    // at +- 1 stays within int: the coordinates beside an off-screen line
    // are off the screen too.
    if (at > INT_MIN) draw_run(s, vertical, at - 1, from, to, colour);
    if (at < INT_MAX) draw_run(s, vertical, at + 1, from, to, colour);
  }
  return true;
}

void GraphicsContext::draw_line(GraphicsSurface& s, int x0, int y0, int x1, int y1) {
  const std::uint8_t c = device_colour(colour_);
  const raster::LineTrace line{x0, y0, x1, y1, line_style_, thickness_};
  if (draw_straight_line(s, line, c)) return;
  raster::trace_line(line, s.width(), s.height(), [&](int x, int y) { plot(s, x, y, c); });
}

void GraphicsContext::line(int x0, int y0, int x1, int y1) {
  if (!require_open()) return;
  draw_line(*surface(), x0, y0, x1, y1);
}

void GraphicsContext::move_to(int x, int y) {
  if (!require_open()) return;
  current_x_ = x;
  current_y_ = y;
}

void GraphicsContext::line_to(int x, int y) {
  if (!require_open()) return;
  draw_line(*surface(), current_x_, current_y_, x, y);
  current_x_ = x;
  current_y_ = y;
}

void GraphicsContext::rectangle(int left, int top, int right, int bottom) {
  if (!require_open()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const raster::LineTrace edges[] = {
      {left, top, right, top, line_style_, thickness_},
      {right, top, right, bottom, line_style_, thickness_},
      {right, bottom, left, bottom, line_style_, thickness_},
      {left, bottom, left, top, line_style_, thickness_},
  };
  auto& s = *surface();
  const std::uint8_t c = device_colour(colour_);
  if (write_mode_ == WriteMode::copy) {
    for (const auto& edge : edges) {
      if (!draw_straight_line(s, edge, c)) {
        raster::trace_line(edge, s.width(), s.height(), [&](int x, int y) { plot(s, x, y, c); });
      }
    }
    return;
  }
  // The edges share their corners (and thick edges more): collect the
  // pixels first so that each is inverted once.
  std::vector<std::pair<int, int>> pixels;
  for (const auto& edge : edges) {
    raster::trace_line(edge, s.width(), s.height(), [&](int x, int y) {
      if (s.inside(x, y)) pixels.emplace_back(y, x);
    });
  }
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  for (const auto& [y, x] : pixels) plot(s, x, y, c);
}

void GraphicsContext::set_fill_style(FillStyle style, int colour) {
  if (!require_open()) return;
  if (style != FillStyle::empty && style != FillStyle::solid) return fail(GraphicsError::invalid_parameter);
  fill_style_ = style;
  fill_colour_ = colour;
}

void GraphicsContext::bar(int left, int top, int right, int bottom) {
  if (!require_open()) return;
  auto& s = *surface();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width() - 1);
  bottom = std::min(bottom, s.height() - 1);
  const std::uint8_t c = fill_style_ == FillStyle::empty ? 0 : device_colour(fill_colour_);
  if (left <= right) {
    for (int y = top; y <= bottom; ++y) {
      std::fill_n(s.pixel_data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width()) +
                      static_cast<std::size_t>(left),
                  right - left + 1, c);
    }
  }
  s.erase_texts(left, top, right, bottom);
}

void GraphicsContext::mark_cursor_line(int x, int top, int bottom) {
  if (!require_open()) return;
  if (top > bottom) std::swap(top, bottom);
  surface()->toggle_cursor_line({x, top, bottom});
}

}  // namespace tw::platform
