// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "tests/ui/ui_fixture.h"

namespace tw::test {
namespace {

using platform::Cell;

// What the screen must show for a stack of windows: the background with each
// window's own cells painted over it from the bottom of the stack up.
struct StackModel {
  std::array<Cell, 2000> background{};
  std::map<WindowHandle, std::vector<Cell>> contents;  // each window's own cells, taken while it was on top

  void take(Kit& kit, WindowHandle h) {
    const WindowRecord& w = kit.ui.window(h);
    contents[h] = kit.ui.save_rect(w.top, w.left, w.bottom, w.right);
  }
  std::array<Cell, 2000> expected(Kit& kit, std::initializer_list<WindowHandle> bottom_up) const {
    auto cells = background;
    for (const WindowHandle h : bottom_up) {
      const WindowRecord& w = kit.ui.window(h);
      const std::vector<Cell>& own = contents.at(h);
      const int width = w.right - w.left + 1;
      for (int r = w.top; r <= w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c)
          cells[static_cast<std::size_t>(r * 80 + c)] = own[static_cast<std::size_t>((r - w.top) * width + c - w.left)];
    }
    return cells;
  }
};

TEST(Windows, OneInsideRowAndClampedGoto) {
  Kit kit;
  const WindowHandle h = kit.ui.open_window(11, 12, 13, 44, FRAME_DOUBLE_HORIZONTAL);
  ASSERT_EQ(h, 0);
  EXPECT_EQ(kit.ui.window_rows(h), 0);
  EXPECT_EQ(kit.ui.window_cols(h), 30);
  kit.ui.window_goto(h, 1, 2);  // row 1 is clamped onto the only inside row
  EXPECT_EQ(kit.cursor(), std::make_pair(12, 15));
  kit.ui.window_goto(h, 0, 99);
  EXPECT_EQ(kit.cursor(), std::make_pair(12, 43));
}

TEST(Windows, OpenSavesClearsAndFramesCloseRestores) {
  Kit kit;
  kit.fill_pattern();
  const auto original = kit.screen().cells;
  kit.ui.set_window_colours(0x1F, 0x6E);
  const WindowHandle h = kit.ui.open_window(2, 3, 6, 20, FRAME_SINGLE);
  EXPECT_EQ(kit.screen().at(2, 3), (Cell{218, 0x6E}));
  EXPECT_EQ(kit.screen().at(4, 10), (Cell{' ', 0x1F}));
  EXPECT_EQ(kit.screen().at(7, 10), original[7 * 80 + 10]);
  EXPECT_EQ(kit.cursor(), std::make_pair(3, 4));
  EXPECT_EQ(kit.ui.close_window(h), 0);
  EXPECT_EQ(kit.screen().cells, original);
  EXPECT_EQ(kit.cursor(), std::make_pair(0, 0)) << "the last window closed";
  EXPECT_EQ(kit.ui.close_window(h), -1);
  EXPECT_EQ(kit.ui.raise_window(h), -1);
  EXPECT_EQ(kit.ui.window_print(h, "x"), -1);
}

TEST(Windows, ThreeOverlappingWindowsRaiseAndCloseExactly) {
  Kit kit;
  kit.fill_pattern();
  StackModel model;
  model.background = kit.screen().cells;
  const WindowHandle first = kit.ui.open_window(2, 2, 10, 30, FRAME_SINGLE);
  kit.ui.window_print(first, "first window");
  model.take(kit, first);
  kit.ui.set_window_colours(0x70, 0x6E);
  const WindowHandle second = kit.ui.open_window(5, 10, 14, 40, FRAME_DOUBLE);
  kit.ui.window_print(second, "second window");
  model.take(kit, second);
  kit.ui.set_window_colours(0x4E, 0x4E);
  const WindowHandle third = kit.ui.open_window(8, 20, 18, 50, FRAME_PLAIN);
  kit.ui.window_print(third, "third");
  model.take(kit, third);
  ASSERT_EQ(kit.screen().cells, model.expected(kit, {first, second, third}));

  kit.ui.window_print(first, " raised");  // brings the first on top
  EXPECT_EQ(kit.ui.top_window(), first);
  model.take(kit, first);
  EXPECT_EQ(kit.screen().cells, model.expected(kit, {second, third, first}));
  EXPECT_EQ(kit.text(3, 3, 19), "first window raised");
  EXPECT_EQ(kit.cursor(), std::make_pair(3, 22)) << "the raised window's cursor";

  EXPECT_EQ(kit.ui.close_window(second), 0);  // from the bottom of the stack
  EXPECT_EQ(kit.screen().cells, model.expected(kit, {third, first}));
  EXPECT_EQ(kit.ui.window(first).below, third);
  EXPECT_EQ(kit.ui.window(third).below, NO_WINDOW);

  kit.ui.close_window(first);
  EXPECT_EQ(kit.screen().cells, model.expected(kit, {third}));
  kit.ui.close_window(third);
  EXPECT_EQ(kit.screen().cells, model.background);
  EXPECT_EQ(kit.ui.top_window(), NO_WINDOW);
}

TEST(Windows, TwentySixthWindowIsRefusedLeavingEverythingAsItWas) {
  Kit kit;
  for (int i = 0; i < WINDOW_COUNT; ++i) ASSERT_EQ(kit.ui.open_window(i % 20, i, i % 20 + 2, i + 10, FRAME_SINGLE), i);
  const auto screen = kit.screen().cells;
  const auto cursor = kit.cursor();
  EXPECT_EQ(kit.ui.open_window(0, 0, 5, 5, FRAME_SINGLE), NO_WINDOW);
  EXPECT_EQ(kit.screen().cells, screen);
  EXPECT_EQ(kit.cursor(), cursor);
  EXPECT_EQ(kit.ui.top_window(), 24);
  EXPECT_EQ(kit.ui.open_window_count(), 25);
  // A freed record is taken again, the lowest first.
  kit.ui.close_window(7);
  EXPECT_EQ(kit.ui.open_window(0, 0, 5, 5, FRAME_SINGLE), 7);
}

TEST(Windows, RectangleOffTheScreenIsRefused) {
  Kit kit;
  EXPECT_EQ(kit.ui.open_window(20, 0, 25, 10, FRAME_SINGLE), NO_WINDOW);
  EXPECT_EQ(kit.ui.open_window(0, 70, 3, 80, FRAME_SINGLE), NO_WINDOW);
  EXPECT_EQ(kit.ui.open_window(5, 5, 4, 10, FRAME_SINGLE), NO_WINDOW);
  EXPECT_EQ(kit.ui.open_window_count(), 0);
}

TEST(Windows, PrintWrapsAndScrollsTheRegion) {
  Kit kit;
  const WindowHandle h = kit.ui.open_window(0, 0, 4, 41, FRAME_SINGLE);  // 3 rows of 40
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty.push_back(static_cast<char>('0' + i % 10));
  kit.ui.window_print(h, eighty);
  EXPECT_EQ(kit.text(1, 1, 40), eighty.substr(0, 40));
  EXPECT_EQ(kit.text(2, 1, 40), eighty.substr(40));
  EXPECT_EQ(kit.ui.window(h).cur_row, 2);
  EXPECT_EQ(kit.ui.window(h).cur_col, 0);
  kit.ui.window_print(h, "third\nfourth");  // the line feed on the last row scrolls up
  EXPECT_EQ(kit.text(1, 1, 40), eighty.substr(40));
  EXPECT_EQ(kit.text(2, 1, 6), "third ");
  EXPECT_EQ(kit.text(3, 1, 6), "fourth");
  EXPECT_EQ(kit.screen().at(2, 0).ch, 179) << "the frame is not scrolled";
  EXPECT_EQ(kit.screen().at(4, 1).ch, 196);
}

TEST(Windows, ControlCharacters) {
  Kit kit;
  const WindowHandle h = kit.ui.open_window(0, 0, 4, 21, FRAME_SINGLE);  // 3 rows of 20, last column 19
  kit.ui.window_print(h, "ab\tc\rX");
  EXPECT_EQ(kit.text(1, 1, 11), "Xb        c");
  kit.ui.window_print(h, "\n0123456789012\tT");  // a tab past the last column returns to column 0
  EXPECT_EQ(kit.text(2, 1, 13), "T123456789012");
  kit.ui.window_print(h, "\fZ");
  EXPECT_EQ(kit.text(1, 1, 3), "Z  ");
  EXPECT_EQ(kit.text(2, 1, 3), "   ");
}

TEST(Windows, TitlesAndFootersByAlignment) {
  Kit kit;
  const WindowHandle h = kit.ui.open_window(7, 18, 16, 59, FRAME_DOUBLE);  // the main menu's frame
  kit.ui.window_title(h, "\271 Tidewickers \314", 0);
  EXPECT_EQ(kit.text(7, 31, 15), "\271 Tidewickers \314");
  kit.ui.window_footer(h, "ab", 1);
  kit.ui.window_footer(h, "yz", 2);
  EXPECT_EQ(kit.text(16, 18, 4), "\310\315ab");
  EXPECT_EQ(kit.text(16, 55, 5), "yz\315\315\274");
  EXPECT_EQ(kit.screen().cursor_row, 30) << "parked out of sight";

  const WindowHandle narrow = kit.ui.open_window(0, 0, 2, 5, FRAME_SINGLE);
  kit.ui.window_title(narrow, "longer", 0);  // runs over the corners
  EXPECT_EQ(kit.text(0, 0, 6), "longer");

  const WindowHandle bare = kit.ui.open_window(20, 0, 22, 9, FRAME_NONE);
  const auto before = kit.screen().cells;
  kit.ui.window_title(bare, "title", 0);
  EXPECT_EQ(kit.screen().cells, before);
  EXPECT_EQ(kit.ui.window_reframe(bare, FRAME_SINGLE), -1);
}

TEST(Windows, LinesAndReframeJoinTheFrame) {
  Kit kit;
  kit.ui.set_window_colours(0x70, 0x6E);
  const WindowHandle h = kit.ui.open_window(2, 2, 8, 12, FRAME_DOUBLE);
  kit.ui.window_hline(h, 1);
  kit.ui.window_vline(h, 3);
  EXPECT_EQ(kit.text(4, 2, 3), "\314\315\315");
  EXPECT_EQ(kit.screen().at(4, 12).ch, 185);
  EXPECT_EQ(kit.screen().at(2, 6).ch, 203);
  EXPECT_EQ(kit.screen().at(8, 6).ch, 202);
  EXPECT_EQ(kit.attr(4, 5), 0x6E);
  kit.ui.window_footer(h, "msg", 0);
  EXPECT_EQ(kit.ui.window_reframe(h, FRAME_SINGLE), 1);
  EXPECT_EQ(kit.text(8, 2, 11), "\300" + std::string(9, '\304') + "\331") << "the footer is erased";
  EXPECT_EQ(kit.ui.window(h).frame_style, FRAME_SINGLE);
}

TEST(Windows, ShadowDarkensTheStripsAndComesOff) {
  Kit kit;
  kit.fill_pattern();
  const auto original = kit.screen().cells;
  const WindowHandle h = kit.ui.open_shadowed_window(5, 10, 8, 20, FRAME_SINGLE);
  const std::pair<int, int> darkened[] = {{6, 21}, {9, 22}, {9, 12}, {9, 20}};
  for (const auto& [row, col] : darkened) {
    EXPECT_EQ(kit.screen().at(row, col).ch, original[static_cast<std::size_t>(row * 80 + col)].ch);
    EXPECT_EQ(kit.attr(row, col), SHADOW_ATTR) << row << ',' << col;
  }
  const std::pair<int, int> untouched[] = {{5, 21}, {9, 11}, {9, 23}, {10, 15}};
  for (const auto& [row, col] : untouched)
    EXPECT_EQ(kit.screen().at(row, col), original[static_cast<std::size_t>(row * 80 + col)]) << row << ',' << col;
  kit.ui.close_shadowed_window(h);
  EXPECT_EQ(kit.screen().cells, original);

  // At the screen's edge the shadow is cut off.
  const WindowHandle edge = kit.ui.open_shadowed_window(20, 70, 24, 79, FRAME_SINGLE);
  kit.ui.close_shadowed_window(edge);
  EXPECT_EQ(kit.screen().cells, original);
}

TEST(Windows, ShadowFollowsItsWindowUpTheStack) {
  Kit kit;
  kit.fill_pattern();
  StackModel model;
  model.background = kit.screen().cells;
  const WindowHandle shadowed = kit.ui.open_shadowed_window(5, 10, 8, 20, FRAME_SINGLE);
  const WindowHandle cover = kit.ui.open_window(7, 18, 12, 30, FRAME_DOUBLE);  // over the shadow
  kit.ui.window_print(cover, "cover");
  model.take(kit, cover);
  kit.ui.window_print(shadowed, "up");  // raised: the shadow is cast over the cover now
  EXPECT_EQ(kit.attr(9, 22), SHADOW_ATTR);
  EXPECT_EQ(kit.screen().at(9, 22).ch, model.contents[cover][2 * 13 + 4].ch);
  kit.ui.close_shadowed_window(shadowed);
  EXPECT_EQ(kit.screen().cells, model.expected(kit, {cover}));
  kit.ui.close_window(cover);
  EXPECT_EQ(kit.screen().cells, model.background);
}

// A window raised over the shadow of one above it in the stack: the shadow
// goes under it with its window and comes back with it, so that whichever
// closes first, nothing of either is left behind.
TEST(Windows, ShadowsOfTheWindowsAboveGoAndComeWithThem) {
  for (const bool lower_first : {true, false}) {
    Kit kit;
    kit.fill_pattern();
    StackModel model;
    model.background = kit.screen().cells;
    const WindowHandle lower = kit.ui.open_shadowed_window(5, 10, 12, 30, FRAME_SINGLE);
    kit.ui.window_print(lower, std::string(60, 'L'));
    model.take(kit, lower);
    const WindowHandle upper = kit.ui.open_shadowed_window(3, 5, 8, 20, FRAME_DOUBLE);  // its shadow falls on lower
    kit.ui.window_print(upper, "upper");
    model.take(kit, upper);

    kit.ui.window_print(lower, "");  // raised over upper and its shadow
    const auto raised = kit.screen().cells;
    const auto expected = model.expected(kit, {upper, lower});
    for (int r = 5; r <= 12; ++r)
      for (int c = 10; c <= 30; ++c)
        ASSERT_EQ(raised[static_cast<std::size_t>(r * 80 + c)], expected[static_cast<std::size_t>(r * 80 + c)])
            << "the raised window at " << r << ',' << c;
    EXPECT_EQ(kit.attr(13, 20), SHADOW_ATTR) << "the raised window casts its own shadow";

    kit.ui.close_shadowed_window(lower_first ? lower : upper);
    kit.ui.close_shadowed_window(lower_first ? upper : lower);
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(kit.screen().cells[static_cast<std::size_t>(i)], model.background[static_cast<std::size_t>(i)])
          << "left behind at " << i / 80 << ',' << i % 80 << (lower_first ? " (lower closed first)" : " (upper first)");
  }
}

TEST(Windows, ScrollRegionInsertAndDeleteLines) {
  Kit kit;
  const WindowHandle h = kit.ui.open_window(0, 0, 5, 5, FRAME_SINGLE);  // 4 rows of 4
  for (int row = 0; row < 4; ++row) kit.ui.window_print_at(h, row, 0, std::string(3, static_cast<char>('a' + row)));
  kit.ui.window_set_scroll_region(h, 1, 2);
  kit.ui.window_goto(h, 1, 0);
  kit.ui.window_insert_line(h);
  EXPECT_EQ(kit.text(2, 1, 4) + kit.text(3, 1, 4) + kit.text(4, 1, 4), "    bbb ddd ");
  kit.ui.window_delete_line(h);
  EXPECT_EQ(kit.text(2, 1, 4) + kit.text(3, 1, 4) + kit.text(4, 1, 4), "bbb     ddd ");
  kit.ui.window_clear(h);
  EXPECT_EQ(kit.text(1, 1, 4) + kit.text(2, 1, 4), "aaa     ");
  EXPECT_EQ(kit.cursor(), std::make_pair(2, 1));
  kit.ui.window_put_char(h, 'x');
  kit.ui.window_put_char(h, platform::key::BACKSPACE);  // back one column, nothing erased
  kit.ui.window_put_char(h, 'y');
  EXPECT_EQ(kit.text(2, 1, 2), "y ");
}

}  // namespace
}  // namespace tw::test
