// The test cards compared pixel for pixel with the pictures in golden/.
// After an intended change of the drawing, run the tests once with
// TIDEWICKER_UPDATE_GOLDEN=1 to write new pictures, and look at them.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen_dump.h"
#include "tests/graphics/test_card.h"

namespace tw::platform {
namespace {

std::filesystem::path golden_dir() {
  const char* data = std::getenv("TIDEWICKER_TEST_DATA");
  return std::filesystem::path(data ? data : "tests/graphics") / "golden";
}

bool updating() {
  const char* v = std::getenv("TIDEWICKER_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

// The picture as RGB bytes, or empty when it cannot be read.
std::vector<png_byte> read_rgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

void expect_matches_golden(const GraphicsSurface& s, const std::string& name) {
  const auto path = golden_dir() / name;
  std::string error;
  if (updating()) {
    ASSERT_TRUE(write_png(s, path.string(), error)) << error;
    return;
  }
  int width = 0, height = 0;
  const auto rgb = read_rgb(path, width, height);
  ASSERT_FALSE(rgb.empty()) << "cannot read " << path;
  ASSERT_EQ(width, s.width());
  ASSERT_EQ(height, s.height());
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb shown = s.shown_colour(s.pixel(x, y));
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
      if (Rgb{rgb[i], rgb[i + 1], rgb[i + 2]} == shown) continue;
      if (differing++ == 0) first_x = x, first_y = y;
    }
  }
  if (differing > 0) {
    const auto actual = std::filesystem::temp_directory_path() / ("actual_" + name);
    write_png(s, actual.string(), error);
    ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first_x << ", " << first_y
                  << "); the picture drawn is " << actual;
  }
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
