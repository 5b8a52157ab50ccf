// SPDX-License-Identifier: GPL-2.0-or-later
// The name search dialog: the prompt, the result menu and what a choice does.
#include <gtest/gtest.h>

#include "app/name_search_dialog.h"
#include "places/name_search.h"
#include "tests/app/session_rig.h"

namespace tw::test {
namespace {

constexpr int RESULT_COL = 20;
const std::string UNTOUCHED(80, 'x');

// A rig whose heading row is scribbled over, to see whether it is redrawn.
struct SearchRig : SessionRig {
  explicit SearchRig(std::string_view keys) : SessionRig(keys, {0, 0, 2}) {
    session.ui.write_text_at(2, 0, UNTOUCHED);
  }
  bool heading_redrawn() const { return screen_row(screen(), 2) != UNTOUCHED; }
};

TEST(NameSearchDialog, PromptWindowAndItsField) {
  SearchRig rig("Esc");
  search_by_name(rig.session);
  const platform::TextScreen& shown = rig.seen(0);
  EXPECT_EQ(screen_text(shown, 12, 11, 56), " Please input a name for searching: ....................");
  EXPECT_EQ(shown.at(11, 10).ch, 213) << "double lines across";
  EXPECT_EQ(shown.at(11, 10).attr, 0x3F);
  EXPECT_EQ(shown.at(12, 12).attr, 0x70);
  EXPECT_EQ(shown.at(12, 46).attr, 0x70);
  EXPECT_EQ(shown.at(12, 47).attr, HIGHLIGHT_ATTR) << "the field";
  EXPECT_EQ(rig.session.ui.menu_frame_attr(), 0x3F) << "the dialog's own menu colours, until the main menu resets them";
  EXPECT_TRUE(rig.all_closed());
  EXPECT_FALSE(rig.heading_redrawn()) << "Esc at the prompt returns at once";
  EXPECT_EQ(selection_of(rig.session.settings), (PlaceSelection{0, 0, 2}));
}

TEST(NameSearchDialog, ResultMenuListsWhatSoundsAlike) {
  const std::string typed = "type Trenton\nEnter";
  SearchRig rig(typed + "\nEsc");
  search_by_name(rig.session);
  const platform::TextScreen& shown = rig.seen_after(typed);
  EXPECT_EQ(shown.at(0, RESULT_COL).ch, 218);
  EXPECT_TRUE(row_has(shown, 0, "\304 ENT keeps ESC exits \304")) << screen_row(shown, 0);
  EXPECT_EQ(screen_text(shown, 1, RESULT_COL + 1, 25), " A. Trenton, Mercer S-Y  ");
  EXPECT_EQ(screen_text(shown, 2, RESULT_COL + 1, 36), " B. Trenton, Delaware River, south \263") << "the widest line";
  EXPECT_EQ(screen_text(shown, 3, RESULT_COL + 1, 33), " C. Trenton Gardens, Mercer S-Y  ");
  EXPECT_EQ(shown.at(1, RESULT_COL + 1).attr, HIGHLIGHT_ATTR) << "the bar on the first row";
  EXPECT_FALSE(row_has(shown, 4, "More!")) << "three found, no footer";
  // Esc leaves the place as it was, but the heading is redrawn all the same.
  EXPECT_EQ(selection_of(rig.session.settings), (PlaceSelection{0, 0, 2}));
  EXPECT_TRUE(rig.heading_redrawn());
  EXPECT_TRUE(rig.all_closed());
}

TEST(NameSearchDialog, ChoosingAResultMakesItTheCurrentPlace) {
  struct Case {
    std::string_view typed;
    std::string_view keys;  // in the result menu
    int row;                // the result chosen
    bool more;              // " More! " on the bottom border
  };
  const Case cases[] = {
      {"Trenton", "type b", 1, false},  // the station of "Delaware River, south"
      {"  Sany Hook ", "Enter", 0, false},  // misspelt, with blanks about it
      {"New", "Down\nEnter", 1, true},
      {"M", "Up\nEnter", 22, true},  // Up from the first row wraps to the last
  };
  for (const Case& c : cases) {
    const std::string typed = "type " + std::string(c.typed) + "\nEnter";
    SearchRig rig(typed + "\n" + std::string(c.keys));
    search_by_name(rig.session);
    const SearchOutcome expected = search_places(c.typed);
    ASSERT_GT(expected.results.size(), static_cast<std::size_t>(c.row)) << c.typed;
    const SearchResult& result = expected.results[static_cast<std::size_t>(c.row)];
    EXPECT_EQ(selection_of(rig.session.settings), result.selection) << c.typed;
    EXPECT_STREQ(rig.session.settings.place_name, result.name) << c.typed;
    const int bottom = static_cast<int>(expected.results.size()) + 1;
    EXPECT_EQ(row_has(rig.seen_after(typed), bottom, "\304 More! \304"), c.more) << c.typed;
    EXPECT_TRUE(row_has(rig.screen(), 2, "Predictions for " + display_place_name(result.name))) << c.typed;
  }
}

TEST(NameSearchDialog, HeadingRowsAreListedButCannotBeChosen) {
  const std::string typed = "type Kill\nEnter";
  // The heading "#Kill Van Kull ..." comes first, its first word typed
  // whole, then Klinesville: the bar starts on Klinesville, Up skips the
  // heading and wraps to the last row, Down comes back past it, and the
  // heading's letter does nothing.
  SearchRig rig(typed + "\nUp\nDown\ntype A\nEnter");
  search_by_name(rig.session);
  EXPECT_EQ(screen_text(rig.seen_after(typed), 1, RESULT_COL + 1, 44), " A. Kill Van Kull ..., Kill Van Kull & south");
  EXPECT_EQ(screen_text(rig.seen_after(typed), 2, RESULT_COL + 1, 30), " B. Klinesville, Hunterdon K-M");
  EXPECT_STREQ(rig.session.settings.place_name, "Klinesville");
}

TEST(NameSearchDialog, NothingSimilarIsSaidAndTheHeadingStaysAsItWas) {
  // A name that begins with a digit matches nothing (names are coded from
  // their first letter), nor do the field's 20 dots.
  for (const std::string typed : {"type 7th\nEnter", "Enter"}) {
    SearchRig rig(typed + "\nEnter");
    search_by_name(rig.session);
    const platform::TextScreen& shown = rig.seen_after(typed);
    // Centred: from column (76 - length) / 2 to (length + 80) / 2.
    const std::string message = " Sorry, none of the databased selections are similar. ";
    const int left = (76 - static_cast<int>(message.size())) / 2, right = (static_cast<int>(message.size()) + 80) / 2;
    EXPECT_EQ(screen_text(shown, 12, left, right - left + 1), "\263" + message + " \263") << typed;
    EXPECT_EQ(shown.at(11, left).ch, 218) << "a single frame";
    EXPECT_EQ(shown.at(11, left).attr, 0x3F);
    EXPECT_EQ(shown.at(12, right + 2).attr, SHADOW_ATTR) << "with a shadow";
    EXPECT_FALSE(rig.heading_redrawn()) << typed;
    EXPECT_TRUE(rig.all_closed()) << typed;
    EXPECT_TRUE(rig.machine.script_finished()) << typed << ": the message takes one key";
  }
}

}  // namespace
}  // namespace tw::test
