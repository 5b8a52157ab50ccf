// The built-in gazetteer of the state: tide stations in coastal regions,
// towns in county areas, the state's name and its bounding box.  Constant
// tables, generated at build time from the data files in data/.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tide/harmonic_station.h"

namespace tw {

struct TideStationRecord {
  const char* name;                  // at most 25 characters; "#..." heading rows, ".   ..." sub-entries
  std::int16_t latitude;             // degrees x 100 + minutes, north
  std::int16_t longitude;            // degrees x 100 + minutes, west
  std::int16_t tide_time_offset;     // hours x 100 + minutes after the reference station, signed as a whole
  std::int16_t tide_height_percent;  // range in percent of the reference station's
};

struct CoastalRegion {
  const char* name;  // at most 21 characters
  const HarmonicStation* harmonic_station;
  const TideStationRecord* stations;
  std::int16_t time_zone;
  std::uint16_t station_count;
};

struct PlaceRecord {  // a town
  const char* name;   // at most 19 characters
  std::int16_t latitude;
  std::int16_t longitude;
};

struct CountyArea {
  const char* name;  // at most 14 characters: county, blank, first letter, '-', last letter
  const PlaceRecord* towns;
  std::uint16_t town_count;
  std::int16_t time_zone;
};

struct CountyGroup {
  const char* name;  // at most 21 characters
  const CountyArea* areas;
  std::uint16_t area_count;
};

struct Gazetteer {
  const char* state_name;
  std::uint16_t coastal_region_count;
  std::uint16_t county_group_count;
  std::int16_t lat_min;
  std::int16_t lat_max;
  std::int16_t lon_min;
  std::int16_t lon_max;
  const HarmonicStation* harmonic_stations;  // the six reference records
  const CoastalRegion* coastal_regions;
  const CountyGroup* county_groups;

  std::span<const CoastalRegion> regions() const { return {coastal_regions, coastal_region_count}; }
  std::span<const CountyGroup> groups() const { return {county_groups, county_group_count}; }
};

// The one gazetteer of the program.
extern const Gazetteer gazetteer;

// A place as the three menu indexes that lead to it.
struct PlaceSelection {
  std::uint16_t region_index = 0;  // a county group, or county_group_count for the coastal regions
  std::uint16_t area_index = 0;    // a county area or coastal region; the list's count = special places
  std::uint16_t place_index = 0;
  friend constexpr bool operator==(PlaceSelection, PlaceSelection) = default;
};

enum class PlaceKind { tide_station, town, special_place };

PlaceKind classify_selection(PlaceSelection selection, const Gazetteer& g = gazetteer);

// A place name as shown outside the menus: without a leading '.', the
// blanks after it and trailing blanks.
std::string display_place_name(const char* name);

// True when a place lies in the state's box (bounds inclusive).
bool inside_state_bounds(std::int16_t latitude, std::int16_t longitude, const Gazetteer& g = gazetteer);

}  // namespace tw
