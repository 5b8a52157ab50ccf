// SPDX-License-Identifier: GPL-2.0-or-later
// The report's sky over a run of days at once: every rise and set of the
// Sun and the Moon and every transit of the Moon, the same events that
// horizon_events and moon_transit_events find day by day, found in one
// pass over the run.  (The principal phases come from a table made at
// build time by the scalar search itself: phase_table.h.)
//
// The searches sample on fixed grids of day numbers, so the days of a run
// share their samples: each is worked out once, and the refinements of all
// the run's events go side by side through the lanes of the lockstep steps
// (LaneSteps::sky, eight lanes wide with AVX-512), each taking the passes
// the day's own search takes.
//
// The lanes' elementary functions are not the C library's, so the values
// differ from the scalar functions' in their last bits, and a refinement,
// which stops within about a second of its zero at an iterate that depends
// on those bits, may end up to some tenths of a second from the scalar
// search's.  So that every minute shown is the scalar search's: a sample
// nearer zero than its sign is certain is the scalar one, and an instant
// within a second of the rounding of its minute (hh:mm:30) is refined again
// by the scalar search from its bracket (some 3 % of them; the edges of the
// days' spans lie at such instants too, so every event lands on the day
// the scalar search gives it).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "astro/horizon_events.h"
#include "astro/lunar_events.h"

namespace tw {

struct SkyRun {
  std::vector<HorizonEvent> sun, moon;  // time order
  std::vector<TransitEvent> transits;   // time order
};

// Every rise, set and transit at a place in a span of time.
//   Given: from (included) and to (excluded), day numbers (UT); latitude
//   and east_longitude of the site, radians, north and east positive.
//   Returned: the Sun's and the Moon's rises and sets and the Moon's
//   transits, each list in time order, as horizon_events and
//   moon_transit_events of the span give them, each instant rounding to the
//   same minute.
//   Edges: as horizon_events (a body that rises and sets again within an
//   hour is passed over).
//   Method: above.
SkyRun sky_run(double from, double to, double latitude, double east_longitude);

// moon_phase_angle and moon_illuminated_fraction at many instants.
//   Given: instants, day numbers (UT); out, as many slots.
//   Returned: out, radians in [0, 2 pi) or fractions 0 to 1.
//   Edges: within a few units in the last place of the scalar functions',
//   and theirs exactly within 1e-9 of a quarter turn of the angle (where a
//   day's phase name changes) or of the rounding of a tenth of a percent of
//   the fraction.
//   Method: the lanes' places of both bodies (LaneSteps::sky).
void moon_phase_angles(std::span<const double> instants, std::span<double> out);
void moon_illuminated_fractions(std::span<const double> instants, std::span<double> out);

}  // namespace tw
