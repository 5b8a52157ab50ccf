// SPDX-License-Identifier: GPL-2.0-or-later
// The seasonal activity of fish species: a built-in table of breakpoints
// (data/species_seasons.inc), the level of a species on a day of the year,
// and the order of the chart's legend.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

struct SeasonBreakpoint {
  std::int16_t day;    // day of the year, 0 to 365
  std::uint8_t level;  // 0 to 100 at `day`
  std::int8_t slope;   // levels per 4 days from `day` on
};

inline constexpr std::size_t SPECIES_NAME_CHARS = 16;
inline constexpr std::size_t SEASON_BREAKPOINTS = 8;

struct SpeciesSeason {
  const char* name;  // at most 16 characters
  std::array<SeasonBreakpoint, SEASON_BREAKPOINTS> breakpoints;
};

inline constexpr std::size_t SPECIES_COUNT = 18;
inline constexpr std::size_t FRESHWATER_SPECIES = 8;  // the first rows; the rest are saltwater species

extern const std::array<SpeciesSeason, SPECIES_COUNT> species_table;

// The longest name, whose width places the legend.
inline constexpr std::string_view LONGEST_SPECIES_NAME = "Spanish Mackerel";

// The species of a view: freshwater in view 0 (towns and special places),
// saltwater in view 2 (tide stations); none in the other views.
std::span<const SpeciesSeason> species_of_view(int chart_view);

// The level of a species on day d: from the last breakpoint whose day is
// less than d (the first one when none is), base + (d - day) x slope / 4
// truncated toward zero, and never below 0.  Beyond the last breakpoint its
// level holds.
std::int16_t seasonal_level(const SpeciesSeason& species, int d);

// The day the chart's species levels are read for: the day of the year
// (0 for 1 January) of the chart's last column, plus 2.
constexpr int species_day(int day_of_year_of_last_column) { return day_of_year_of_last_column + 2; }

// One entry of the legend.
struct LegendEntry {
  const SpeciesSeason* species;
  std::int16_t level;
};

// The view's species with their levels on day d, highest level first; equal
// levels keep the table's order.  Empty for the views without species.
std::vector<LegendEntry> species_legend(int chart_view, int d);

}  // namespace tw
