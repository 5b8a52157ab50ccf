#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace tw::platform {
namespace {

// Reads a sixel image back: the palette's colour numbers per pixel.
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<int> pixels;  // -1 where nothing was drawn
  std::array<Rgb, 16> palette{};
};

DecodedSixel decode_sixel(std::string_view s) {
  DecodedSixel image;
  const auto start = s.find('q');
  EXPECT_EQ(s.substr(0, 2), "\x1BP");
  EXPECT_EQ(s.substr(s.size() - 2), "\x1B\\");
  std::size_t i = start + 1;
  auto number = [&] {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  };
  EXPECT_EQ(s[i++], '"');
  number(), ++i, number(), ++i;
  image.width = number(), ++i;
  image.height = number();
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
  int colour = 0, x = 0, band = 0;
  while (i < s.size() - 2) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      colour = number();
      if (s[i] == ';') {  // a palette entry: ;2;r;g;b in per cent
        ++i, number(), ++i;
        const int r = number();
        ++i;
        const int g = number();
        ++i;
        const int b = number();
        image.palette[static_cast<std::size_t>(colour)] = Rgb{std::uint8_t(r * 255 / 100), std::uint8_t(g * 255 / 100), std::uint8_t(b * 255 / 100)};
      }
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = number();
    } else if (c == '$') {
      x = 0, ++i;
      continue;
    } else if (c == '-') {
      x = 0, band += 6, ++i;
      continue;
    }
    const int bits = s[i++] - '?';
    for (int k = 0; k < repeat; ++k, ++x)
      for (int b = 0; b < 6; ++b)
        if ((bits >> b) & 1 && band + b < image.height && x < image.width)
          image.pixels[static_cast<std::size_t>((band + b) * image.width + x)] = colour;
  }
  return image;
}

TEST(SixelImage, DecodesBackToTheScreenPixelForPixel) {
  GraphicsSurface surface(640, 350, 16);
  for (int x = 0; x < 640; ++x) surface.set_pixel(x, x % 350, static_cast<std::uint8_t>(x % 16));
  for (int x = 100; x < 300; ++x) surface.set_pixel(x, 200, 14);  // a long run, encoded with a repeat
  const std::string encoded = sixel_image(surface, 1);
  EXPECT_NE(encoded.find("!200"), std::string::npos);
  const DecodedSixel decoded = decode_sixel(encoded);
  ASSERT_EQ(decoded.width, 640);
  ASSERT_EQ(decoded.height, 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(decoded.pixels[static_cast<std::size_t>(y * 640 + x)], surface.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(decoded.palette[14], (Rgb{255, 255, 84}));  // yellow, to within the per-cent steps
}

TEST(SixelImage, ScalesAndDoublesTheTwoColourMode) {
  GraphicsSurface cga(640, 200, 2);
  cga.set_pixel(1, 1, 1);
  const DecodedSixel decoded = decode_sixel(sixel_image(cga, 2));
  ASSERT_EQ(decoded.width, 1280);
  ASSERT_EQ(decoded.height, 800);  // 200 lines, shown twice, at scale 2
  for (int y = 4; y < 8; ++y)
    for (int x = 2; x < 4; ++x) EXPECT_EQ(decoded.pixels[static_cast<std::size_t>(y * 1280 + x)], 1);
  EXPECT_EQ(decoded.pixels[static_cast<std::size_t>(8 * 1280 + 2)], 0);
  EXPECT_EQ(decoded.palette[1], (Rgb{255, 255, 255}));  // every colour but black is white
}

TEST(BlockPicture, KeepsTheShapeAndThinLines) {
  GraphicsSurface surface(640, 480, 16);
  for (int x = 0; x < 640; ++x) surface.set_pixel(x, 240, 14);  // a one-pixel line
  surface.set_pixel(0, 0, 12);
  struct Case {
    int cols, rows, picture_cols, picture_rows;
  };
  const Case cases[] = {{100, 30, 80, 30}, {80, 25, 66, 25}, {200, 100, 200, 75}, {40, 60, 40, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    const BlockPicture picture = block_picture(surface, c.cols, c.rows);
    EXPECT_EQ(picture.cols, c.picture_cols);
    EXPECT_EQ(picture.rows, c.picture_rows);
    int yellow = 0;
    for (const HalfBlock& b : picture.cells) yellow += (b.upper == 14) + (b.lower == 14);
    EXPECT_EQ(yellow, picture.cols) << "the line survives once across";
    EXPECT_EQ(picture.at(0, 0).upper, 12) << "a single pixel colours its half cell";
  }
  GraphicsSurface cga(640, 200, 2);
  cga.set_pixel(0, 0, 1);
  EXPECT_EQ(block_picture(cga, 80, 25).at(0, 0).upper, 15);
}

TEST(TerminalColour, PcColoursInThePalettesTerminalsHave) {
  struct Case {
    int pc, colours, expected;
  };
  const Case cases[] = {
      {1, 8, 4},     {4, 8, 1},    {6, 8, 3},    {14, 8, 3},     // ANSI order, dark
      {14, 16, 11},  {9, 16, 12},  {7, 16, 7},   {8, 16, 8},     // with the bright ones
      {0, 256, 16},  {15, 256, 231}, {1, 256, 19}, {6, 256, 130},  // the nearest of the 256
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_colour(c.pc, c.colours), c.expected) << c.pc << " of " << c.colours;
}

}  // namespace
}  // namespace tw::platform
