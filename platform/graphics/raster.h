// SPDX-License-Identifier: GPL-2.0-or-later
// Rasterising lines, shared by the drawing context and the stroked text.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/graphics/graphics.h"

namespace tw::platform::raster {

// Calls plot(x, y, k) for the pixels of the line from (x0, y0) to (x1, y1),
// both ends included, where k counts the steps along the line's main
// direction from its first point (for dash patterns).  Pixel k lies at the
// exact position rounded, halves away from the start: along an x-major line
// y = y0 + round(k * dy / dx).
//
// Only pixels within `margin` of the width x height screen are visited, and
// only the steps whose main coordinate lies on the screen are walked, so a
// line that runs far off the screen costs no more than one across it.  The
// result equals walking the whole line and dropping what lies outside.
template <class Plot>
void walk_line(int x0, int y0, int x1, int y1, int width, int height, int margin, Plot&& plot) {
  // Swap roles so that the walk always steps along "u" (the main axis) and
  // moves now and then along "v".
  const bool x_major = std::llabs(static_cast<long long>(x1) - x0) >= std::llabs(static_cast<long long>(y1) - y0);
  const long long u0 = x_major ? x0 : y0, u1 = x_major ? x1 : y1;
  const long long v0 = x_major ? y0 : x0, v1 = x_major ? y1 : x1;
  const long long u_limit = (x_major ? width : height) - 1;
  const long long v_limit = (x_major ? height : width) - 1;
  const long long du = std::llabs(u1 - u0), dv = std::llabs(v1 - v0);
  const long long su = u1 >= u0 ? 1 : -1, sv = v1 >= v0 ? 1 : -1;

  // The steps k whose u lies within 0 to u_limit.
  long long k_first = su > 0 ? -u0 : u0 - u_limit;
  long long k_last = su > 0 ? u_limit - u0 : u0;
  if (k_first < 0) k_first = 0;
  if (k_last > du) k_last = du;
  if (k_first > k_last) return;

  // v = v0 + sv * q with q = floor((2 k dv + du) / (2 du)); r is the remainder.
  const long long two_du = 2 * du, two_dv = 2 * dv;
  long long q = 0, r = 0;
  if (du > 0 && k_first == 0) {
    r = du;  // the usual case, a line that starts on the screen: no division
  } else if (du > 0) {
    const __int128 numerator = static_cast<__int128>(2) * k_first * dv + du;
    q = static_cast<long long>(numerator / two_du);
    r = static_cast<long long>(numerator % two_du);
  }
  for (long long k = k_first; k <= k_last; ++k) {
    const long long u = u0 + su * k, v = v0 + sv * q;
    if (v >= -margin && v <= v_limit + margin) {
      if (x_major) {
        plot(static_cast<int>(u), static_cast<int>(v), k);
      } else {
        plot(static_cast<int>(v), static_cast<int>(u), k);
      }
    }
    r += two_dv;
    if (r >= two_du) {
      r -= two_du;
      ++q;
    }
  }
}

// A line as the drawing context draws it: a style and a thickness.
struct LineTrace {
  int x0, y0, x1, y1;
  LineStyle style = LineStyle::solid;
  LineThickness thickness = LineThickness::normal;
};

// Calls pixel(x, y) for every pixel the line covers (some may lie just off
// the screen): the pixels of the thin line that the dash pattern leaves on,
// and for a thick line their neighbours across its main direction.  No pixel
// is given twice.
template <class Pixel>
void trace_line(const LineTrace& line, int width, int height, Pixel&& pixel) {
  const bool dashed = line.style == LineStyle::dashed;
  const bool thick = line.thickness == LineThickness::thick;
  const bool steep = std::llabs(static_cast<long long>(line.y1) - line.y0) >
                     std::llabs(static_cast<long long>(line.x1) - line.x0);
  walk_line(line.x0, line.y0, line.x1, line.y1, width, height, thick ? 1 : 0, [&](int x, int y, long long k) {
    if (dashed && ((DASHED_LINE_PATTERN >> (15 - k % 16)) & 1) == 0) return;
    pixel(x, y);
    if (!thick) return;
    if (steep) {
      pixel(x - 1, y);
      pixel(x + 1, y);
    } else {
      pixel(x, y - 1);
      pixel(x, y + 1);
    }
  });
}

}  // namespace tw::platform::raster
