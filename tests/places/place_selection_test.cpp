// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/place_selection.h"

#include <gtest/gtest.h>

#include "tests/places/special_place_fixture.h"
#include "places/noaa_rows.h"
#include "tide/harmonic_stations.h"

namespace tw {
namespace {

const std::uint16_t COASTAL = gazetteer.county_group_count;  // the "Coastal Area" row
const std::uint16_t REGIONS = gazetteer.coastal_region_count;

SpecialPlaces one_special_place(std::string_view name = "Fishing Hole") {
  SpecialPlaces places;
  add_special_place(places, testing::special_place(name, 4010, 7420, 6));
  return places;
}

CurrentSettings selecting(PlaceSelection s) {
  CurrentSettings settings;
  set_selection(settings, s);
  return settings;
}

TEST(ApplyPlaceSelection, TideStationCopiesTheStationAndItsRegion) {
  CurrentSettings settings = selecting({COASTAL, 0, 0});
  ASSERT_TRUE(apply_place_selection(settings, SpecialPlaces{}));
  EXPECT_STREQ(settings.place_name, "Coney Island");
  EXPECT_STREQ(settings.area_name, "New York & New Jersey");
  EXPECT_EQ(settings.latitude, 4034);
  EXPECT_EQ(settings.longitude, 7359);
  EXPECT_EQ(settings.time_zone, 5);
  EXPECT_EQ(settings.tide_time_offset, -6);
  EXPECT_EQ(settings.tide_height_percent, 100);
  EXPECT_EQ(settings.harmonic_station, &harmonic_stations[2]);
}

// A tide station row brings its NOAA station, none where NOAA no longer
// lists the row; a town or a special place has none.
TEST(ApplyPlaceSelection, TideStationRowsBringTheirNoaaStation) {
  CurrentSettings settings;
  ASSERT_TRUE(select_place_named(settings, "Sandy Hook"));
  ASSERT_NE(settings.noaa_station, nullptr);
  EXPECT_EQ(settings.noaa_station->id, "8531680");
  ASSERT_TRUE(select_place_named(settings, "Dias Creek"));
  EXPECT_EQ(settings.noaa_station->id, "8536449");
  EXPECT_EQ(reference_station(*settings.noaa_station).id, "8557380");
  CurrentSettings hudson = selecting({COASTAL, 2, 15});  // "Hudson" of the South Hudson River, 41 15' N
  ASSERT_TRUE(apply_place_selection(hudson, SpecialPlaces{}));
  EXPECT_STREQ(hudson.place_name, "Hudson");
  EXPECT_EQ(hudson.noaa_station, nullptr);
  ASSERT_TRUE(select_place_named(settings, "Trenton"));  // the town, after Dias Creek
  EXPECT_EQ(settings.noaa_station, nullptr);
  // Every row that has a NOAA station is a place of the gazetteer, and 199 of the 207 have one.
  int listed = 0;
  for (const NoaaRow& row : noaa_rows()) {
    CurrentSettings s = selecting({COASTAL, row.region_index, row.place_index});
    ASSERT_TRUE(apply_place_selection(s, SpecialPlaces{})) << row.station_id;
    EXPECT_NE(s.noaa_station, nullptr);
    ++listed;
  }
  EXPECT_EQ(listed, 199);
}

TEST(ApplyPlaceSelection, TownAndSpecialPlaceKeepTheTideFields) {
  CurrentSettings settings = selecting({COASTAL, 4, 1});  // ".   Constable Hook"
  ASSERT_TRUE(apply_place_selection(settings, SpecialPlaces{}));
  const HarmonicStation* station = settings.harmonic_station;

  set_selection(settings, {0, 0, 2});
  ASSERT_TRUE(apply_place_selection(settings, SpecialPlaces{}));
  EXPECT_STREQ(settings.place_name, "Atlantic City");
  EXPECT_STREQ(settings.area_name, "Atlantic A-C");
  EXPECT_EQ(settings.latitude, 3922);
  EXPECT_EQ(settings.longitude, 7425);
  EXPECT_EQ(settings.time_zone, 5);
  EXPECT_EQ(settings.harmonic_station, station);
  EXPECT_EQ(settings.tide_time_offset, -24);
  EXPECT_EQ(settings.tide_height_percent, 99);

  SpecialPlaces places = one_special_place();
  set_selection(settings, {COASTAL, REGIONS, 0});
  ASSERT_TRUE(apply_place_selection(settings, places));
  EXPECT_EQ(settings.place_name, places.slots[0].name.data());  // the slot's own buffer
  EXPECT_STREQ(settings.area_name, "'Special' Places");
  EXPECT_EQ(settings.latitude, 4010);
  EXPECT_EQ(settings.longitude, 7420);
  EXPECT_EQ(settings.time_zone, 6);
  EXPECT_EQ(settings.tide_time_offset, -24);
}

TEST(ApplyPlaceSelection, RefusesSelectionsThatNameNoPlace) {
  const PlaceSelection refused[] = {
      {COASTAL, 4, 0},        // "#Kill Van Kull ..."
      {COASTAL, 4, 17},       // past the region's last row
      {COASTAL, REGIONS, 0},  // no special places
      {COASTAL, static_cast<std::uint16_t>(REGIONS + 1), 0},
      {static_cast<std::uint16_t>(COASTAL + 1), 0, 0},
      {0, 10, 0},  // "Atlantic - Bergen" special places, none
      {0, 11, 0},
      {0, 0, 22},
  };
  for (const PlaceSelection& s : refused) {
    CurrentSettings settings = selecting(s);
    EXPECT_FALSE(apply_place_selection(settings, SpecialPlaces{}))
        << s.region_index << "," << s.area_index << "," << s.place_index;
    EXPECT_STREQ(settings.place_name, "");
  }
}

TEST(SelectPlaceNamed, SelectsAsTheMenusDoOrChangesNothing) {
  CurrentSettings settings;
  ASSERT_TRUE(select_place_named(settings, "coney island"));
  EXPECT_STREQ(settings.place_name, "Coney Island");
  EXPECT_EQ(settings.harmonic_station, &harmonic_stations[2]);
  const PlaceSelection chosen = selection_of(settings);

  EXPECT_FALSE(select_place_named(settings, "Atlantis"));
  EXPECT_STREQ(settings.place_name, "Coney Island");
  EXPECT_EQ(selection_of(settings).place_index, chosen.place_index);
}

TEST(PlaceLists, CountsAndNames) {
  SpecialPlaces places = one_special_place();
  EXPECT_EQ(area_entry_count(0), 10u);
  EXPECT_EQ(area_entry_count(COASTAL), REGIONS);
  EXPECT_EQ(area_entry_count(COASTAL + 1), 0u);
  EXPECT_EQ(place_count({COASTAL, 4, 0}, places), 17u);
  EXPECT_EQ(place_count({0, 10, 0}, places), 1u);
  EXPECT_EQ(place_count({0, 11, 0}, places), 0u);
  EXPECT_STREQ(place_name_at({COASTAL, 4, 12}, places), "#Hackensack River ...");
  EXPECT_STREQ(place_name_at({0, 10, 0}, places), "Fishing Hole");
  EXPECT_EQ(place_name_at({0, 10, 1}, places), nullptr);
  EXPECT_FALSE(designates_place({COASTAL, 4, 12}, places));
  EXPECT_TRUE(designates_place({COASTAL, 4, 13}, places));
}

TEST(ValidateStoredSelection, OutOfRangeIndexesAndHeadingsFallBack) {
  const SpecialPlaces none;
  const SpecialPlaces one = one_special_place();
  const SpecialPlaces named_like_a_heading = one_special_place("#1 Hole");
  const int coastal = COASTAL, regions = REGIONS;
  struct Case {
    StoredSelection stored;
    const SpecialPlaces* places;
    PlaceSelection expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, &none, {0, 0, 0}},
      {{7, 15, 0}, &one, {COASTAL, REGIONS, 0}},  // coastal special places
      {{7, 15, 0}, &none, {COASTAL, 0, 0}},       // ... none: area 0, place 0
      {{0, 10, 0}, &one, {0, 10, 0}},             // a group's special places
      {{-3, 2, 1}, &none, {0, 2, 1}},             // region below 0
      {{coastal + 1, 2, 1}, &none, {0, 2, 1}},    // region above the coastal row
      {{2, -20, 5}, &none, {2, 0, 5}},            // area below 0
      {{0, 11, 3}, &none, {0, 0, 3}},             // area above the group's count
      {{coastal, regions + 1, 3}, &none, {COASTAL, 0, 3}},
      {{0, 0, 22}, &none, {0, 0, 0}},  // place past the list
      {{0, 0, -1}, &none, {0, 0, 0}},
      {{coastal, 4, 0}, &none, {COASTAL, 4, 1}},  // a heading: the next row
      {{coastal, 4, 12}, &none, {COASTAL, 4, 13}},
      {{coastal, regions, 0}, &named_like_a_heading, {COASTAL, REGIONS, 0}},  // the user's name, not a heading
  };
  for (const Case& c : cases) {
    PlaceSelection s = validate_stored_selection(c.stored, *c.places);
    EXPECT_EQ(s, c.expected) << c.stored.region_index << "," << c.stored.area_index << "," << c.stored.place_index
                             << " -> " << s.region_index << "," << s.area_index << "," << s.place_index;
    EXPECT_TRUE(designates_place(s, *c.places));
  }
}

// A gazetteer without coastal regions: the coastal row falls back to group
// 0, and the area index must then fit that group.
TEST(ValidateStoredSelection, GazetteerWithoutCoastalRegions) {
  const PlaceRecord towns[] = {{"Alpha", 4000, 7400}, {"Beta", 4001, 7401}};
  const CountyArea areas[] = {{"Alder A-B", towns, 2, 5}};
  const CountyGroup groups[] = {{"Alder - Alder", areas, 1}};
  const Gazetteer small = {"Test", 0, 1, 3800, 4200, 7300, 7600, nullptr, nullptr, groups};
  EXPECT_EQ(validate_stored_selection({1, 9, 1}, SpecialPlaces{}, small), (PlaceSelection{0, 0, 1}));
  EXPECT_EQ(validate_stored_selection({1, 1, 0}, SpecialPlaces{}, small), (PlaceSelection{0, 0, 0}));
}

}  // namespace
}  // namespace tw
