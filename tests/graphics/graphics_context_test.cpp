// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"
#include "platform/headless/headless_platform.h"

namespace tw::platform {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of a surface that are not black, as (x, y).
Pixels lit(const GraphicsSurface& s) {
  Pixels out;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.pixel(x, y) != 0) out.emplace(x, y);
    }
  }
  return out;
}

TEST(GraphicsOpen, FindsTheAdapterAndItsMode) {
  struct Case {
    GraphicsAdapter adapter;
    int max_x, max_y, max_colour, video_mode;
  };
  const Case cases[] = {
      {GraphicsAdapter::vga, 639, 479, 15, 18},
      {GraphicsAdapter::ega, 639, 349, 15, 16},
      {GraphicsAdapter::cga, 639, 199, 1, 6},
  };
  for (const auto& c : cases) {
    HeadlessPlatform platform({}, c.adapter);
    GraphicsContext g;
    ASSERT_EQ(g.open(platform), GraphicsError::ok);
    EXPECT_EQ(g.take_error(), GraphicsError::ok);
    EXPECT_EQ(g.adapter(), c.adapter);
    EXPECT_EQ(g.max_x(), c.max_x);
    EXPECT_EQ(g.max_y(), c.max_y);
    EXPECT_EQ(g.max_colour(), c.max_colour);
    EXPECT_EQ(g.colour(), c.max_colour);
    EXPECT_EQ(platform.video_mode(), c.video_mode);
    g.put_pixel(3, 4, colour::WHITE);
    EXPECT_EQ(platform.graphics()->pixel(3, 4), c.max_colour);  // it draws on the platform's screen
    g.close();
    EXPECT_FALSE(g.is_open());
    EXPECT_EQ(platform.graphics(), nullptr);
  }
}

TEST(GraphicsOpen, NoAdapterIsAnErrorWithItsMessage) {
  HeadlessPlatform platform({}, GraphicsAdapter::none);
  GraphicsContext g;
  EXPECT_EQ(g.open(platform), GraphicsError::not_detected);
  EXPECT_STREQ(graphics_error_message(GraphicsError::not_detected), "Graphics hardware not detected");
  EXPECT_FALSE(g.is_open());
  EXPECT_EQ(g.max_x(), -1);
  EXPECT_EQ(g.take_error(), GraphicsError::not_detected);
  EXPECT_EQ(g.take_error(), GraphicsError::ok);  // reading clears it
}

TEST(GraphicsOpen, ClosedContextRefusesToDraw) {
  GraphicsContext g;
  g.line(0, 0, 5, 5);
  EXPECT_EQ(g.take_error(), GraphicsError::not_initialised);
  g.set_text_style(Font::triplex, TextDirection::horizontal, 4);
  EXPECT_EQ(g.take_error(), GraphicsError::not_initialised);
  EXPECT_EQ(g.get_pixel(0, 0), 0);
}

TEST(GraphicsOpen, EveryErrorHasItsOwnMessage) {
  std::set<std::string> messages;
  for (const auto e : {GraphicsError::ok, GraphicsError::not_initialised, GraphicsError::not_detected,
                       GraphicsError::invalid_font_number, GraphicsError::invalid_text_size,
                       GraphicsError::invalid_text_direction, GraphicsError::invalid_parameter}) {
    messages.insert(graphics_error_message(e));
  }
  EXPECT_EQ(messages.size(), 7u);
  EXPECT_STREQ(graphics_error_message(GraphicsError::invalid_font_number), "Invalid font number");
}

struct Canvas {
  GraphicsSurface surface;
  GraphicsContext g;
  explicit Canvas(int width = 32, int height = 16, int colours = 16) : surface(width, height, colours), g(surface) {}
};

TEST(GraphicsLines, PixelsIncludeBothEndsAndRoundHalvesAwayFromTheStart) {
  struct Case {
    int x0, y0, x1, y1;
    Pixels expected;
  };
  const Case cases[] = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {5, 6, 5, 2, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // y = k / 2 rounded up at the halves
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},  // reversed: the halves round towards (0, 0)
      {1, 1, 1, 1, {{1, 1}}},
  };
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.g.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(lit(canvas.surface), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST(GraphicsLines, ClippedLineKeepsThePixelsOfTheWholeLine) {
  // The same line drawn on a screen wide enough to hold it and on the real
  // screen: where they overlap they must agree pixel for pixel.
  Canvas wide(1600, 60), screen(640, 60);
  wide.g.line(0, 3, 1500, 57);
  screen.g.line(-400, 3, 1100, 57);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.surface.pixel(x, y), wide.surface.pixel(x + 400, y)) << x << "," << y;
  }
  // Far-away ends cost nothing and still cross the screen.
  Canvas far(640, 60);
  far.g.line(INT_MIN, 30, INT_MAX, 30);
  far.g.line(320, INT_MIN, 320, INT_MAX);
  EXPECT_EQ(lit(far.surface).size(), 640u + 59u);
}

