// SPDX-License-Identifier: GPL-2.0-or-later
// The test cards compared pixel for pixel with the pictures in golden/.
// After an intended change of the drawing, run the tests once with
// TIDEWICKER_UPDATE_GOLDEN=1 to write new pictures, and look at them.
#include <gtest/gtest.h>

#include <string>

#include "tests/golden_picture.h"
#include "tests/graphics/test_card.h"

namespace tw::platform {
namespace {

void expect_matches_golden(const GraphicsSurface& s, const std::string& name) {
  EXPECT_TRUE(testing::matches_golden_file(s, testing::golden_dir("tests/graphics"), name));
}

TEST(GoldenPictures, ChartCardInEveryMode) {
  struct Case {
    int mode;
    int height, colours;
    const char* file;
  };
  for (const Case c : {Case{0, 200, 2, "chart_card_200.png"}, Case{1, 350, 16, "chart_card_350.png"},
                       Case{2, 480, 16, "chart_card_480.png"}}) {
    GraphicsSurface s(GRAPHICS_WIDTH, c.height, c.colours);
    GraphicsContext g(s);
    test_card::draw_chart_card(g, c.mode);
    EXPECT_EQ(g.take_error(), GraphicsError::ok);
    expect_matches_golden(s, c.file);
  }
}

TEST(GoldenPictures, FontCard) {
  GraphicsSurface s(test_card::FONT_CARD_WIDTH, test_card::FONT_CARD_HEIGHT, 16);
  GraphicsContext g(s);
  test_card::draw_font_card(g);
  EXPECT_EQ(g.take_error(), GraphicsError::ok);
  expect_matches_golden(s, "font_card.png");
}

TEST(GoldenPictures, GlyphSheet8x8) {
  GraphicsSurface s(test_card::GLYPH_SHEET_WIDTH, test_card::GLYPH_SHEET_WIDTH, 16);
  GraphicsContext g(s);
  test_card::draw_glyph_sheet_8x8(g);
  expect_matches_golden(s, "glyphs_8x8.png");
}

TEST(GoldenPictures, GlyphSheet8x16) {
  GraphicsSurface s(test_card::GLYPH_SHEET_WIDTH, test_card::GLYPH_SHEET_HEIGHT, 16);
  test_card::draw_glyph_sheet_8x16(s);
  expect_matches_golden(s, "glyphs_8x16.png");
}

}  // namespace
}  // namespace tw::platform
