// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/chart_place.h"

#include "chart/chart_layout.h"

namespace tw::chart_tool {

namespace {

int view_of(ViewOption view, bool tide_station) {
  switch (view) {
    case ViewOption::tide: return TIDE_VIEW;
    case ViewOption::species: return tide_station ? 2 : 0;
    case ViewOption::plain: return 1;
    case ViewOption::start: break;
  }
  return tide_station ? TIDE_VIEW : 0;
}

}  // namespace

std::string resolve_chart_place(const ChartToolOptions& options, ChartPlace& place) {
  if (std::string refused = front_end::resolve_place(options.where, place); !refused.empty()) return refused;
  if (options.view == ViewOption::tide && !place.tide_station) {
    return "--view tide: the place is not a tide station";
  }
  place.chart_view = view_of(options.view, place.tide_station);
  return {};
}

}  // namespace tw::chart_tool
