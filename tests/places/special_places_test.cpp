// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/special_places.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/places/special_place_fixture.h"

namespace tw {
namespace {

SpecialPlace place(std::string_view name) { return testing::special_place(name); }

TEST(AddMinutesToAngle, CarriesAndBorrowsWholeDegrees) {
  struct Case {
    std::int16_t coordinate;
    int sign;
    double minutes;
    std::int16_t result;
  };
  // clang-format off
  const Case cases[] = {
      {4050, +1, 75, 4205},      // 75' is 1 deg 15'; 50' + 15' carries into a degree
      {4005, -1, 75, 3850},      // 5' - 15' borrows a degree
      {4034, +1, 30, 4104},
      {4034, +1, 8.6887, 4043},  // rounded to the nearest minute
      {4034, +1, 0.49, 4034},
      {4034, -1, 0.5, 4033},
      {4010, -1, 10, 4000},      // no borrow when the minutes suffice
      {4010, -1, 11, 3959},
      {4059, +1, 1, 4100},
      {7400, +1, 22.685, 7423},
      {4000, +1, 1e9, 22000},    // held at half a circle
      {4000, +1, -5, 4000},      // a negative count adds nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    std::int16_t coordinate = c.coordinate;
    add_minutes_to_angle(coordinate, c.sign, c.minutes);
    EXPECT_EQ(coordinate, c.result) << c.coordinate << (c.sign > 0 ? " + " : " - ") << c.minutes;
  }
}

TEST(PlaceByMiles, DistancesFromAPlace) {
  // Coney Island, 10 miles north: 8.69 minutes, nearest whole minute 9.
  PlacedByMiles north = place_by_miles({4034, 7359, 10, +1, 0, -1});
  EXPECT_EQ(north.latitude, 4043);
  EXPECT_EQ(north.longitude, 7359);
  EXPECT_TRUE(north.inside_state);
  // 20 miles west along 40 deg: 20 x 0.86887 / cos 40 deg = 22.7 minutes.
  PlacedByMiles west = place_by_miles({4000, 7400, 0, +1, 20, +1});
  EXPECT_EQ(west.latitude, 4000);
  EXPECT_EQ(west.longitude, 7423);
  // The east-west distance is measured on the parallel reached first.
  EXPECT_EQ(place_by_miles({4000, 7400, 100, +1, 20, +1}).longitude,
            longitude_after_miles(7400, latitude_after_miles(4000, +1, 100), +1, 20));
}

TEST(PlaceByMiles, NineHundredNinetyNineMilesIsOutOfState) {
  struct Case {
    double north_south, east_west;
    int ns_sign, ew_sign;
  };
  const Case cases[] = {{999, 0, +1, +1}, {999, 0, -1, +1}, {0, 999, +1, +1}, {0, 999, +1, -1}};
  for (const Case& c : cases) {
    PlacedByMiles p = place_by_miles({4034, 7359, c.north_south, c.ns_sign, c.east_west, c.ew_sign});
    EXPECT_FALSE(p.inside_state) << c.north_south << " " << c.ns_sign << " / " << c.east_west << " " << c.ew_sign;
  }
}

TEST(SpecialPlaces, AddUpToTwentyOneDeleteKeepsOrder) {
  SpecialPlaces places;
  for (int i = 0; i < 21; ++i) ASSERT_TRUE(add_special_place(places, place("Hole " + std::to_string(i))));
  EXPECT_TRUE(places.full());
  EXPECT_FALSE(add_special_place(places, place("Too many")));
  EXPECT_EQ(places.special_place_count, 21);

  const char* slot_one_buffer = places.slots[1].name.data();
  delete_special_place(places, 1);
  EXPECT_EQ(places.special_place_count, 20);
  EXPECT_EQ(places.slots[0].name_text(), "Hole 0");
  EXPECT_EQ(places.slots[1].name_text(), "Hole 2");
  EXPECT_EQ(places.slots[19].name_text(), "Hole 20");
  EXPECT_EQ(places.slots[1].name.data(), slot_one_buffer);  // buffers stay in their slots

  delete_special_place(places, 20);  // not in use
  EXPECT_EQ(places.special_place_count, 20);
  delete_special_place(places, 19);
  EXPECT_EQ(places.in_use().back().name_text(), "Hole 19");
}

TEST(SpecialPlaces, NamesHoldTwentyCharacters) {
  EXPECT_EQ(place("12345678901234567890").name_text(), "12345678901234567890");
  EXPECT_EQ(place("12345678901234567890 and more").name_text(), "12345678901234567890");
  EXPECT_EQ(place("").name_text(), "");
  SpecialPlace p = place("A long name to shorten");
  set_special_place_name(p, "Short");
  EXPECT_EQ(p.name_text(), "Short");
}

// Menus read a leading '-' as a separator and '#' as an item that cannot be
// chosen; a user's name must never turn into either.
TEST(SpecialPlaces, MenuItemsNeverReadAsSeparatorsOrDisabledItems) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Fishing Hole", "Fishing Hole"}, {"#1 Hole", " #1 Hole"}, {"-x-", " -x-"}, {"", ""}, {"A#-", "A#-"}};
  for (const auto& [name, item] : cases) EXPECT_EQ(special_place_menu_item(place(name)), item) << name;
}

}  // namespace
}  // namespace tw
