// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/gazetteer.h"

#include <cstring>

namespace tw {

PlaceKind classify_selection(PlaceSelection s, const Gazetteer& g) {
  if (s.region_index == g.county_group_count) {
    return s.area_index == g.coastal_region_count ? PlaceKind::special_place : PlaceKind::tide_station;
  }
  if (s.region_index < g.county_group_count && s.area_index == g.county_groups[s.region_index].area_count) {
    return PlaceKind::special_place;
  }
  return PlaceKind::town;
}

std::string display_place_name(const char* name) {
  if (name == nullptr) return {};
  if (name[0] != '.') return name;
  const char* start = name + 1;
  while (*start == ' ') ++start;
  std::size_t length = std::strlen(start);
  while (length > 0 && start[length - 1] == ' ') --length;
  return std::string(start, length);
}

bool inside_state_bounds(std::int16_t latitude, std::int16_t longitude, const Gazetteer& g) {
  return latitude >= g.lat_min && latitude <= g.lat_max && longitude >= g.lon_min && longitude <= g.lon_max;
}

}  // namespace tw
