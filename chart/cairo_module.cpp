// SPDX-License-Identifier: GPL-2.0-or-later
// The entry of tidewicker-cairo.so (cairo_module.h).
#include "chart/cairo_module.h"

extern "C" __attribute__((visibility("default"))) const tw::CairoRendering* tidewicker_cairo_module() {
  static constexpr tw::CairoRendering rendering{tw::chart_png};
  return &rendering;
}
