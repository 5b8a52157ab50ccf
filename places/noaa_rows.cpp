// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/noaa_rows.h"

#include <algorithm>

namespace tw {

// Finds the row by binary search, which needs the table sorted by region and then by row, and
// turns its station id into the station.
const NoaaStation* noaa_station_of_row(std::uint16_t region_index, std::uint16_t place_index) {
  const std::span<const NoaaRow> rows = noaa_rows();
  const auto before = [](const NoaaRow& r, std::pair<std::uint16_t, std::uint16_t> key) {
    return std::pair(r.region_index, r.place_index) < key;
  };
  const auto at = std::lower_bound(rows.begin(), rows.end(), std::pair(region_index, place_index), before);
  // lower_bound may stop at a later row when the key is absent, so both indexes are compared
  // again.
  if (at == rows.end() || at->region_index != region_index || at->place_index != place_index) return nullptr;
  return find_noaa_station(at->station_id);
}

}  // namespace tw
