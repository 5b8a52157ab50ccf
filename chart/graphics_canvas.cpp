// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/graphics_canvas.h"

#include "chart/chart_painter_impl.h"

namespace tw {

template class ChartPainter<platform::GraphicsContext>;

}  // namespace tw
