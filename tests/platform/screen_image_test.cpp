// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/screen_image.h"

#include <gtest/gtest.h>

#include "platform/cp437_glyphs.h"

namespace tw::platform {
namespace {

std::uint32_t rgb(int pc_colour) { return packed_rgb(EGA_PALETTE[static_cast<std::size_t>(pc_colour)]); }

TEST(CursorLines, FollowTheVgaBiosFromEightLineValues) {
  struct Case {
    CursorShape shape;
    bool visible;
    int start, end;
  };
  const Case cases[] = {
      {{6, 7}, true, 13, 14},    // the normal underline stays two lines thin at the bottom
      {{7, 7}, true, 14, 14},
      {{0, 7}, true, 0, 15},     // a full block fills the cell
      {{4, 7}, true, 8, 15},     // the lower half
      {{12, 13}, true, 12, 13},  // values of a taller cell are taken as they are
      {{0x20, 0}, false, 0, 0},  // bit 0x20: off
      {{0x26, 7}, false, 0, 0},
      {{18, 19}, false, 0, 0},   // below the cell: nothing to show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape.start) + "-" + std::to_string(c.shape.end));
    const CursorLines lines = cursor_lines(c.shape);
    EXPECT_EQ(lines.visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(lines.start, c.start);
      EXPECT_EQ(lines.end, c.end);
    }
  }
  const CursorLines split = cursor_lines({7, 1});  // end above start: lines 14 to 15 and 0 to 3
  EXPECT_TRUE(split.covers(15) && split.covers(0) && split.covers(3));
  EXPECT_FALSE(split.covers(8));
}

TEST(TextScreenImage, DrawsGlyphsInTheirColoursWithThePcBlinkAndCursor) {
  TextScreen screen;
  screen.at(0, 0) = Cell{'A', 0x1E};  // yellow on blue
  screen.at(0, 1) = Cell{'B', 0xCE};  // blinking yellow on red (bit 7 blinks; the background stays dark)
  screen.cursor_row = 0;
  screen.cursor_col = 0;
  screen.cursor_shape = {6, 7};
  const auto& a = cp437_glyphs_8x16()['A'];
  const auto& b = cp437_glyphs_8x16()['B'];

  const ScreenImage on = text_screen_image(screen, BlinkPhase{true, true});
  ASSERT_EQ(on.width, 640);
  ASSERT_EQ(on.height, 400);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool cursor = y == 13 || y == 14;
      EXPECT_EQ(on.at(x, y), cursor || glyph_pixel(a[static_cast<std::size_t>(y)], x) ? rgb(14) : rgb(1)) << x << "," << y;
      EXPECT_EQ(on.at(8 + x, y), glyph_pixel(b[static_cast<std::size_t>(y)], x) ? rgb(14) : rgb(4)) << x << "," << y;
    }
  EXPECT_EQ(on.at(16, 0), rgb(0));  // the default cell: light grey on black, a blank

  const ScreenImage off = text_screen_image(screen, BlinkPhase{false, false});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(off.at(x, y), glyph_pixel(a[static_cast<std::size_t>(y)], x) ? rgb(14) : rgb(1));
      EXPECT_EQ(off.at(8 + x, y), rgb(4)) << "the blinking character is away";
    }
}

TEST(TextScreenImage, BlinkPhasesFollowTheVgaTiming) {
  EXPECT_TRUE(blink_phase_at(0).characters_visible);
  EXPECT_TRUE(blink_phase_at(0).cursor_visible);
  EXPECT_FALSE(blink_phase_at(CURSOR_BLINK_HALF_PERIOD_MS).cursor_visible);
  EXPECT_TRUE(blink_phase_at(CURSOR_BLINK_HALF_PERIOD_MS).characters_visible);
  EXPECT_FALSE(blink_phase_at(TEXT_BLINK_HALF_PERIOD_MS).characters_visible);
}

TEST(GraphicsScreenImage, ShowsThe200LineModeTwiceAsTallInTwoColours) {
  GraphicsSurface cga(640, 200, 2);
  cga.set_pixel(5, 3, 4);
  const ScreenImage image = graphics_screen_image(cga);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(image.at(5, 6), rgb(15));
  EXPECT_EQ(image.at(5, 7), rgb(15));
  EXPECT_EQ(image.at(5, 8), rgb(0));

  GraphicsSurface vga(640, 480, 16);
  vga.set_pixel(639, 479, 4);
  const ScreenImage full = graphics_screen_image(vga);
  ASSERT_EQ(full.height, 480);
  EXPECT_EQ(full.at(639, 479), rgb(4));
}

TEST(IntegerViewport, TheLargestWholeScaleThatFitsCentred) {
  struct Case {
    int image_w, image_h, window_w, window_h;
    Viewport expected;
  };
  const Case cases[] = {
      {640, 400, 1280, 960, {0, 80, 1280, 800, 2}},
      {640, 480, 1280, 960, {0, 0, 1280, 960, 2}},
      {640, 350, 1920, 1080, {0, 15, 1920, 1050, 3}},
      {640, 400, 1000, 700, {180, 150, 640, 400, 1}},
      {640, 480, 600, 400, {-20, -40, 640, 480, 1}},  // never below 1
  };
  for (const Case& c : cases) {
    const Viewport v = integer_viewport(c.image_w, c.image_h, c.window_w, c.window_h);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
    EXPECT_EQ(v.scale, c.expected.scale);
  }
}

}  // namespace
}  // namespace tw::platform
