// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/vector_canvas.h"

namespace tw {

// The curve's joints get their colour back on the context's own screen only:
// the picture holds the curve as one polyline.
inline void restore_joint(VectorContext& g, int x, int y, int colour) { g.put_screen_pixel(x, y, colour); }

}  // namespace tw

#include "chart/chart_painter_impl.h"

namespace tw {

template class ChartPainter<VectorContext>;

}  // namespace tw
