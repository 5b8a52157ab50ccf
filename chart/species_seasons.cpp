// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/species_seasons.h"

#include <algorithm>

#include "chart/chart_layout.h"

namespace tw {

const std::array<SpeciesSeason, SPECIES_COUNT> species_table = {{
#include "data/species_seasons.inc"
}};

std::span<const SpeciesSeason> species_of_view(int chart_view) {
  const std::span<const SpeciesSeason> all(species_table);
  if (chart_view == 0) return all.first(FRESHWATER_SPECIES);
  if (chart_view == 2) return all.subspan(FRESHWATER_SPECIES);
  return {};
}

std::int16_t seasonal_level(const SpeciesSeason& species, int d) {
  const auto& points = species.breakpoints;
  std::size_t next = 0;
  while (next < points.size() && points[next].day < d) ++next;
  const SeasonBreakpoint& from = points[next == 0 ? 0 : next - 1];
  // The product fits 16 bits for every day of the year and slope of the table.
  const auto change = static_cast<std::int16_t>((d - from.day) * from.slope);
  const int level = from.level + change / 4;
  return static_cast<std::int16_t>(level < 0 ? 0 : level);
}

std::vector<LegendEntry> species_legend(int chart_view, int d) {
  std::vector<LegendEntry> legend;
  for (const SpeciesSeason& species : species_of_view(chart_view)) legend.push_back({&species, seasonal_level(species, d)});
  std::stable_sort(legend.begin(), legend.end(),
                   [](const LegendEntry& a, const LegendEntry& b) { return a.level > b.level; });
  return legend;
}

}  // namespace tw