TEST(GraphicsLines, DashedPatternCountsFromTheFirstPoint) {
  Canvas canvas(40, 4);
  canvas.g.set_line_style(LineStyle::dashed);
  canvas.g.line(0, 1, 33, 1);
  canvas.g.line(33, 3, 0, 3);  // drawn the other way: the dashes start at x 33
  std::string forward, backward;
  for (int x = 0; x < 34; ++x) {
    forward += canvas.surface.pixel(x, 1) ? '#' : '.';
    backward += canvas.surface.pixel(x, 3) ? '#' : '.';
  }
  EXPECT_EQ(forward, "########........########........##");
  EXPECT_EQ(backward, "##........########........########");
}

TEST(GraphicsLines, ThickLinesWidenAcrossTheirMainDirection) {
  struct Case {
    int x0, y0, x1, y1;
    Pixels expected;
  };
  const Case cases[] = {
      {5, 2, 5, 4, {{4, 2}, {5, 2}, {6, 2}, {4, 3}, {5, 3}, {6, 3}, {4, 4}, {5, 4}, {6, 4}}},  // vertical: x - 1 to x + 1
      {2, 5, 3, 5, {{2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}}},                          // horizontal
      {2, 2, 3, 3, {{2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {3, 4}}},                          // 45 degrees: as horizontal
      {2, 2, 3, 4, {{1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},  // steep: across
  };
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.g.set_line_style(LineStyle::solid, LineThickness::thick);
    canvas.g.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(lit(canvas.surface), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

// Lines along a row or a column are drawn as runs of pixels; they must be
// the pixels the general line walk gives, one by one, in both write modes,
// normal and thick, reversed, clipped at every edge, and as rectangles.
TEST(GraphicsLines, StraightLinesAreThePixelsOfTheLineWalk) {
  constexpr int W = 24, H = 12;
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {
      {3, 4, 17, 4},     {17, 4, 3, 4},      {5, 1, 5, 10},    {5, 10, 5, 1},       {7, 7, 7, 7},
      {-5, 0, 30, 0},    {-5, H - 1, 30, H - 1}, {0, -3, 0, 20},   {W - 1, 20, W - 1, -3}, {-1, 2, -1, 9},
      {W, 2, W, 9},      {2, -1, 9, -1},     {2, H, 9, H},     {-2, 3, -2, 8},      {30, 3, 40, 3},
      {INT_MIN, 6, INT_MAX, 6}, {11, INT_MIN, 11, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, 4}, {4, INT_MAX, 9, INT_MAX},
  };
  // The background: every colour, so that exclusive-or shows each pixel's inversion.
  const auto background = [](GraphicsSurface& s) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) s.set_pixel(x, y, static_cast<std::uint8_t>((x * 5 + y * 3) % 16));
    }
  };
  for (const WriteMode mode : {WriteMode::copy, WriteMode::exclusive_or}) {
    for (const LineThickness thickness : {LineThickness::normal, LineThickness::thick}) {
      for (const Line& l : lines) {
        SCOPED_TRACE(std::to_string(l.x0) + "," + std::to_string(l.y0) + " to " + std::to_string(l.x1) + "," +
                     std::to_string(l.y1) + (thickness == LineThickness::thick ? " thick" : "") +
                     (mode == WriteMode::exclusive_or ? " xor" : ""));
        Canvas drawn(W, H), walked(W, H);
        background(drawn.surface);
        background(walked.surface);
        drawn.g.set_write_mode(mode);
        drawn.g.set_line_style(LineStyle::solid, thickness);
        drawn.g.set_colour(colour::YELLOW);
        drawn.g.line(l.x0, l.y0, l.x1, l.y1);
        raster::trace_line({l.x0, l.y0, l.x1, l.y1, LineStyle::solid, thickness}, W, H, [&](int x, int y) {
          if (!walked.surface.inside(x, y)) return;
          const std::uint8_t old = walked.surface.pixel(x, y);
          walked.surface.set_pixel(x, y, mode == WriteMode::exclusive_or ? old ^ colour::YELLOW : colour::YELLOW);
        });
        EXPECT_EQ(drawn.surface.pixels(), walked.surface.pixels());
      }
    }
  }
  // A rectangle is its four edges.
  for (const LineThickness thickness : {LineThickness::normal, LineThickness::thick}) {
    Canvas box(W, H), edges(W, H);
    box.g.set_line_style(LineStyle::solid, thickness);
    edges.g.set_line_style(LineStyle::solid, thickness);
    box.g.rectangle(-3, 2, 15, H);
    for (const Line& l : {Line{-3, 2, 15, 2}, Line{15, 2, 15, H}, Line{15, H, -3, H}, Line{-3, H, -3, 2}}) {
      raster::trace_line({l.x0, l.y0, l.x1, l.y1, LineStyle::solid, thickness}, W, H,
                         [&](int x, int y) { edges.surface.set_pixel(x, y, colour::WHITE); });
    }
    EXPECT_EQ(box.surface.pixels(), edges.surface.pixels());
  }
}

TEST(GraphicsLines, LineToDrawsFromAndMovesTheCurrentPosition) {
  Canvas canvas;
  canvas.g.move_to(1, 1);
  canvas.g.line_to(3, 1);
  canvas.g.line_to(3, 2);
  EXPECT_EQ(lit(canvas.surface), (Pixels{{1, 1}, {2, 1}, {3, 1}, {3, 2}}));
  EXPECT_EQ(std::pair(canvas.g.current_x(), canvas.g.current_y()), std::pair(3, 2));
  canvas.g.line(10, 10, 12, 12);  // line leaves the position alone
  EXPECT_EQ(canvas.g.current_x(), 3);
  canvas.g.clear_device();
  EXPECT_TRUE(lit(canvas.surface).empty());
  EXPECT_EQ(std::pair(canvas.g.current_x(), canvas.g.current_y()), std::pair(0, 0));
}

TEST(GraphicsBoxes, RectangleIsTheOutlineAndBarTheWholeBox) {
  for (const bool swapped : {false, true}) {
    Canvas canvas;
    auto& g = canvas.g;
    swapped ? g.rectangle(10, 7, 2, 3) : g.rectangle(2, 3, 10, 7);
    const Pixels outline = lit(canvas.surface);
    EXPECT_EQ(outline.size(), 2u * 9 + 2u * 3);
    for (const auto& [x, y] : outline) EXPECT_TRUE(x == 2 || x == 10 || y == 3 || y == 7) << x << "," << y;

    g.clear_device();
    g.set_fill_style(FillStyle::solid, colour::LIGHT_RED);
    swapped ? g.bar(10, 7, 2, 3) : g.bar(2, 3, 10, 7);
    const Pixels filled = lit(canvas.surface);
    EXPECT_EQ(filled.size(), 9u * 5);
    EXPECT_TRUE(filled.count({2, 3}) && filled.count({10, 7}));
    EXPECT_EQ(canvas.surface.pixel(2, 3), colour::LIGHT_RED);
  }
}

TEST(GraphicsBoxes, EmptyFillErasesWithBlackAndBarsClipToTheScreen) {
  Canvas canvas;
  auto& g = canvas.g;
  g.set_fill_style(FillStyle::solid, colour::WHITE);
  g.bar(-100, -100, 100, 100);
  EXPECT_EQ(lit(canvas.surface).size(), 32u * 16);
  g.set_fill_style(FillStyle::empty, colour::YELLOW);
  g.bar(4, 4, 5, 5);
  EXPECT_EQ(lit(canvas.surface).size(), 32u * 16 - 4);
  EXPECT_EQ(canvas.surface.pixel(4, 4), 0);
}

TEST(GraphicsWriteMode, ExclusiveOrTwiceRestoresTheScreen) {
  Canvas canvas(64, 48);
  auto& g = canvas.g;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) canvas.surface.set_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
  }
  const auto before = canvas.surface.pixels();
  g.set_write_mode(WriteMode::exclusive_or);
  g.set_colour(colour::YELLOW);
  auto draw_everything = [&] {
    g.set_line_style(LineStyle::dashed, LineThickness::thick);
    g.line(1, 40, 60, 3);
    g.rectangle(5, 5, 50, 30);
    g.set_line_style(LineStyle::solid, LineThickness::normal);
    g.move_to(0, 0);
    g.line_to(63, 47);
    for (const Font font : {Font::default_font, Font::triplex, Font::small, Font::sans_serif}) {
      g.set_text_style(font, TextDirection::horizontal, 1);
      g.out_text_xy(2, 10, "Rise 6:42%");
    }
  };
  draw_everything();
  EXPECT_NE(canvas.surface.pixels(), before);
  draw_everything();
  EXPECT_EQ(canvas.surface.pixels(), before);
}

