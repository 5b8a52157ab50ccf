// The place and view of a tidewicker-chart run, as the program's current
// settings would hold them: from coordinates (--at, --tide), a gazetteer
// name (--place) or menu indexes (--select).
#pragma once

#include <string>

#include "settings/current_settings.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

struct ChartPlace {
  ChartPlace() = default;
  ChartPlace(const ChartPlace&) = delete;  // settings.place_name may point into place_name
  ChartPlace& operator=(const ChartPlace&) = delete;

  CurrentSettings settings;  // place fields and date set
  std::string place_name;    // what settings.place_name points to for --at
  bool tide_station = false;
  int harmonic_record = 0;   // 1 to 6 for a tide station
  int chart_view = 0;        // the view to draw
  // For --at outside the state's box: one line saying what the chart
  // assumes there (time zone, daylight-saving rules); "" inside it.
  std::string warning;
};

// The place of the options, or a one-line message naming the option that
// cannot be satisfied (an unknown name lists up to five similar ones; the
// tide view of a place that is not a tide station is refused).
// Gives "" when `place` is set.
std::string resolve_chart_place(const ChartToolOptions& options, ChartPlace& place);

}  // namespace tw::chart_tool
