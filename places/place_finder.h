// SPDX-License-Identifier: GPL-2.0-or-later
// Finding a place from the command line: the gazetteer's places ranked for
// a typed name, and the tide stations nearest to a point.
#pragma once

#include <string_view>
#include <vector>

#include "places/gazetteer.h"

namespace tw {

// How a name matched.
enum class NameMatch { exact, prefix, sound_alike };

struct FoundPlace {
  PlaceSelection selection;
  const char* name = nullptr;  // as stored
  const char* area = nullptr;  // the coastal region or county area
  bool tide_station = false;
  std::int16_t latitude = 0, longitude = 0;  // degrees x 100 + minutes, north and west
  NameMatch match = NameMatch::exact;
  bool special_place = false;  // one of the user's own places (area: SPECIAL_PLACES_AREA_NAME)
};

// For `text` without its blanks at either end: every town and tide station
// whose displayed name is `text` (ignoring the case of ASCII letters, or
// by name_key: "Mt Holly" is Mount Holly), then those whose displayed name
// or key begins with it, each group in menu order (towns, then stations);
// then those whose name sounds like it (sounds_like, the sound-alike rule
// of the name search) or is spelt nearly like it (spelt_nearly), the
// closest first (name_closeness; equally close ones in menu order, towns
// and stations together).  Each place once; heading rows are never places.
std::vector<FoundPlace> rank_places_by_name(std::string_view text, const Gazetteer& g = gazetteer);

struct NearStation {
  FoundPlace station;
  double miles = 0.0;       // along the great circle
  double bearing_degrees = 0.0;  // from the point to the station, clockwise from north
};

// How far --near looks for tide stations: the gazetteer's lie in and
// around one state, and one farther off tells nothing of the tide there.
inline constexpr double NEAR_STATION_MILES = 100.0;

// The `count` tide stations nearest to a point (degrees x 100 + minutes,
// north and west) among those at most `within_miles` from it, nearest
// first (equal distances in menu order).
std::vector<NearStation> nearest_tide_stations(std::int16_t latitude, std::int16_t longitude, std::size_t count,
                                               double within_miles = NEAR_STATION_MILES,
                                               const Gazetteer& g = gazetteer);

// A bearing as one of the 16 points of the compass: "N", "NNE", ... "NNW".
std::string_view compass_point(double bearing_degrees);

}  // namespace tw