TEST(GraphicsWriteMode, ExclusiveOrInvertsEachPixelOnce) {
  // On a black screen a shape drawn once in exclusive-or mode must look as
  // drawn in copy mode: a pixel inverted twice (a corner, a crossing of
  // strokes) would stay black.
  auto draw = [](GraphicsContext& g) {
    g.set_colour(colour::LIGHT_CYAN);
    g.set_line_style(LineStyle::solid, LineThickness::thick);
    g.rectangle(3, 3, 40, 20);
    g.set_text_style(Font::triplex, TextDirection::horizontal, 2);
    g.out_text_xy(2, 22, "X%8");
  };
  Canvas copied(64, 48), inverted(64, 48);
  draw(copied.g);
  inverted.g.set_write_mode(WriteMode::exclusive_or);
  draw(inverted.g);
  EXPECT_EQ(inverted.surface.pixels(), copied.surface.pixels());
}

TEST(GraphicsWriteMode, PixelsAndBarsAlwaysReplace) {
  Canvas canvas;
  auto& g = canvas.g;
  g.set_write_mode(WriteMode::exclusive_or);
  g.put_pixel(1, 1, colour::LIGHT_BLUE);
  g.put_pixel(1, 1, colour::LIGHT_BLUE);
  EXPECT_EQ(g.get_pixel(1, 1), colour::LIGHT_BLUE);
  g.set_fill_style(FillStyle::solid, colour::RED);
  g.bar(0, 0, 3, 3);
  g.bar(0, 0, 3, 3);
  EXPECT_EQ(g.get_pixel(1, 1), colour::RED);
  g.set_colour(colour::YELLOW);
  g.line(0, 2, 3, 2);  // a line does invert
  EXPECT_EQ(g.get_pixel(1, 2), colour::RED ^ colour::YELLOW);
}

