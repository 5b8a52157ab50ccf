// SPDX-License-Identifier: GPL-2.0-or-later
// The chart drawn as a vector picture (vector_picture.h): the same drawing
// as the screen's (chart_painter.h), recorded by a VectorContext.
#pragma once

#include "chart/chart_painter.h"
#include "chart/vector_context.h"

namespace tw {

using VectorCanvas = ChartPainter<VectorContext>;
extern template class ChartPainter<VectorContext>;

}  // namespace tw
