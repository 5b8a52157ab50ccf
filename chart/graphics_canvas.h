// SPDX-License-Identifier: GPL-2.0-or-later
// The chart drawn with the graphics layer, on the screen or on an
// off-screen surface (chart_painter.h holds the drawing itself).
#pragma once

#include "chart/chart_painter.h"
#include "platform/graphics/graphics.h"

namespace tw {

using GraphicsCanvas = ChartPainter<platform::GraphicsContext>;
extern template class ChartPainter<platform::GraphicsContext>;

}  // namespace tw
