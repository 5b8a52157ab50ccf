// SPDX-License-Identifier: GPL-2.0-or-later
// The place and view of a tidewicker-chart run, as the program's current
// settings would hold them: the place of the shared front end (--at with
// --tide, --place, --station or --select) and the view of --view.
#pragma once

#include <string>

#include "tools/chart_tool/options.h"
#include "tools/front_end/front_end.h"

namespace tw::chart_tool {

// The place (with its warning for --at outside the state) and the view.
struct ChartPlace : front_end::ResolvedPlace {
  int chart_view = 0;  // the view to draw
};

// The place of the options, or a one-line message naming the option that
// cannot be satisfied (an unknown name lists up to five similar ones; the
// tide view of a place that is not a tide station is refused).
// Gives "" when `place` is set.
std::string resolve_chart_place(const ChartToolOptions& options, ChartPlace& place);

}  // namespace tw::chart_tool
