// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace tw::test {
namespace {

using Items = std::vector<std::string_view>;

// A heading, three items that can be chosen, a separator and a disabled item.
const Items MIXED = {"#Heading", "One", "Two", "-", "Three", "#Off"};
constexpr int MENU_ROW = 2, MENU_COL = 10;

int item_row(int item) { return MENU_ROW + 1 + item; }

struct MenuKit : Kit {
  explicit MenuKit(std::string_view keys, const Items& items = MIXED, int frame_style = FRAME_SINGLE) : Kit(keys) {
    ui.set_menu_colours(MENU_ITEM_ATTR, MENU_FRAME_ATTR, HIGHLIGHT_ATTR);
    menu = ui.open_menu(MENU_ROW, MENU_COL, "", items, frame_style);
  }
  // The items painted in the bar colour.
  std::vector<int> bars() {
    std::vector<int> found;
    for (int i = 0; i < ui.menu(menu).item_count; ++i)
      if (attr(item_row(i), MENU_COL + 1) == HIGHLIGHT_ATTR) found.push_back(i);
    return found;
  }
  MenuWindow menu = NO_MENU;
};

TEST(Menu, WidthIsTheLongestItemPlusFiveAtLeastTwenty) {
  struct {
    Items items;
    int width;
  } cases[] = {
      {{"0123456789", "short"}, 20},
      {{"Search DataBase for a Specific name", "x"}, 40},
      {{"0123456789012345"}, 21},
  };
  for (const auto& c : cases) {
    MenuKit kit("", c.items);
    const WindowRecord& w = kit.ui.window(kit.ui.menu_window(kit.menu));
    EXPECT_EQ(w.right - w.left - 1, c.width);
    EXPECT_EQ(w.bottom, MENU_ROW + static_cast<int>(c.items.size()) + 1);
    EXPECT_EQ(kit.ui.menu(kit.menu).item_text[0].size(), static_cast<std::size_t>(c.width));
  }
}

TEST(Menu, ItemLinesSeparatorsAndColours) {
  MenuKit kit("", {"  Pick  ", "-", "#Later", "Last"}, FRAME_DOUBLE);
  EXPECT_EQ(kit.text(item_row(0), MENU_COL + 1, 20), " A. Pick" + std::string(12, ' '));
  EXPECT_EQ(kit.text(item_row(1), MENU_COL, 22), "\314" + std::string(20, '\315') + "\271");
  EXPECT_EQ(kit.text(item_row(2), MENU_COL + 1, 10), " C. Later ") << "shown without its '#', with its letter";
  EXPECT_EQ(kit.attr(item_row(0), MENU_COL + 1), MENU_ITEM_ATTR);
  EXPECT_EQ(kit.attr(item_row(1), MENU_COL + 5), MENU_FRAME_ATTR);
  EXPECT_EQ(kit.attr(MENU_ROW, MENU_COL), MENU_FRAME_ATTR);
  EXPECT_EQ(kit.attr(item_row(5), MENU_COL + 2), SHADOW_ATTR) << "a shadow below the frame";
}

TEST(Menu, TitleIsCentredOnTheTopBorder) {
  Kit kit;
  const Items items = {"Pick a location for predictions", "Search DataBase for a Specific name"};
  const MenuWindow m = kit.ui.open_menu(7, 18, "\271 Tidewickers \314", items, FRAME_DOUBLE);
  ASSERT_EQ(m, 0);
  EXPECT_EQ(kit.text(7, 18, 15), "\311\315\315\315\315\315\315\315\315\315\315\315\315\271 ");
  EXPECT_EQ(kit.text(7, 31, 15), "\271 Tidewickers \314");
  EXPECT_EQ(kit.ui.window(kit.ui.menu_window(m)).right, 59);
}

struct RunCase {
  std::string_view keys;
  int start;
  int result;
  const char* story;
};

TEST(Menu, KeysMoveTheBarSkippingWhatCannotBeChosen) {
  const RunCase cases[] = {
      {"Enter", 0, 1, "the bar starts on the first item that can be chosen"},
      {"Up\nEnter", 1, 4, "Up on the first wraps to the last that can be chosen"},
      {"Down\nEnter", 4, 1, "Down on the last wraps past '#' items to the first"},
      {"Down\nEnter", 2, 4, "Down skips the separator"},
      {"Up\nEnter", 4, 2, "Up skips the separator"},
      {"type b\n", 0, 1, "letters select at once in either case"},
      {"type E\n", 0, 4, ""},
      {"type a\ntype F\ntype Z\ntype d\nEnter", 2, 2, "letters of headings, disabled items, separators or no item do nothing"},
      {"Right\nLeft\nF1\nEnter", 2, 2, "outside paged mode the side arrows are ignored"},
      {"Esc", 2, MENU_ESCAPED, "Esc leaves"},
  };
  for (const RunCase& c : cases) {
    MenuKit kit(c.keys);
    EXPECT_EQ(kit.ui.run_menu(kit.menu, c.start), c.result) << c.keys << ": " << c.story;
    if (c.result >= 0) {
      EXPECT_EQ(kit.bars(), std::vector<int>{c.result}) << c.keys;
    }
    EXPECT_EQ(kit.screen().cursor_shape, (platform::CursorShape{6, 7})) << "the cursor is shown again";
  }
}

TEST(Menu, ACoveredMenuComesOnTopWhenRun) {
  MenuKit kit("Down\nEnter");
  const auto under_cover = kit.ui.save_rect(0, 0, 24, 79);
  const WindowHandle cover = kit.ui.open_window(0, 0, 12, 40, FRAME_SINGLE);
  const auto cover_cells = kit.ui.save_rect(0, 0, 12, 40);
  EXPECT_EQ(kit.ui.run_menu(kit.menu, 1), 2);
  EXPECT_EQ(kit.ui.top_window(), kit.ui.menu_window(kit.menu));
  EXPECT_EQ(kit.bars(), std::vector<int>{2});
  kit.ui.close_menu(kit.menu);
  EXPECT_EQ(kit.ui.save_rect(0, 0, 12, 40), cover_cells) << "the cover is intact beneath";
  kit.ui.close_window(cover);
  EXPECT_NE(kit.ui.save_rect(0, 0, 24, 79), under_cover) << "the menu is gone";
}

TEST(Menu, EscLeavesNoBar) {
  MenuKit kit("Down\nEsc");
  EXPECT_EQ(kit.ui.run_menu(kit.menu, 1), MENU_ESCAPED);
  EXPECT_TRUE(kit.bars().empty());
  EXPECT_EQ(kit.ui.menu_current(kit.menu), MENU_ESCAPED);
}

TEST(Menu, ControlCharacterNeverChoosesWhatCannotBeChosen) {
  std::vector<platform::ScriptCommand> keys(2);
  keys[0].key = platform::plain_key(NOT_SELECTABLE);  // the mark of unselectable items, typed as Ctrl-A
  keys[1].key = platform::plain_key(platform::key::ENTER);
  Kit kit(std::move(keys));
  const MenuWindow m = kit.ui.open_menu(MENU_ROW, MENU_COL, "", MIXED, FRAME_SINGLE);
  EXPECT_EQ(kit.ui.run_menu(m, 2), 2);
}

TEST(Menu, PagedModeReportsTheSideArrowsAtOnce) {
  struct {
    std::string_view keys;
    int result;
    int bar;
  } cases[] = {{"Right", MENU_RIGHT, 2}, {"Left", MENU_LEFT, 2}, {"Down\nRight", MENU_RIGHT, 4}, {"Enter", 2, 2}};
  for (const auto& c : cases) {
    MenuKit kit(c.keys);
    EXPECT_EQ(kit.ui.run_menu(kit.menu, paged_start(2)), c.result) << c.keys;
    EXPECT_EQ(paged_start(2), -3);
    EXPECT_EQ(kit.bars(), std::vector<int>{c.bar}) << c.keys << ": the bar stays painted";
    EXPECT_EQ(kit.ui.menu_current(kit.menu), c.bar);
  }
}

TEST(Menu, ImmediateModeChoosesWithoutReadingAKey) {
  struct {
    int item, result;
  } cases[] = {{2, 2}, {3, 4}, {5, 1}, {20, 1}};  // a separator or '#' item passes on to the next that can be chosen
  for (const auto& c : cases) {
    MenuKit kit("type X\n");
    EXPECT_EQ(kit.ui.run_menu(kit.menu, immediate_start(c.item)), c.result) << c.item;
    EXPECT_EQ(kit.bars(), std::vector<int>{c.result});
    EXPECT_EQ(kit.machine.read_key(), platform::plain_key('X')) << "the key is still waiting";
  }
  EXPECT_EQ(immediate_start(2), 27);
}

TEST(Menu, MouseMovesTheBarAndClicks) {
  struct {
    std::string_view keys;
    int result;
  } cases[] = {
      {"mouse move 0 31\nmouse release left", 2},
      {"mouse move 0 -40\nmouse release left", 4},
      {"mouse move 0 20\nmouse release left", 1},
      {"mouse release right", MENU_ESCAPED},
  };
  for (const auto& c : cases) {
    MenuKit kit(c.keys);
    kit.ui.setup_mouse(MOUSE_CALL_MASK);
    EXPECT_EQ(kit.ui.run_menu(kit.menu, 1), c.result) << c.keys;
  }
}

TEST(Menu, ElevenMenusDoNotFitAndTheRefusalChangesNothing) {
  Kit kit;
  const Items items = {"item"};
  for (int i = 0; i < MENU_SLOTS; ++i) ASSERT_EQ(kit.ui.open_menu(i, i, "", items, FRAME_SINGLE), i);
  const auto screen = kit.screen().cells;
  const int windows = kit.ui.open_window_count();
  EXPECT_EQ(kit.ui.open_menu(12, 0, "", items, FRAME_SINGLE), NO_MENU);
  EXPECT_EQ(kit.screen().cells, screen);
  EXPECT_EQ(kit.ui.open_window_count(), windows);
  EXPECT_EQ(kit.ui.top_window(), 9);
}

TEST(Menu, RefusedWhenTheItemsOrTheWindowCannotBe) {
  Kit kit;
  const Items none;
  const Items too_many(25, "x");
  static const std::string wide(76, 'w');
  const Items too_wide = {wide};
  EXPECT_EQ(kit.ui.open_menu(0, 0, "", none, FRAME_SINGLE), NO_MENU);
  EXPECT_EQ(kit.ui.open_menu(0, 0, "", too_many, FRAME_SINGLE), NO_MENU);
  EXPECT_EQ(kit.ui.open_menu(0, 0, "", too_wide, FRAME_SINGLE), NO_MENU) << "wider than the screen";
  EXPECT_EQ(kit.ui.open_menu(0, 0, "", Items{"x"}, FRAME_SINGLE), 0) << "the refusals left the slots free";
  for (int i = 0; i < WINDOW_COUNT - 1; ++i) kit.ui.open_window(0, 0, 2, 2, FRAME_NONE);
  EXPECT_EQ(kit.ui.open_menu(5, 5, "", Items{"x"}, FRAME_SINGLE), NO_MENU) << "no window left";
  EXPECT_EQ(kit.ui.menu(1).item_count, 0);
}

TEST(Menu, CloseBringsBackTheScreenAndFreesTheSlot) {
  MenuKit kit("");
  kit.ui.close_menu(kit.menu);
  EXPECT_EQ(kit.screen().cells, Kit().screen().cells);
  EXPECT_EQ(kit.ui.menu(kit.menu).item_count, 0);
  EXPECT_EQ(kit.ui.open_window_count(), 0);
}

TEST(Menu, MouseIsKeptOnTheItemCells) {
  Kit kit("mouse release middle");  // a script with mouse events gives the machine a mouse
  kit.ui.setup_mouse(MOUSE_CALL_MASK);
  const Items items = {"#Heading", "Longest item here", "x"};
  kit.ui.limit_mouse_to_menu(10, 19, items);
  auto& mouse = kit.machine.mouse();
  mouse.hardware_motion(-10000, -10000);
  EXPECT_EQ(mouse.x(), 20 * 8);
  EXPECT_EQ(mouse.y(), 11 * 8);
  mouse.hardware_motion(10000, 10000);
  EXPECT_EQ(mouse.x(), (19 + 17 + 2) * 8);
  EXPECT_EQ(mouse.y(), 13 * 8);
}

}  // namespace
}  // namespace tw::test

#include "ui/menu_arrows.h"

namespace tw {
namespace {

TEST(MenuArrows, BrightWhereTheChainGoesOn) {
  struct Case {
    MenuChainPosition position;
    std::uint8_t left, right;
  };
  const Case cases[] = {{MenuChainPosition::first, 0x6F, 0xEE},
                        {MenuChainPosition::middle, 0xEE, 0xEE},
                        {MenuChainPosition::last, 0xEE, 0x6F}};
  for (const auto& c : cases) {
    platform::HeadlessPlatform machine({});
    CurrentSettings settings;
    TextUi ui(machine, settings);
    draw_menu_arrows(ui, 10, 5, c.position);
    EXPECT_EQ(machine.text().at(5, 10), (platform::Cell{27, c.left}));
    EXPECT_EQ(machine.text().at(5, 17), (platform::Cell{26, c.right}));
  }
}

}  // namespace
}  // namespace tw
