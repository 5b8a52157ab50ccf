// SPDX-License-Identifier: GPL-2.0-or-later
// The special places editor: adding by miles or by coordinates, deleting,
// and the refusals, driven by key scripts from Coney Island (40°34' N,
// 73°59' W).
#include <gtest/gtest.h>

#include "app/special_places_editor.h"
#include "tests/app/session_rig.h"

namespace tw::test {
namespace {

const PlaceSelection CONEY_ISLAND = {gazetteer.county_group_count, 0, 0};
const std::string OUT_OF_STATE = "\265Sorry, That's too far out of state.\306";
const std::string QUESTION = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";

// The message box on row 12 shows `text`.
bool message_shown(const platform::TextScreen& screen, std::string_view text) { return row_has(screen, 12, text); }

std::string by_miles(std::string_view name, std::string_view north_south, std::string_view east_west) {
  return "type a\ntype " + std::string(name) + "\nEnter\ntype y\n" + std::string(north_south) + "\n" +
         std::string(east_west);
}

TEST(SpecialPlacesEditor, AnythingButAOnTheFirstQuestionLeaves) {
  SessionRig rig("type x", CONEY_ISLAND);
  edit_special_places(rig.session);
  EXPECT_TRUE(message_shown(rig.seen(0), "Type 'A' to add a fishin hole. Anything else leaves."));
  EXPECT_EQ(rig.session.special_places.special_place_count, 0);
  EXPECT_TRUE(rig.all_closed());
  EXPECT_TRUE(rig.machine.script_finished());
}

// Message boxes take a click for a key but no mouse motion: a moved mouse
// leaves the question standing, a right click answers Esc.
// An extended key is no letter, even F7, whose scan code is that of 'A'.
TEST(SpecialPlacesEditor, MessagesTakeClicksButNoMotion) {
  struct Case {
    std::string_view keys;
    std::size_t keys_read;  // clicks are not read from the keyboard
  };
  const Case cases[] = {{"mouse release right", 0}, {"F7", 1}, {"mouse move 0 40\ntype a\nEsc\nmouse release left", 2}};
  for (const Case& c : cases) {
    SessionRig rig(c.keys, CONEY_ISLAND);
    edit_special_places(rig.session);
    EXPECT_EQ(rig.session.special_places.special_place_count, 0) << c.keys;
    EXPECT_TRUE(rig.all_closed()) << c.keys;
    EXPECT_TRUE(rig.machine.script_finished()) << c.keys;
    EXPECT_EQ(rig.machine.seen.size(), c.keys_read) << c.keys << ": every key and click was an answer";
  }
}

TEST(SpecialPlacesEditor, NameFieldAndTheDistanceLine) {
  // Enter on the untouched field names the place by the field's template.
  SessionRig untouched("type a\nEnter\ntype n\nEnter\nEnter\nEnter\nEnter\nEnter\ntype n\ntype q",
                       CONEY_ISLAND);
  edit_special_places(untouched.session);
  ASSERT_EQ(untouched.session.special_places.special_place_count, 1);
  EXPECT_EQ(untouched.session.special_places.slots[0].name_text(), "....................");

  // A long name from a long place name: the line is cut at the window's
  // edge rather than wrapped, which would scroll it out of its one row.
  const std::string keys = "type a\ntype Twenty characters ok\nEnter\ntype y";
  SessionRig long_names(keys + "\nEsc\ntype q", {gazetteer.county_group_count, 4, 11});  // "Passaic,Gregory Av br"
  edit_special_places(long_names.session);
  const platform::TextScreen& shown = long_names.seen_after(keys);
  EXPECT_EQ(screen_text(shown, 12, 11, 58), " Twenty characters ok is 0   miles N/S of Passaic,Gregory ")
      << screen_row(shown, 12);
  EXPECT_EQ(screen_text(shown, 12, 69, 2), " \263") << "the last column left blank, the frame untouched";
}

TEST(SpecialPlacesEditor, AddingByMilesFromTheCurrentPlace) {
  struct Case {
    std::string_view north_south, east_west;  // the keys of the two passes
    MilesFromPlace request;
  };
  const Case cases[] = {
      {"type 10\nEnter\ntype n", "Enter\ntype e", {4034, 7359, 10, +1, 0, -1}},  // 4043, 7359
      {"type 127\nEnter\ntype s", "type 0\nEnter\ntype W", {4034, 7359, 127, -1, 0, +1}},  // 127 is a distance
      {"type 78\nEnter\ntype N", "type 27\nEnter\ntype w", {4034, 7359, 78, +1, 27, +1}},
      {"type 27\nEnter\ntype x\nEnter\ntype S", "type 5\nEnter\ntype n\ntype E", {4034, 7359, 27, -1, 5, -1}},
  };
  for (const Case& c : cases) {
    const std::string keys = by_miles("Spot", c.north_south, c.east_west);
    SessionRig rig(keys + "\ntype n\ntype q", CONEY_ISLAND);
    edit_special_places(rig.session);
    const PlacedByMiles expected = place_by_miles(c.request);
    ASSERT_EQ(rig.session.special_places.special_place_count, 1) << keys;
    const SpecialPlace& added = rig.session.special_places.slots[0];
    EXPECT_EQ(added.name_text(), "Spot");
    EXPECT_EQ(added.latitude, expected.latitude) << keys;
    EXPECT_EQ(added.longitude, expected.longitude) << keys;
    EXPECT_EQ(added.time_zone, 5);
    EXPECT_TRUE(message_shown(rig.seen_after(keys), "Care to add another? Y/n:")) << keys;
    EXPECT_EQ(screen_text(rig.seen_after(keys), 2, 21, 10), " A. Spot  ") << "the Locations menu lists it";
    EXPECT_TRUE(rig.all_closed()) << keys;
  }
  EXPECT_EQ(place_by_miles({4034, 7359, 10, +1, 0, -1}).latitude, 4043);
}

TEST(SpecialPlacesEditor, DistancePromptAndDirectionHint) {
  const std::string keys = "type a\ntype Spot\nEnter\ntype y";
  SessionRig rig(keys + "\ntype 10\nEnter\nEsc\ntype q", CONEY_ISLAND);
  edit_special_places(rig.session);
  const platform::TextScreen& shown = rig.seen_after(keys);
  // The window's inside starts at column 11: the name at 12, the miles at 4 + 5, the hint at 4 + 15.
  EXPECT_EQ(screen_text(shown, 12, 11, 38), " Spot is 0   miles N/S of Coney Island");
  EXPECT_EQ(shown.at(12, 11 + 9).attr, field_attr) << "the miles field";
  for (int col = 11 + 19; col < 11 + 22; ++col) EXPECT_EQ(shown.at(12, col).attr, field_attr) << col;
  const std::string before_answer = keys.substr(0, keys.rfind('\n'));
  EXPECT_TRUE(message_shown(rig.seen_after(before_answer), "Will input be in miles from Coney Island [Y/n]?"));
  EXPECT_EQ(rig.session.special_places.special_place_count, 0) << "Esc at the direction cancels";
}

TEST(SpecialPlacesEditor, CancelledAndRefusedAdditionsAddNothing) {
  struct Case {
    std::string keys;
    bool out_of_state;  // the refusal on the window's bottom border
  };
  const Case cases[] = {
      {"type a\nEsc", false},                                          // at the name
      {"type a\ntype X\nEnter\ntype y\nEsc", false},                   // at the miles
      {"type a\ntype X\nEnter\ntype y\ntype 10\nEnter\nEsc", false},   // at the direction
      {by_miles("X", "type 1\nEnter\ntype n", "Esc"), false},          // at the second miles
      {by_miles("X", "type 999\nEnter\ntype n", "Enter\ntype e"), true},
      {by_miles("X", "Enter\ntype s", "type 999\nEnter\ntype w"), true},
      {"type a\ntype X\nEnter\ntype n\nEsc", false},                   // at the time zone
      {"type a\ntype X\nEnter\ntype N\nEnter\ntype 40\nEnter\nEsc", false},
      // 42°59' N: the coordinates are refused like a place too far by miles.
      {"type a\ntype X\nEnter\ntype n\nEnter\ntype 42\nEnter\ntype 59\nEnter\nEnter\nEnter", true},
      {"type a\ntype X\nEnter\ntype n\nEnter\nEnter\nEnter\ntype 76\nEnter\ntype 1\nEnter", true},
  };
  for (const Case& c : cases) {
    SessionRig rig(c.keys + "\nEnter\ntype q", CONEY_ISLAND);
    edit_special_places(rig.session);
    EXPECT_EQ(rig.session.special_places.special_place_count, 0) << c.keys;
    const platform::TextScreen& after = rig.seen_after(c.keys);
    EXPECT_EQ(row_has(after, 13, OUT_OF_STATE), c.out_of_state) << c.keys << "\n" << screen_row(after, 13);
    if (!c.out_of_state) {
      EXPECT_TRUE(message_shown(after, QUESTION)) << c.keys << "\n" << screen_row(after, 12);
    }
    EXPECT_TRUE(rig.all_closed()) << c.keys;
  }
}

TEST(SpecialPlacesEditor, AddingByCoordinates) {
  struct Case {
    std::string_view fields;  // time zone, latitude degrees and minutes, longitude degrees and minutes
    std::int16_t time_zone, latitude, longitude;
  };
  const Case cases[] = {
      {"type 6\nEnter\ntype 39\nEnter\ntype 5\nEnter\ntype 74\nEnter\ntype 15\nEnter", 6, 3905, 7415},
      {"Enter\nEnter\nEnter\nEnter\nEnter", 5, 4030, 7430},  // the defaults
      {"type 11\nEnter\ntype 10\nEnter\ntype 42\nEnter\ntype 0\nEnter\ntype 73\nEnter\ntype 0\nEnter", 10, 4200, 7300},
  };
  for (const Case& c : cases) {
    SessionRig rig("type a\ntype Bay\nEnter\ntype n\n" + std::string(c.fields) + "\ntype n\ntype q", CONEY_ISLAND);
    edit_special_places(rig.session);
    ASSERT_EQ(rig.session.special_places.special_place_count, 1) << c.fields;
    const SpecialPlace& added = rig.session.special_places.slots[0];
    EXPECT_EQ(added.time_zone, c.time_zone) << c.fields;
    EXPECT_EQ(added.latitude, c.latitude) << c.fields;
    EXPECT_EQ(added.longitude, c.longitude) << c.fields;
  }
  // A time zone of 11 is refused with " Out of Range, Rekey " and asked again.
  const std::string keys = "type a\ntype Bay\nEnter\ntype n\ntype 11\nEnter";
  SessionRig rig(keys + "\nEsc\ntype q", CONEY_ISLAND);
  edit_special_places(rig.session);
  EXPECT_TRUE(row_has(rig.seen_after(keys), 13, " Out of Range, Rekey "));
  EXPECT_TRUE(row_has(rig.seen_after(keys), 12, "Please input the Time Zone for this area :"));
}

TEST(SpecialPlacesEditor, TwentyOnePlacesAtMost) {
  SessionRig full("type a\nEnter\ntype q", CONEY_ISLAND);
  for (int i = 0; i < 21; ++i) full.add_place("Hole " + std::to_string(i));
  edit_special_places(full.session);
  EXPECT_TRUE(message_shown(full.seen_after("type a"), "Sorry, selections are limited to 21 maximum."));
  EXPECT_TRUE(message_shown(full.seen_after("type a\nEnter"), QUESTION)) << "the refusal's key is no answer";
  EXPECT_EQ(full.session.special_places.special_place_count, 21);

  // The 21st place ends the addition without asking for another.
  const std::string keys = by_miles("Last", "Enter\ntype n", "Enter\ntype e");
  SessionRig twenty(keys + "\ntype q", CONEY_ISLAND);
  for (int i = 0; i < 20; ++i) twenty.add_place("Hole " + std::to_string(i));
  edit_special_places(twenty.session);
  EXPECT_EQ(twenty.session.special_places.special_place_count, 21);
  EXPECT_TRUE(message_shown(twenty.seen_after(keys), QUESTION));
  EXPECT_TRUE(twenty.machine.script_finished());
}

TEST(SpecialPlacesEditor, Deleting) {
  struct Case {
    int places;
    std::string deleting, then;  // the keys up to the first deletion, and after it
    std::string_view asked;      // the message shown after that deletion
    std::string_view listed;     // the Locations menu's first row then, empty when it is gone
    std::vector<std::string_view> left;
  };
  const Case cases[] = {
      {2, "type d\nEnter", "type n\ntype q", "Care to DELETE another? y/N:", "Second", {"Second"}},
      // Any key but Y is no.
      {3, "type d\nEnter", "Enter\ntype q", "Care to DELETE another? y/N:", "Second", {"Second", "Third"}},
      {3, "type d\nDown\nEnter", "type y\nEnter\ntype q", "Care to DELETE another? y/N:", "First", {"Third"}},
      {1, "type d\nEnter", "type q", QUESTION, "", {}},  // the only place: no question for another
      {2, "type d\nEsc", "type q", QUESTION, "First", {"First", "Second"}},
  };
  const std::string_view names[] = {"First", "Second", "Third"};
  for (const Case& c : cases) {
    SessionRig rig(c.deleting + "\n" + c.then, CONEY_ISLAND);
    for (int i = 0; i < c.places; ++i) rig.add_place(names[i]);
    edit_special_places(rig.session);
    std::vector<std::string_view> left;
    for (const SpecialPlace& p : rig.session.special_places.in_use()) left.push_back(p.name_text());
    EXPECT_EQ(left, c.left) << c.deleting;
    const platform::TextScreen& after = rig.seen_after(c.deleting);
    EXPECT_TRUE(message_shown(after, c.asked)) << c.deleting;
    EXPECT_EQ(row_has(after, 1, "Locations"), !c.listed.empty()) << c.deleting;
    if (!c.listed.empty()) {
      const std::string first_row = " A. " + std::string(c.listed) + " ";
      EXPECT_EQ(screen_text(after, 2, 21, static_cast<int>(first_row.size())), first_row) << c.deleting;
    }
    EXPECT_EQ(selection_of(rig.session.settings), CONEY_ISLAND) << c.deleting;
    EXPECT_TRUE(rig.all_closed()) << c.deleting;
  }
  // With none left the Locations menu is gone; with none at all, D is refused.
  SessionRig none("type a\nEsc\ntype d\nEnter\ntype q", CONEY_ISLAND);
  edit_special_places(none.session);
  EXPECT_TRUE(message_shown(none.seen_after("type a\nEsc\ntype d"), "Sorry, there are no places to be removed!"));
  EXPECT_TRUE(message_shown(none.seen_after("type a\nEsc\ntype d\nEnter"), QUESTION));
}

// The current place is a special place: deleting places never changes the
// selection, and the heading keeps the name of the place the predictions
// are still made for, whichever slot moved.
TEST(SpecialPlacesEditor, CurrentPlaceKeepsItsNameWhenPlacesAreDeleted) {
  const std::uint16_t special_area = gazetteer.coastal_region_count;
  for (const std::string_view keys : {"type d\nEnter\ntype n\ntype q", "type d\nDown\nEnter\ntype n\ntype q",
                                      "type d\nDown 2\nEnter\ntype n\ntype q"}) {
    SessionRig rig(keys, CONEY_ISLAND);
    for (const std::string_view name : {"First", "Second", "Third"}) rig.add_place(name);
    rig.select({CONEY_ISLAND.region_index, special_area, 1});
    edit_special_places(rig.session);
    EXPECT_EQ(rig.session.special_places.special_place_count, 2) << keys;
    EXPECT_STREQ(rig.session.settings.place_name, "Second") << keys;
    EXPECT_EQ(rig.session.settings.place_index, 1) << keys;
  }
}

TEST(SpecialPlacesEditor, ItsOwnColours) {
  SessionRig rig("type a\ntype X\nEnter\ntype y\nEsc\ntype q", CONEY_ISLAND);
  rig.add_place("First");
  edit_special_places(rig.session);
  const platform::TextScreen& menu_and_question = rig.seen(0);
  EXPECT_TRUE(row_has(menu_and_question, 1, "Locations"));
  EXPECT_EQ(menu_and_question.at(1, 20).ch, 213) << "double lines across";
  EXPECT_EQ(menu_and_question.at(1, 20).attr, 0x3F);
  EXPECT_EQ(menu_and_question.at(2, 22).attr, 0x70);
  const platform::TextScreen& entry = rig.seen_after("type a");
  EXPECT_EQ(entry.at(11, 10).attr, 0x3F);
  EXPECT_EQ(entry.at(12, 12).attr, 0x70);
}

}  // namespace
}  // namespace tw::test
