// SPDX-License-Identifier: GPL-2.0-or-later
// Which NOAA tide station each tide-station row of the gazetteer is (a
// constant table generated with the NOAA station table from
// data/noaa_stations.tsv).  Rows that NOAA no longer lists have none and
// keep the 1994 tide model.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tide/noaa_stations.h"

namespace tw {

struct NoaaRow {
  std::uint16_t region_index;  // the coastal region, from 0
  std::uint16_t place_index;   // the row within it, from 0
  std::string_view station_id;
};

// The rows that have a NOAA station, by region and row.
std::span<const NoaaRow> noaa_rows();

// The NOAA station of a coastal region's row; nullptr for a row NOAA no
// longer lists (and for indexes outside the gazetteer).
const NoaaStation* noaa_station_of_row(std::uint16_t region_index, std::uint16_t place_index);

}  // namespace tw
