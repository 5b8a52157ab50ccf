// SPDX-License-Identifier: GPL-2.0-or-later
// The astronomy of a chart, as it is kept between drawings.
#pragma once

#include "astro/day_events.h"

namespace tw {

// The astronomy a drawing computes (unless its state's skip_astronomy is
// set) and a redraw reuses: the four days' events and the search record
// they were computed in.
struct ChartAstronomy {
  ChartDayEvents days{};
  EventSearch search;
};

}  // namespace tw
