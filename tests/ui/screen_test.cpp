// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace tw::test {
namespace {

struct FrameCase {
  int style;
  std::string_view top, middle, bottom;  // a 4 x 3 box, row by row
};

TEST(Frames, EveryStyleDrawsItsCornersAndSides) {
  const FrameCase cases[] = {
      {FRAME_SINGLE, "\332\304\304\277", "\263  \263", "\300\304\304\331"},
      {FRAME_DOUBLE_HORIZONTAL, "\325\315\315\270", "\263  \263", "\324\315\315\276"},
      {FRAME_DOUBLE, "\311\315\315\273", "\272  \272", "\310\315\315\274"},
      {FRAME_DOUBLE_VERTICAL, "\326\304\304\267", "\272  \272", "\323\304\304\275"},
      {FRAME_PLAIN, "+--+", "|  |", "+--+"},
      {177, "\261\261\261\261", "\261  \261", "\261\261\261\261"},
  };
  for (const FrameCase& c : cases) {
    Kit kit;
    kit.ui.set_text_attr(0x1E);
    kit.ui.draw_box(3, 5, 5, 8, c.style);
    EXPECT_EQ(kit.text(3, 5, 4), c.top) << "style " << c.style;
    EXPECT_EQ(kit.text(4, 5, 4), c.middle) << "style " << c.style;
    EXPECT_EQ(kit.text(5, 5, 4), c.bottom) << "style " << c.style;
    EXPECT_EQ(kit.attr(3, 5), 0x1E);
    EXPECT_EQ(kit.attr(4, 6), 0x07) << "the inside is not touched";
  }
}

TEST(Frames, WholeScreenFrameEndsAtTheLastCellWithoutScrolling) {
  Kit kit;
  kit.ui.draw_box(0, 0, 24, 79, FRAME_DOUBLE);
  EXPECT_EQ(kit.screen().at(0, 0).ch, 201);
  EXPECT_EQ(kit.screen().at(0, 79).ch, 187);
  EXPECT_EQ(kit.screen().at(24, 0).ch, 200);
  EXPECT_EQ(kit.screen().at(24, 79).ch, 188);
  EXPECT_EQ(kit.screen().at(12, 79).ch, 186);
  EXPECT_EQ(kit.cursor(), std::make_pair(24, 79));
}

struct LineCase {
  int style;
  std::string_view horizontal, vertical;  // start, line, end
};

TEST(Frames, LinesAcrossAFrameUseTheJunctionsOfItsStyle) {
  const LineCase cases[] = {
      {FRAME_SINGLE, "\303\304\264", "\302\263\301"},
      {FRAME_DOUBLE_HORIZONTAL, "\306\315\265", "\321\263\317"},
      {FRAME_DOUBLE, "\314\315\271", "\313\272\312"},
      {FRAME_DOUBLE_VERTICAL, "\307\304\266", "\322\272\320"},
      {FRAME_PLAIN, "+-+", "+|+"},
      {'*', "***", "***"},
  };
  for (const LineCase& c : cases) {
    Kit kit;
    kit.ui.draw_hline(2, 10, 12, c.style);
    kit.ui.draw_vline(40, 5, 7, c.style);
    EXPECT_EQ(kit.text(2, 10, 3), c.horizontal) << "style " << c.style;
    const std::string vertical{static_cast<char>(kit.screen().at(5, 40).ch), static_cast<char>(kit.screen().at(6, 40).ch),
                               static_cast<char>(kit.screen().at(7, 40).ch)};
    EXPECT_EQ(vertical, c.vertical) << "style " << c.style;
  }
}

TEST(TextFormat, TrimPadAndCentre) {
  EXPECT_EQ(center_text("May", 22), std::string(9, ' ') + "May" + std::string(10, ' '));
  EXPECT_EQ(center_text("June", 22), std::string(9, ' ') + "June" + std::string(9, ' '));
  EXPECT_EQ(center_text("too long", 4), "too long");
  EXPECT_EQ(pad_text("  Ocean  ", 8), "Ocean   ");
  EXPECT_EQ(pad_text("Ocean", 3), "Ocean");
  struct {
    std::string_view in, out;
  } trims[] = {{"", ""}, {"    ", ""}, {" a b ", "a b"}, {"\tCape May\r\n", "Cape May"}, {"x", "x"}};
  for (const auto& t : trims) EXPECT_EQ(trim_text(t.in), t.out) << '"' << t.in << '"';
}

TEST(Colours, SetTextAttrMinusOneOnlyReports) {
  Kit kit;
  EXPECT_EQ(kit.ui.set_text_attr(0x1E), 0x1E);
  EXPECT_EQ(kit.ui.set_text_attr(-1), 0x1E);
  EXPECT_EQ(kit.ui.text_attr_current(), 0x1E);
  EXPECT_EQ(kit.ui.frame_attr_current(), 0x1E);
}

TEST(Colours, MonochromeAdaptation) {
  struct {
    std::uint8_t colour, mono;
  } cases[] = {
      {0x1E, 0x0F},  // yellow on blue: bright normal
      {0x70, 0x70},  // black on grey stays inverse
      {0x71, 0x70},  // coloured text on grey: inverse
      {0x17, 0x07},  // white text: normal whatever the background
      {0x4E, 0x0F},  // coloured text on red: normal, bright kept
      {0xB0, 0xF0},  // black on cyan, blinking: inverse, blink kept
      {0x00, 0x00},  // black on black stays
  };
  for (const auto& c : cases) EXPECT_EQ(monochrome_attr(c.colour), c.mono) << std::hex << int(c.colour);

  Kit colour;
  EXPECT_FALSE(colour.ui.plain_copy());
  EXPECT_EQ(colour.ui.set_text_attr(0x1E), 0x1E);
  Kit mono("", 7);
  EXPECT_TRUE(mono.ui.plain_copy());
  EXPECT_EQ(mono.ui.set_text_attr(0x1E), 0x0F);
  mono.ui.normal_cursor();
  EXPECT_EQ(mono.screen().cursor_shape, (platform::CursorShape{12, 13}));
  EXPECT_TRUE(Kit("", 2).ui.plain_copy());
}

TEST(Cells, AdvancingStopsAtTheRowEndAndRepeatsRunOn) {
  Kit kit;
  kit.ui.set_cursor(0, 78);
  kit.ui.write_text("abc", 0x1E);  // the 'c' falls off the row
  EXPECT_EQ(kit.text(0, 78, 2), "ab");
  EXPECT_EQ(kit.screen().at(1, 0).ch, ' ');
  EXPECT_EQ(kit.cursor(), std::make_pair(0, 81));

  kit.ui.set_cursor(1, 78);
  kit.ui.write_cell_repeat('#', 0x4E, 4);
  EXPECT_EQ(kit.text(1, 78, 2) + kit.text(2, 0, 3), "####\x20");
  EXPECT_EQ(kit.cursor(), std::make_pair(1, 78));

  kit.ui.set_cursor(24, 78);
  kit.ui.write_cell_repeat('#', 0x4E, 10);  // the run stops at the screen's end
  EXPECT_EQ(kit.text(24, 78, 2), "##");

  const auto before = kit.screen().cells;
  kit.ui.set_cursor(30, 0);  // parked off the screen: nothing is written
  kit.ui.write_cell('X', 0x4E);
  kit.ui.write_cell_repeat('X', 0x4E, 5);
  EXPECT_EQ(kit.screen().cells, before);
}

TEST(Cells, WriteTextAtUsesTheCurrentAttribute) {
  Kit kit;
  kit.ui.set_text_attr(0x1F);
  kit.ui.write_text_at(4, 10, "Ok");
  EXPECT_EQ(kit.text(4, 10, 2), "Ok");
  EXPECT_EQ(kit.attr(4, 11), 0x1F);
  EXPECT_EQ(kit.cursor(), std::make_pair(4, 12));
}

TEST(Cells, ScrollUpDownAndClear) {
  Kit kit;
  for (int r = 0; r < 4; ++r) kit.ui.set_cursor(r, 0), kit.ui.write_text(std::string(1, char('a' + r)) + "xx", 0x07);
  kit.ui.bios_scroll(0, 0, 3, 1, 0, 1, 0x1E);  // columns 0 and 1 only
  EXPECT_EQ(kit.text(0, 0, 3), "bxx");
  EXPECT_EQ(kit.text(2, 0, 3), "dxx");
  EXPECT_EQ(kit.text(3, 0, 3), "  x");
  EXPECT_EQ(kit.attr(3, 0), 0x1E);
  kit.ui.bios_scroll(0, 0, 3, 2, 1, 2, 0x4E);
  EXPECT_EQ(kit.text(0, 0, 3), "   ");
  EXPECT_EQ(kit.text(2, 0, 3), "bxx");
  EXPECT_EQ(kit.text(3, 0, 3), "cxx");
  kit.ui.clear_screen(0x1E);
  EXPECT_EQ(kit.text(2, 0, 3), "   ");
  EXPECT_TRUE(kit.row_attrs_are(24, 0, 80, 0x1E));
  EXPECT_EQ(kit.cursor(), std::make_pair(0, 0));
}

TEST(ScreenMemory, RectanglesAndTheWholeScreenComeBackExactly) {
  Kit kit;
  kit.fill_pattern();
  const auto original = kit.screen().cells;
  const auto saved = kit.ui.save_rect(3, 70, 6, 79);
  ASSERT_EQ(saved.size(), 40u);
  EXPECT_EQ(saved[11], kit.screen().at(4, 71));
  kit.ui.save_screen();
  kit.ui.clear_screen(0x1E);
  kit.ui.restore_rect(3, 70, 6, 79, saved);
  EXPECT_EQ(kit.screen().at(4, 71), original[4 * 80 + 71]);
  EXPECT_EQ(kit.attr(2, 70), 0x1E);
  kit.ui.restore_screen();
  EXPECT_EQ(kit.screen().cells, original);
}

TEST(Cursor, SavedPositionAndShapes) {
  Kit kit;
  kit.ui.set_cursor(12, 34);
  EXPECT_EQ(kit.ui.save_cursor_pos(), (12 << 8) | 34);
  kit.ui.set_cursor(1, 1);
  kit.ui.restore_cursor_pos(0);  // 0: the saved position
  EXPECT_EQ(kit.cursor(), std::make_pair(12, 34));
  kit.ui.restore_cursor_pos((3 << 8) | 4);
  EXPECT_EQ(kit.cursor(), std::make_pair(3, 4));
  kit.ui.hide_cursor();
  EXPECT_TRUE(kit.screen().cursor_shape.hidden());
  kit.ui.normal_cursor();
  EXPECT_EQ(kit.screen().cursor_shape, (platform::CursorShape{6, 7}));
}

TEST(Beep, SwitchesTheSpeakerOnAboveHearing) {
  Kit kit;
  kit.ui.beep();
  EXPECT_EQ(kit.machine.speaker_frequency(), 33000);
  EXPECT_EQ(kit.machine.beeps(), 1);
}

}  // namespace
}  // namespace tw::test
