// SPDX-License-Identifier: GPL-2.0-or-later
// The chart's views.  The value keeps its bits: bit 1 is set for a tide
// station, bit 0 is the user's toggle ('T').  Only the tide view draws the
// tide; the species views draw the seasonal species lines.
#pragma once

#include <cstdint>

namespace tw {

enum class ChartView : std::uint8_t {
  freshwater = 0,  // a town's first view: the freshwater species
  plain = 1,       // a town toggled: neither tide nor species
  saltwater = 2,   // a tide station toggled: the saltwater species
  tide = 3,        // a tide station's first view
};

// The other view of the same place, as 'T' switches to it.
constexpr ChartView toggled(ChartView view) { return static_cast<ChartView>(static_cast<int>(view) ^ 1); }

constexpr bool is_tide_view(ChartView view) { return view == ChartView::tide; }
constexpr bool is_species_view(ChartView view) { return view == ChartView::freshwater || view == ChartView::saltwater; }

}  // namespace tw
