// SPDX-License-Identifier: GPL-2.0-or-later
// The three cascading place menus, driven by key scripts.
#include <gtest/gtest.h>

#include "app/place_menus.h"
#include "tests/app/session_rig.h"

namespace tw::test {
namespace {

const std::uint16_t COASTAL = gazetteer.county_group_count;
constexpr int REGION_COL = 4, AREA_COL = 12, PLACE_COL = 20;

// True when item `item` of the menu whose frame starts at `col` carries the bar.
bool bar_on(const platform::TextScreen& screen, int col, int item) {
  return screen.at(1 + item, col + 1).attr == HIGHLIGHT_ATTR;
}

TEST(PlaceMenus, FirstOpeningShowsAllThreeMenusWithTheBarOnTheCurrentTownWithoutAKey) {
  SessionRig rig("Esc", {0, 0, 2});  // Atlantic City
  choose_place(rig.session);
  ASSERT_EQ(rig.machine.seen.size(), 1u) << "one key: the Esc";
  const platform::TextScreen& shown = rig.seen(0);
  // Side by side, each covering the right of the one before.
  for (const int col : {REGION_COL, AREA_COL, PLACE_COL}) EXPECT_EQ(shown.at(0, col).ch, 218) << col;
  EXPECT_TRUE(row_has(shown, 0, "ENT keeps ESC exits"));
  EXPECT_TRUE(bar_on(shown, REGION_COL, 0));
  EXPECT_TRUE(bar_on(shown, AREA_COL, 0));
  EXPECT_TRUE(bar_on(shown, PLACE_COL, 2));
  EXPECT_FALSE(bar_on(shown, PLACE_COL, 0));
  EXPECT_EQ(screen_text(shown, 3, PLACE_COL + 1, 20), " C. Atlantic City   ");

  // Each menu has "   More   " on its bottom border with the arrows on its
  // second and ninth characters, bright where the chain goes on: only Left
  // leads on from the last menu, only Right from the first.
  const int bottom = gazetteer.county_groups[0].areas[0].town_count + 1;
  const std::string footer = screen_row(shown, bottom);
  const std::size_t at = footer.find(" \33 More \32 ", PLACE_COL);
  ASSERT_NE(at, std::string::npos) << footer;
  const int arrow_col = static_cast<int>(at) + 1;
  EXPECT_EQ(shown.at(bottom, arrow_col).attr, 0xEE);
  EXPECT_EQ(shown.at(bottom, arrow_col + 7).attr, 0x6F);
  // Back in the area menu and in the region menu (their bottom borders lie
  // below their items: 10 areas and the special places, 7 groups and the coast).
  struct Back {
    std::string_view keys;
    int bottom;
    std::uint8_t left_arrow;
  };
  const Back backs[] = {{"Left", 11 + 1, 0xEE}, {"Left\nLeft", 8 + 1, 0x6F}};
  for (const Back& b : backs) {
    SessionRig back(std::string(b.keys) + "\nEsc", {0, 0, 2});
    choose_place(back.session);
    const platform::TextScreen& earlier = back.seen_after(b.keys);
    const std::string line = screen_row(earlier, b.bottom);
    const std::size_t found = line.find(" \33 More \32 ");
    ASSERT_NE(found, std::string::npos) << b.keys << "\n" << line;
    EXPECT_EQ(earlier.at(b.bottom, static_cast<int>(found) + 1).attr, b.left_arrow) << b.keys;
    EXPECT_EQ(earlier.at(b.bottom, static_cast<int>(found) + 8).attr, 0xEE) << b.keys;
  }

  EXPECT_EQ(selection_of(rig.session.settings), (PlaceSelection{0, 0, 2}));
  EXPECT_TRUE(rig.all_closed());
  EXPECT_TRUE(row_has(rig.screen(), 2, "Predictions for Atlantic City")) << "the heading is redrawn";
}

TEST(PlaceMenus, RightLeftAndEscapeThroughTheCascade) {
  struct Case {
    std::string_view keys;
    PlaceSelection chosen;
    const char* name;
  };
  const Case cases[] = {
      {"Esc", {0, 0, 2}, "Atlantic City"},
      {"Left\nEsc", {0, 0, 2}, "Atlantic City"},              // Esc in the area menu leaves all
      {"Left\nLeft\nLeft\nEsc", {0, 0, 2}, "Atlantic City"},  // Left in the region menu does nothing
      {"Down\nEnter", {0, 0, 3}, "Bargaintown"},
      {"type d", {0, 0, 3}, "Bargaintown"},                   // a letter chooses at once
      {"Right\nRight\nEnter", {0, 0, 2}, "Atlantic City"},    // Right in the place menu does nothing
      {"Left\nDown\nRight\nEnter", {0, 1, 2}, nullptr},        // another area, the place row kept
      {"Left\nLeft\nDown\nRight\nEnter\nEnter", {1, 0, 2}, nullptr},  // another region
      {"Left\nLeft\nUp\nRight\nDown\nRight\nUp\nEnter", {COASTAL, 1, 1}, nullptr},
      {"mouse move 0 40\nmouse release left", {0, 0, 3}, "Bargaintown"},  // the mouse moves the bar too
  };
  for (const Case& c : cases) {
    SessionRig rig(c.keys, {0, 0, 2});
    choose_place(rig.session);
    const CurrentSettings& s = rig.session.settings;
    EXPECT_EQ(selection_of(s), c.chosen) << c.keys;
    EXPECT_STREQ(s.place_name, place_name_at(c.chosen, rig.session.special_places)) << c.keys;
    if (c.name != nullptr) {
      EXPECT_STREQ(s.place_name, c.name) << c.keys;
    }
    EXPECT_TRUE(rig.all_closed()) << c.keys;
    EXPECT_TRUE(rig.machine.script_finished()) << c.keys;
  }
}

TEST(PlaceMenus, HeadingRowsAreShownButNeverChosen) {
  // ".   Constable Hook", under "#Kill Van Kull ..." at the top of its region.
  for (const std::string_view keys : {"Up\nEnter", "type A\nEnter", "Up\nDown\nEnter"}) {
    SessionRig rig(keys, {COASTAL, 4, 1});
    choose_place(rig.session);
    EXPECT_EQ(screen_text(rig.seen(0), 1, PLACE_COL + 1, 22), " A. Kill Van Kull ... ") << keys;
    EXPECT_NE(rig.session.settings.place_index, 0) << keys;
    EXPECT_TRUE(designates_place(selection_of(rig.session.settings), rig.session.special_places)) << keys;
  }
  SessionRig up("Up\nEnter", {COASTAL, 4, 1});
  choose_place(up.session);
  EXPECT_STREQ(up.session.settings.place_name, ".   Hackensack") << "Up skips the heading and wraps to the last row";
  EXPECT_TRUE(row_has(up.screen(), 2, "Predictions for Hackensack on"));
}

TEST(PlaceMenus, SpecialPlacesEntryIsDisabledWhileThereAreNone) {
  // From area 0, Up wraps to the last row, the entry, and on past it.
  const std::string keys = "Left\nUp";
  SessionRig rig(keys + "\ntype K\nEsc", {0, 0, 2});
  choose_place(rig.session);
  const platform::TextScreen& shown = rig.seen_after(keys);
  EXPECT_EQ(screen_text(shown, 11, AREA_COL + 1, 20), " K. 'Special' Places");
  EXPECT_TRUE(bar_on(shown, AREA_COL, 9));
  EXPECT_FALSE(bar_on(shown, AREA_COL, 10));
  EXPECT_EQ(selection_of(rig.session.settings), (PlaceSelection{0, 0, 2}));

  SessionRig with_one("Left\nUp\nEnter\nEnter", {0, 0, 2});
  with_one.add_place("#1 Hole");  // a name no menu may take for a heading
  choose_place(with_one.session);
  EXPECT_EQ(selection_of(with_one.session.settings), (PlaceSelection{0, 10, 0}));
  EXPECT_EQ(with_one.session.settings.place_name, with_one.session.special_places.slots[0].name.data());
  EXPECT_STREQ(with_one.session.settings.area_name, "'Special' Places");
  EXPECT_EQ(screen_text(with_one.seen(3), 1, PLACE_COL + 1, 11), " A. #1 Hole");
}

TEST(PlaceMenus, CurrentSpecialPlaceGoneOpensTheAreaMenuOnItsFirstRow) {
  SessionRig rig("Esc", {COASTAL, 0, 0});
  rig.add_place("Gone");
  rig.select({COASTAL, gazetteer.coastal_region_count, 0});
  rig.session.special_places.special_place_count = 0;  // deleted since
  choose_place(rig.session);
  EXPECT_TRUE(bar_on(rig.seen(0), AREA_COL, 0));
  EXPECT_TRUE(row_has(rig.seen(0), 0, "ENT keeps ESC exits")) << "the first region's stations are offered";
  EXPECT_EQ(selection_of(rig.session.settings), (PlaceSelection{COASTAL, gazetteer.coastal_region_count, 0}));
}

}  // namespace
}  // namespace tw::test
