// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/place_selection.h"

#include "places/name_search.h"
#include "places/noaa_rows.h"

namespace tw {
namespace {

// Rows whose name begins with '#' (headings) or '-' (separators) are not
// places a stored selection may land on.
bool usable_stored_row(const char* name) { return name != nullptr && name[0] != '#' && name[0] != '-'; }

PlaceSelection first_place_in_menu_order(const SpecialPlaces& special_places, const Gazetteer& g) {
  for (std::uint16_t r = 0; r <= g.county_group_count; ++r) {
    for (std::uint16_t a = 0; a < area_entry_count(r, g); ++a) {
      PlaceSelection s{r, a, 0};
      for (; s.place_index < place_count(s, special_places, g); ++s.place_index) {
        if (designates_place(s, special_places, g)) return s;
      }
    }
  }
  return {};
}

}  // namespace

PlaceSelection selection_of(const CurrentSettings& settings) {
  return {settings.region_index, settings.area_index, settings.place_index};
}

void set_selection(CurrentSettings& settings, PlaceSelection selection) {
  settings.region_index = selection.region_index;
  settings.area_index = selection.area_index;
  settings.place_index = selection.place_index;
}

std::size_t area_entry_count(std::uint16_t region_index, const Gazetteer& g) {
  if (region_index < g.county_group_count) return g.county_groups[region_index].area_count;
  if (region_index == g.county_group_count) return g.coastal_region_count;
  return 0;
}

std::size_t place_count(PlaceSelection s, const SpecialPlaces& special_places, const Gazetteer& g) {
  if (s.region_index > g.county_group_count) return 0;
  std::size_t areas = area_entry_count(s.region_index, g);
  if (s.area_index > areas) return 0;
  if (s.area_index == areas) return special_places.special_place_count;
  if (s.region_index == g.county_group_count) return g.coastal_regions[s.area_index].station_count;
  return g.county_groups[s.region_index].areas[s.area_index].town_count;
}

const char* place_name_at(PlaceSelection s, const SpecialPlaces& special_places, const Gazetteer& g) {
  if (s.place_index >= place_count(s, special_places, g)) return nullptr;
  switch (classify_selection(s, g)) {
    case PlaceKind::special_place:
      return special_places.slots[s.place_index].name.data();
    case PlaceKind::tide_station:
      return g.coastal_regions[s.area_index].stations[s.place_index].name;
    case PlaceKind::town:
      return g.county_groups[s.region_index].areas[s.area_index].towns[s.place_index].name;
  }
  return nullptr;
}

bool designates_place(PlaceSelection s, const SpecialPlaces& special_places, const Gazetteer& g) {
  const char* name = place_name_at(s, special_places, g);
  if (name == nullptr) return false;
  // The user names his own places as he likes: none of them is a heading.
  return classify_selection(s, g) == PlaceKind::special_place || !is_heading_row(name);
}

bool apply_place_selection(CurrentSettings& settings, const SpecialPlaces& special_places, const Gazetteer& g) {
  PlaceSelection s = selection_of(settings);
  if (!designates_place(s, special_places, g)) return false;
  switch (classify_selection(s, g)) {
    case PlaceKind::tide_station: {
      const CoastalRegion& region = g.coastal_regions[s.area_index];
      const TideStationRecord& station = region.stations[s.place_index];
      settings.area_name = region.name;
      settings.time_zone = region.time_zone;
      settings.place_name = station.name;
      settings.tide_time_offset = station.tide_time_offset;
      settings.tide_height_percent = station.tide_height_percent;
      settings.latitude = station.latitude;
      settings.longitude = station.longitude;
      settings.harmonic_station = region.harmonic_station;
      settings.noaa_station = noaa_station_of_row(s.area_index, s.place_index);
      break;
    }
    case PlaceKind::special_place: {
      const SpecialPlace& place = special_places.slots[s.place_index];
      settings.area_name = SPECIAL_PLACES_AREA_NAME;
      settings.time_zone = place.time_zone;
      settings.place_name = place.name.data();
      settings.latitude = place.latitude;
      settings.longitude = place.longitude;
      settings.noaa_station = nullptr;
      break;
    }
    case PlaceKind::town: {
      const CountyArea& area = g.county_groups[s.region_index].areas[s.area_index];
      const PlaceRecord& town = area.towns[s.place_index];
      settings.area_name = area.name;
      settings.time_zone = area.time_zone;
      settings.place_name = town.name;
      settings.latitude = town.latitude;
      settings.longitude = town.longitude;
      settings.noaa_station = nullptr;
      break;
    }
  }
  return true;
}

bool select_place_named(CurrentSettings& settings, std::string_view name, const Gazetteer& g) {
  PlaceSelection found;
  if (!find_place_by_name(name, found, PlaceKinds::all, g)) return false;
  CurrentSettings selected = settings;
  set_selection(selected, found);
  if (!apply_place_selection(selected, SpecialPlaces{}, g)) return false;
  settings = selected;
  return true;
}

PlaceSelection validate_stored_selection(StoredSelection stored, const SpecialPlaces& special_places,
                                         const Gazetteer& g) {
  const int groups = g.county_group_count;
  int region = stored.region_index;
  int area = stored.area_index < 0 ? 0 : stored.area_index;
  int place = stored.place_index;
  if (region < 0 || region > groups) region = 0;
  if (region == groups && g.coastal_region_count == 0) region = 0;
  // An area index equal to the count is legal: it names " 'Special' Places".
  if (area > static_cast<int>(area_entry_count(static_cast<std::uint16_t>(region), g))) area = 0;

  PlaceSelection s{static_cast<std::uint16_t>(region), static_cast<std::uint16_t>(area), 0};
  const int rows = static_cast<int>(place_count(s, special_places, g));
  if (place < 0 || place >= rows) place = 0;
  // One pass over the list from `place`, wrapping at its end, finds a usable
  // row if there is one.  Every special place is usable, whatever its name.
  const bool special_list = classify_selection(s, g) == PlaceKind::special_place;
  for (int step = 0; step < rows; ++step) {
    s.place_index = static_cast<std::uint16_t>((place + step) % rows);
    if (special_list || usable_stored_row(place_name_at(s, special_places, g))) return s;
  }
  s = {s.region_index, 0, 0};
  if (designates_place(s, special_places, g)) return s;
  return first_place_in_menu_order(special_places, g);
}

}  // namespace tw
