// SPDX-License-Identifier: GPL-2.0-or-later
// Turning a `PlaceSelection` (region, area and place index) into the place
// it designates, and the place fields of `CurrentSettings` that follow it.
// The place menus, the name search, the special places editor and the
// profile reader all go through these functions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "places/gazetteer.h"
#include "places/special_places.h"
#include "settings/current_settings.h"

namespace tw {

PlaceSelection selection_of(const CurrentSettings& settings);
void set_selection(CurrentSettings& settings, PlaceSelection selection);

// How many gazetteer entries the area menu of region row `region_index`
// holds (the areas of a county group, or the coastal regions); the area
// index equal to this count is the " 'Special' Places" entry.  0 for a row
// beyond "Coastal Area".
std::size_t area_entry_count(std::uint16_t region_index, const Gazetteer& g = gazetteer);

// The number of rows of the place list that the selection's region and
// area lead to (stations, towns or special places in use); 0 when the two
// indexes lead nowhere.
std::size_t place_count(PlaceSelection selection, const SpecialPlaces& special_places, const Gazetteer& g = gazetteer);

// The stored name of the row the selection designates, headings included;
// nullptr when any index is out of range.
const char* place_name_at(PlaceSelection selection, const SpecialPlaces& special_places,
                          const Gazetteer& g = gazetteer);

// True when the selection designates a place: every index in range and
// the row not a heading (a special place never is one, whatever its name).
bool designates_place(PlaceSelection selection, const SpecialPlaces& special_places, const Gazetteer& g = gazetteer);

// Copies the place that the selection in `settings` designates into its
// place fields: `place_name`, `area_name`, `latitude`, `longitude`,
// `time_zone` and, for a tide station, `harmonic_station`,
// `tide_time_offset` and `tide_height_percent` (a town or a special place
// leaves those three as they were), and `noaa_station` (the row's NOAA
// station; nullptr for a town or a special place).  `place_name` points at the stored
// text, for a special place at its slot's buffer.  Gives false and changes
// nothing when the selection designates no place.
bool apply_place_selection(CurrentSettings& settings, const SpecialPlaces& special_places,
                           const Gazetteer& g = gazetteer);

// Selects the gazetteer place called `name` (find_place_by_name's rule) in
// `settings` and applies it as above, with no special places: the tools'
// and tests' way to a place by name.  False and nothing changed when no
// place has that name.
bool select_place_named(CurrentSettings& settings, std::string_view name, const Gazetteer& g = gazetteer);

// A selection as read from the profile, before any check: the indexes may
// be negative or far out of range.
struct StoredSelection {
  int region_index = 0;
  int area_index = 0;
  int place_index = 0;
};

// Makes a stored selection designate a place: out-of-range region and area
// indexes become 0, an out-of-range place index 0, and heading rows (names
// beginning with '#' or '-'; never special places) are stepped over to the
// next usable row of the list, wrapping at its end; a list without a usable row gives area 0,
// place 0.  Should even that designate nothing, the first place in menu
// order is taken.
PlaceSelection validate_stored_selection(StoredSelection stored, const SpecialPlaces& special_places,
                                         const Gazetteer& g = gazetteer);

}  // namespace tw