TEST(GraphicsColours, TwoColourScreenDrawsEveryColourButBlackAsWhite) {
  Canvas canvas(32, 16, 2);
  auto& g = canvas.g;
  EXPECT_EQ(g.max_colour(), 1);
  g.set_colour(colour::YELLOW);
  g.line(0, 0, 9, 0);
  g.put_pixel(0, 1, colour::LIGHT_BLUE);
  g.set_fill_style(FillStyle::solid, colour::LIGHT_RED);
  g.bar(0, 2, 3, 3);
  EXPECT_EQ(g.get_pixel(5, 0), 1);
  EXPECT_EQ(g.get_pixel(0, 1), 1);
  EXPECT_EQ(g.get_pixel(3, 3), 1);
  EXPECT_EQ(canvas.surface.shown_colour(1), EGA_PALETTE[15]);
  // Exclusive-or inverts as on a one-bit screen: yellow over white is black.
  g.set_write_mode(WriteMode::exclusive_or);
  g.set_colour(colour::LIGHT_RED);
  g.line(0, 0, 4, 0);
  EXPECT_EQ(g.get_pixel(2, 0), 0);
  EXPECT_EQ(g.get_pixel(6, 0), 1);
}

TEST(GraphicsColours, SixteenColourScreenKeepsTheNumbers) {
  Canvas canvas;
  canvas.g.set_colour(colour::LIGHT_MAGENTA);
  canvas.g.line(0, 0, 2, 0);
  EXPECT_EQ(canvas.g.get_pixel(1, 0), colour::LIGHT_MAGENTA);
  EXPECT_EQ(canvas.surface.shown_colour(13), EGA_PALETTE[13]);
  EXPECT_EQ(canvas.g.get_pixel(-1, 0), 0);
}

TEST(GraphicsErrors, BadStylesAreRefusedAndLeaveTheSettings) {
  Canvas canvas;
  auto& g = canvas.g;
  g.set_line_style(static_cast<LineStyle>(9));
  EXPECT_EQ(g.take_error(), GraphicsError::invalid_parameter);
  g.set_fill_style(static_cast<FillStyle>(9), 1);
  EXPECT_EQ(g.take_error(), GraphicsError::invalid_parameter);
  g.set_write_mode(static_cast<WriteMode>(2));
  EXPECT_EQ(g.take_error(), GraphicsError::invalid_parameter);
  EXPECT_EQ(g.line_style(), LineStyle::solid);
  EXPECT_EQ(g.write_mode(), WriteMode::copy);
}

}  // namespace
}  // namespace tw::platform
