// SPDX-License-Identifier: GPL-2.0-or-later
// The principal phases of the Moon from 1899 to 2102, as the report's
// scalar search places them (principal_phase_between), in a table the
// build makes by running that search itself (tools/phase_table_gen): the
// same instants to the last bit, without the ephemeris calls (five of
// ERFA's Earth for each phase) a run of days would otherwise make.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "astro/lunar_events.h"

namespace tw {

// A principal phase with the instant the series' own Sun gives it (the
// "rough" instant), from which the precise one is found.
struct FoundPhase {
  double rough = 0.0;
  double day_number = 0.0;  // the precise instant
  PrincipalPhase phase = PrincipalPhase::new_moon;
};

// The tabled phases of a span.
//   Given: from (included) and to (excluded), day numbers (UT).
//   Returned: the phases whose rough instants lie in the span, in time order.
//   Edges: nothing where the table does not cover the span.
//   Method: halving the table.
std::optional<std::vector<FoundPhase>> tabled_phases(double from, double to);

// The first principal phase in a span, as principal_phase_between finds it.
//   Given: phases, those of a span that holds [from - PHASE_BRACKET_DAYS,
//   to + PHASE_BRACKET_DAYS); from (included) and to (excluded), day numbers.
//   Returned: the first whose rough instant lies in that widened span and
//   whose precise one in [from, to), as principal_phase_between(from, to).
//   Edges: none when there is none.
//   Method: principal_phase_between's own choice among its search's zeros.
std::optional<PhaseInstant> principal_phase_in(std::span<const FoundPhase> phases, double from, double to);

// The whole table and the span whose rough instants it holds (day
// numbers), for the tests.
std::span<const FoundPhase> phase_table();
double phase_table_from();
double phase_table_to();

}  // namespace tw
