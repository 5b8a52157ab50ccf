// SPDX-License-Identifier: GPL-2.0-or-later
// The test cards compared pixel for pixel with the pictures in golden/
// (TIDEWICKER_UPDATE_GOLDEN=1 writes new ones: tests/golden_files.h); and
// the golden comparisons' own rewrite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/golden_picture.h"
#include "tests/graphics/test_card.h"
#include "tests/scratch_directory.h"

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

// An environment variable set for the lifetime of the object (unset for
// nullptr), the old value put back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A rewrite writes the golden file and fails, for pictures and texts alike;
// the comparison that follows without the variable passes, and one of
// something else fails.
TEST(GoldenFiles, ARewriteIsNeverAPass) {
  testing::ScratchDirectory dir("tidewicker-golden-");
  ASSERT_FALSE(dir.path().empty());
  GraphicsSurface picture(16, 8, 16);
  picture.set_pixel(3, 2, 14);
  GraphicsSurface other(16, 8, 16);
  const auto text_file = dir.path() / "screen.txt";
  {
    ScopedVariable update("TIDEWICKER_UPDATE_GOLDEN", "1");
    const auto rewrite = testing::matches_golden_file(picture, dir.path(), "picture.png");
    EXPECT_FALSE(rewrite);
    EXPECT_NE(std::string(rewrite.message()).find("rewrote"), std::string::npos) << rewrite.message();
    EXPECT_FALSE(testing::matches_golden_text("line 1\nline 2\n", text_file, "screen"));
  }
  ScopedVariable compare("TIDEWICKER_UPDATE_GOLDEN", nullptr);
  ScopedVariable scratch_tmp("TMPDIR", dir.path().c_str());  // where a differing picture is put for a look
  EXPECT_TRUE(testing::matches_golden_file(picture, dir.path(), "picture.png"));
  EXPECT_FALSE(testing::matches_golden_file(other, dir.path(), "picture.png"));
  EXPECT_TRUE(testing::matches_golden_text("line 1\nline 2\n", text_file, "screen"));
  const auto differs = testing::matches_golden_text("line 1\nline two\n", text_file, "screen");
  EXPECT_FALSE(differs);
  EXPECT_NE(std::string(differs.message()).find("line 2\n  expected: line 2\n  actual:   line two"), std::string::npos)
      << differs.message();
  EXPECT_FALSE(testing::matches_golden_text("", dir.path() / "none.txt", "screen")) << "a missing golden file";
}

}  // namespace
}  // namespace tw::platform
