// SPDX-License-Identifier: GPL-2.0-or-later
// The user's own places ("special places"): up to 21 named positions kept
// apart from the gazetteer, and the arithmetic that places a new one by
// miles from another.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "places/gazetteer.h"

namespace tw {

inline constexpr std::size_t SPECIAL_PLACE_SLOTS = 21;
inline constexpr std::size_t SPECIAL_PLACE_NAME_CHARS = 20;
inline constexpr std::int16_t SPECIAL_TIME_ZONE_MIN = 5;
inline constexpr std::int16_t SPECIAL_TIME_ZONE_MAX = 10;

// The area name every special place is shown under.
inline constexpr const char* SPECIAL_PLACES_AREA_NAME = "'Special' Places";

struct SpecialPlace {
  std::array<char, SPECIAL_PLACE_NAME_CHARS + 1> name{};  // NUL-terminated
  std::int16_t latitude = 0;                              // degrees x 100 + minutes, north
  std::int16_t longitude = 0;                             // degrees x 100 + minutes, west
  std::int16_t time_zone = 0;                             // whole hours west of Greenwich, 5 to 10

  std::string_view name_text() const { return {name.data()}; }
};

// Copies at most 20 characters of `text` into the place's name buffer.
void set_special_place_name(SpecialPlace& place, std::string_view text);

// The 21 slots and how many are in use.  Slots 0 to special_place_count - 1
// hold the places in the order they were added; later slots keep stale
// contents nothing reads.  The name buffers stay where they are for the
// record's whole life, so a `place_name` pointing into a slot stays valid
// (after a deletion it shows whatever that slot now holds).
struct SpecialPlaces {
  std::array<SpecialPlace, SPECIAL_PLACE_SLOTS> slots{};
  std::uint16_t special_place_count = 0;

  std::span<const SpecialPlace> in_use() const { return {slots.data(), special_place_count}; }
  bool full() const { return special_place_count >= SPECIAL_PLACE_SLOTS; }
};

// The place's name as a menu item.  The user may begin a name with
// anything, but a menu takes a leading '-' for a separator line and a
// leading '#' for an item that cannot be chosen: such a name gets a leading
// blank, which the menu does not show.
std::string special_place_menu_item(const SpecialPlace& place);

// Stores `place` in the next free slot; false (and nothing changed) when all 21 are in use.
bool add_special_place(SpecialPlaces& places, const SpecialPlace& place);

// Removes the place at `index` by copying every later place one slot down;
// an index not in use changes nothing.
void delete_special_place(SpecialPlaces& places, std::size_t index);

// Adds (sign +1) or subtracts (sign -1) `minutes` of arc, rounded to the
// nearest whole minute, to a coordinate in degrees x 100 + minutes, carrying
// and borrowing whole degrees.  4050 + 75 gives 4205, 4005 - 75 gives 3850.
// Minutes beyond half a circle are taken as half a circle.
void add_minutes_to_angle(std::int16_t& coordinate, int sign, double minutes);

// Statute miles to minutes of arc of latitude.
inline constexpr double MINUTES_PER_MILE = 0.86887;

// The latitude `miles` north (sign +1) or south (sign -1) of `latitude`.
std::int16_t latitude_after_miles(std::int16_t latitude, int sign, double miles);

// The longitude `miles` west (sign +1) or east (sign -1) of `longitude`,
// measured along the parallel of `at_latitude`.
std::int16_t longitude_after_miles(std::int16_t longitude, std::int16_t at_latitude, int sign, double miles);

// A place given by distances from another: first north or south, then east
// or west along the new parallel.  Signs: +1 for north and west, -1 for
// south and east.
struct MilesFromPlace {
  std::int16_t from_latitude = 0;
  std::int16_t from_longitude = 0;
  double north_south_miles = 0;
  int north_south_sign = 1;
  double east_west_miles = 0;
  int east_west_sign = 1;
};

struct PlacedByMiles {
  std::int16_t latitude = 0;
  std::int16_t longitude = 0;
  bool inside_state = false;  // false: "too far out of state", the place is refused
};

PlacedByMiles place_by_miles(const MilesFromPlace& request, const Gazetteer& g = gazetteer);

}  // namespace tw
