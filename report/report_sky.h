// SPDX-License-Identifier: GPL-2.0-or-later
// The sun and the moon of a run of day reports: each local day's rises and
// sets (the upper limb), the moon's transits, its principal phase and the
// name of its phase, and the lit share of its disc at noon.
#pragma once

#include <vector>

#include "chart/chart_time.h"
#include "report/day_report.h"
#include "settings/current_settings.h"

namespace tw {

// How the events are searched for: over the whole run at once (sky_run,
// and the phases from the table of phase_table.h: the program's way), or
// day by day with the plain scalar searches (horizon_events,
// moon_transit_events, principal_phase_between), the yardstick the run is
// held to.
enum class SkySearch { whole_run, day_by_day };

// Fills the sky fields of `days` (consecutive local days whose midnight and
// next_midnight are set) for the place of `settings`.  Every search covers
// each day and a minute more either side on fixed grids of samples, and an
// event belongs to the day its rounded minute falls in, so each is on
// exactly one day.
void fill_report_sky(const CurrentSettings& settings, const ClockReader& clock, std::vector<DayReport>& days,
                     SkySearch search = SkySearch::whole_run);

}  // namespace tw
