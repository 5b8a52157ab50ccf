// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/phase_table.h"

#include <algorithm>

namespace tw {

namespace {

#include "astro/phase_table.inc"  // PHASE_TABLE_FROM, PHASE_TABLE_TO, PHASE_TABLE[]

}  // namespace

// Serves the built-in table of principal phases, whole or cut to a span by binary search on the
// rough instants, and picks the first phase of a span by its precise instant.
std::span<const FoundPhase> phase_table() { return PHASE_TABLE; }
double phase_table_from() { return PHASE_TABLE_FROM; }
double phase_table_to() { return PHASE_TABLE_TO; }

std::optional<std::vector<FoundPhase>> tabled_phases(double from, double to) {
  // Written as a negation so that a NaN bound also counts as not covered.
  if (!(from >= PHASE_TABLE_FROM && to <= PHASE_TABLE_TO)) return std::nullopt;
  const std::span<const FoundPhase> table = PHASE_TABLE;
  const auto first = std::lower_bound(table.begin(), table.end(), from,
                                      [](const FoundPhase& p, double d) { return p.rough < d; });
  // Starting at first keeps the range valid: with to before from, it is merely empty.
  const auto last = std::lower_bound(first, table.end(), to, [](const FoundPhase& p, double d) { return p.rough < d; });
  return std::vector<FoundPhase>(first, last);
}

std::optional<PhaseInstant> principal_phase_in(std::span<const FoundPhase> phases, double from, double to) {
  for (const FoundPhase& p : phases) {
    // The rough instant only preselects, with a margin on both sides; the precise one decides.
    if (p.rough < from - PHASE_BRACKET_DAYS || p.rough >= to + PHASE_BRACKET_DAYS) continue;
    if (p.day_number >= from && p.day_number < to) return PhaseInstant{p.phase, p.day_number};
  }
  return std::nullopt;
}

}  // namespace tw
