// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/cp437_glyphs.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/stroke_font.h"
#include "tests/graphics/test_card.h"

namespace tw::platform {
namespace {

constexpr auto H = TextDirection::horizontal;

// The smallest box holding every pixel that is not black; left > right when there is none.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < left; }
};

Ink ink_of(const GraphicsSurface& s) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.pixel(x, y) == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

void set_scaled(GraphicsContext& g, Font font, int x_mul, int x_div, int y_mul, int y_div) {
  g.set_text_style(font, H, 0);
  g.set_user_char_size(x_mul, x_div, y_mul, y_div);
}

TEST(GraphicsText, DefaultFontIsEightPixelsPerCharacterTimesTheSize) {
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  EXPECT_EQ(g.text_width("Working"), 56);
  EXPECT_EQ(g.text_height("H"), 8);
  g.set_text_style(Font::default_font, H, 3);
  EXPECT_EQ(g.text_width("Working"), 168);
  EXPECT_EQ(g.text_height("H"), 24);
  set_scaled(g, Font::default_font, 3, 1, 3, 1);  // the bitmap font ignores the user scaling
  EXPECT_EQ(g.text_width("Working"), 56);
  EXPECT_EQ(g.text_height("H"), 8);
}

TEST(GraphicsText, DefaultFontDrawsTheGlyphBitsAsBlocks) {
  GraphicsSurface s(40, 40, 16);
  GraphicsContext g(s);
  g.set_text_style(Font::default_font, H, 2);
  g.out_text_xy(3, 5, "A");
  const Glyph8x8& a = cp437_glyphs_8x8()['A'];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool set = glyph_pixel(a[static_cast<std::size_t>(y / 2)], x / 2);
      ASSERT_EQ(s.pixel(3 + x, 5 + y), set ? 15 : 0) << x << "," << y;
    }
  }
}

// A text across an edge of the screen keeps, on the screen, the pixels and
// the ink it has on a screen large enough to hold it, in either write mode.
TEST(GraphicsText, TextAcrossTheEdgesIsClippedPixelForPixel) {
  constexpr int W = 40, H2 = 30, MARGIN = 60;
  struct Case {
    Font font;
    int size, x, y;
  };
  const Case cases[] = {
      {Font::default_font, 1, -11, 4},  {Font::default_font, 2, 30, -7}, {Font::default_font, 1, 5, 26},
      {Font::default_font, 3, -20, 20}, {Font::triplex, 2, -13, -9},     {Font::sans_serif, 1, 22, 18},
      {Font::small, 4, -200, 3},        {Font::default_font, 1, 100, 4},
  };
  for (const WriteMode mode : {WriteMode::copy, WriteMode::exclusive_or}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.font)) + " size " + std::to_string(c.size) + " at " +
                   std::to_string(c.x) + "," + std::to_string(c.y));
      GraphicsSurface screen(W, H2, 16), large(W + 2 * MARGIN, H2 + 2 * MARGIN, 16);
      for (GraphicsSurface* s : {&screen, &large}) {
        const int o = s == &large ? MARGIN : 0;
        for (int y = 0; y < H2; ++y) {
          for (int x = 0; x < W; ++x) s->set_pixel(x + o, y + o, static_cast<std::uint8_t>((x + 2 * y) % 16));
        }
        GraphicsContext g(*s);
        g.set_write_mode(mode);
        g.set_colour(colour::LIGHT_GREEN);
        g.set_text_style(c.font, H, c.size);
        g.out_text_xy(c.x + o, c.y + o, "Mg8%");
      }
      ASSERT_EQ(screen.texts().size(), 1u);
      ASSERT_EQ(large.texts().size(), 1u);
      for (int y = 0; y < H2; ++y) {
        for (int x = 0; x < W; ++x) {
          ASSERT_EQ(screen.pixel(x, y), large.pixel(x + MARGIN, y + MARGIN)) << x << "," << y;
          ASSERT_EQ(screen.texts()[0].inked(x, y), large.texts()[0].inked(x + MARGIN, y + MARGIN)) << x << "," << y;
        }
      }
    }
  }
}

TEST(GraphicsText, StrokedFontMetricsAtTheChartSizes) {
  struct Case {
    const char* style;
    Font font;
    int size, x_mul, x_div, y_mul, y_div;
    std::string_view text;
    int width, height;
  };
  const Case cases[] = {
      {"Triplex 4", Font::triplex, 4, 1, 1, 1, 1, "Tidewicker", 231, 32},
      {"Triplex 3", Font::triplex, 3, 1, 1, 1, 1, "Tidewicker", 173, 24},
      {"Triplex 1/1 by 1/4", Font::triplex, 0, 1, 1, 1, 4, "Tidewicker", 231, 9},
      {"Sans Serif 1", Font::sans_serif, 1, 1, 1, 1, 1, "am Wed Jun 22 pm", 159, 14},
      {"Small 1/1 by 3/4", Font::small, 0, 1, 1, 3, 4, "Spanish Mackerel", 84, 7},
      {"Small 2/1 by 3/4", Font::small, 0, 2, 1, 3, 4, "am Wed Jun 22 pm", 197, 7},
      {"Small 3/2 by 3/4", Font::small, 0, 3, 2, 3, 4, test_card::LONGEST_MOON_TEXT, 591, 7},
      {"Small 4", Font::small, 4, 1, 1, 1, 1, "H", 7, 9},
  };
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  for (const auto& c : cases) {
    if (c.size == 0) {
      set_scaled(g, c.font, c.x_mul, c.x_div, c.y_mul, c.y_div);
    } else {
      g.set_text_style(c.font, H, c.size);
    }
    EXPECT_EQ(g.text_width(c.text), c.width) << c.style;
    EXPECT_EQ(g.text_height(c.text), c.height) << c.style;
  }
  EXPECT_EQ(g.take_error(), GraphicsError::ok);
}

TEST(GraphicsText, UserScalingStretchesAcrossAndDownApart) {
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  g.set_text_style(Font::sans_serif, H, 4);
  const int natural_width = g.text_width("Best"), natural_height = g.text_height("Best");
  set_scaled(g, Font::sans_serif, 2, 1, 1, 2);
  EXPECT_EQ(g.text_settings().size, 0);
  EXPECT_NEAR(g.text_width("Best"), 2 * natural_width, 1);
  EXPECT_NEAR(g.text_height("Best"), natural_height / 2, 1);
  // The scaling stays for the next style of size 0, and size 4 ignores it.
  g.set_text_style(Font::sans_serif, H, 0);
  EXPECT_NEAR(g.text_width("Best"), 2 * natural_width, 1);
  g.set_text_style(Font::sans_serif, H, 4);
  EXPECT_EQ(g.text_width("Best"), natural_width);
}

TEST(GraphicsText, JustificationPlacesTheTextBoxOnThePoint) {
  // Two full blocks fill their 16 x 8 box exactly, so the ink is the box.
  struct Case {
    HorizontalJustify h;
    VerticalJustify v;
    int left, top;
  };
  const Case cases[] = {
      {HorizontalJustify::left, VerticalJustify::top, 50, 40},
      {HorizontalJustify::centre, VerticalJustify::top, 42, 40},
      {HorizontalJustify::right, VerticalJustify::top, 35, 40},
      {HorizontalJustify::left, VerticalJustify::centre, 50, 36},
      {HorizontalJustify::left, VerticalJustify::bottom, 50, 33},
      {HorizontalJustify::centre, VerticalJustify::bottom, 42, 33},
  };
  for (const auto& c : cases) {
    GraphicsSurface s(100, 100, 16);
    GraphicsContext g(s);
    g.set_text_justify(c.h, c.v);
    g.out_text_xy(50, 40, "\333\333");
    const Ink ink = ink_of(s);
    EXPECT_EQ(ink.left, c.left) << static_cast<int>(c.h) << static_cast<int>(c.v);
    EXPECT_EQ(ink.top, c.top) << static_cast<int>(c.h) << static_cast<int>(c.v);
    EXPECT_EQ(ink.right - ink.left, 15);
    EXPECT_EQ(ink.bottom - ink.top, 7);
  }
}

TEST(GraphicsText, StrokedTextStandsOnItsBaselineAndHangsFromItsCellTop) {
  GraphicsSurface s(200, 200, 16);
  GraphicsContext g(s);
  g.set_text_style(Font::sans_serif, H, 4);
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::bottom);
  g.out_text_xy(100, 120, "H");
  Ink ink = ink_of(s);
  EXPECT_EQ(ink.bottom, 120);  // the capital stands on the baseline
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 1);

  g.clear_device();
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  g.out_text_xy(10, 30, "\263");  // the box line: a stroke from the cell top to the lowest descender
  ink = ink_of(s);
  EXPECT_EQ(ink.top, 30);
  EXPECT_EQ(ink.bottom, 30 + 32);
  EXPECT_EQ(ink.left, ink.right);
}

TEST(GraphicsText, StrokedFontsHaveEveryCharacterTheChartShows) {
  constexpr std::string_view CHARACTERS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:%.+-(){},\263";
  for (const StrokeFont* font : {&triplex_font(), &small_font(), &sans_serif_font()}) {
    for (const char ch : CHARACTERS) {
      const StrokeGlyph& glyph = font->glyph(static_cast<std::uint8_t>(ch));
      EXPECT_GT(glyph.point_count, 0) << font->name << " " << ch;
      EXPECT_GT(glyph.advance(), 0) << font->name << " " << ch;
      for (const StrokePoint& p : font->outline(glyph)) {
        EXPECT_GE(p.y, font->metrics.top);
        EXPECT_LE(p.y, font->metrics.bottom);
      }
    }
    EXPECT_EQ(font->glyph(200).point_count, 0) << "characters without a glyph show as blanks";
    EXPECT_EQ(font->glyph(200).advance(), font->glyph(' ').advance());
  }
}

// Every text of the chart drawn where the chart draws it, in each mode,
// must stay within the rows its neighbours leave it.
TEST(GraphicsText, ChartTextsFitTheirPlaces) {
  using test_card::Style;
  constexpr auto CENTRE = HorizontalJustify::centre, LEFT = HorizontalJustify::left;
  struct Place {
    const char* what;
    Style style;
    std::string_view text;
    int x, y;
    HorizontalJustify h;
    int first_row, last_row;
  };
  for (int mode = 0; mode < 3; ++mode) {
    const auto& r = test_card::CHART_ROWS[mode];
    const int product_y = mode == 0 ? 9 : 16;
    const Place places[] = {
        {"product line", Style::product, "Tidewicker", 319, product_y, CENTRE, product_y, r.status_top - 1},
        {"status line", Style::label, "Computing and Smoothing Fishing Prediction Curve ...", 319, r.status_top,
         CENTRE, r.status_top, r.status_bottom},
        {"working mark", Style::label, "Working", 639 - 34, 18, CENTRE, 18, 25},
        // Above the high and low water ticks; the 200-line chart has room
        // only above the yellow line, and the odd tick may cross a descender.
        {"day label", Style::day_label, "am Wed Sep 28 pm", 321 + 35, r.status_bottom, LEFT, r.status_bottom + 1,
         mode == 0 ? r.top_line - 1 : r.high_low_top - 1},
        {"axis caption", Style::label, "Height (ft)", 4, r.axis_caption_y, LEFT, r.axis_caption_y,
         r.hour_tick_top - 1},
        {"midnight letter", Style::label, "M", 81, r.hour_tick_long, CENTRE, r.hour_tick_long,
         r.midnight_line_top - 1},
        {"moon caption", Style::label, "MOON", 58, r.moon_caption_y, CENTRE, r.moon_caption_y, r.bottom_line},
        {"moon time", Style::label, "16:42", 300, r.moon_label_y, CENTRE, r.moon_band_top, r.moon_band_bottom},
        {"sun time", Style::label, "Rise 20:31 SUN", 300, r.sun_label_y, CENTRE, r.sun_band_top, r.sun_band_bottom},
        {"moon text", Style::moon_text, "Moon is FULL and farthest and 100% illuminated", 319, r.moon_text_y, CENTRE,
         r.bottom_rule + 1, r.height - 2},
    };
    for (const auto& place : places) {
      GraphicsSurface s(GRAPHICS_WIDTH, r.height, 16);
      GraphicsContext g(s);
      test_card::set_style(g, mode, place.style);
      g.set_text_justify(place.h, VerticalJustify::top);
      g.out_text_xy(place.x, place.y, place.text);
      const Ink ink = ink_of(s);
      ASSERT_FALSE(ink.empty()) << place.what << " in mode " << mode;
      EXPECT_GE(ink.top, place.first_row) << place.what << " in mode " << mode;
      EXPECT_LE(ink.bottom, place.last_row) << place.what << " in mode " << mode;
    }
    // The day label ends before the next midnight; the longest moon text fits the frame.
    GraphicsSurface s(GRAPHICS_WIDTH, r.height, 16);
    GraphicsContext g(s);
    test_card::set_style(g, mode, Style::day_label);
    EXPECT_LT(35 + g.text_width("am Wed Sep 28 pm"), 240) << "mode " << mode;
    test_card::set_style(g, mode, Style::moon_text);
    EXPECT_LE(g.text_width(test_card::LONGEST_MOON_TEXT), GRAPHICS_WIDTH - 4) << "mode " << mode;
    EXPECT_EQ(g.take_error(), GraphicsError::ok);
  }
}

TEST(GraphicsText, StyleRequestsThatCannotBeHonouredSetAnError) {
  struct Case {
    Font font;
    TextDirection direction;
    int size;
    GraphicsError error;
  };
  const Case cases[] = {
      {static_cast<Font>(4), H, 1, GraphicsError::invalid_font_number},
      {static_cast<Font>(-1), H, 1, GraphicsError::invalid_font_number},
      {Font::triplex, TextDirection::vertical, 1, GraphicsError::invalid_text_direction},
      {Font::triplex, H, 11, GraphicsError::invalid_text_size},
      {Font::small, H, -1, GraphicsError::invalid_text_size},
  };
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  g.set_text_style(Font::sans_serif, H, 2);
  for (const auto& c : cases) {
    g.set_text_style(c.font, c.direction, c.size);
    EXPECT_EQ(g.take_error(), c.error) << static_cast<int>(c.font) << " " << c.size;
    EXPECT_EQ(g.text_settings().font, Font::sans_serif);  // the style in force stays
    EXPECT_EQ(g.text_settings().size, 2);
  }
  g.set_user_char_size(1, 0, 3, 4);
  EXPECT_EQ(g.take_error(), GraphicsError::invalid_parameter);
  EXPECT_EQ(g.text_settings().size, 2);
  g.set_text_style(Font::triplex, H, 10);
  EXPECT_EQ(g.take_error(), GraphicsError::ok);
}

// The text layer beside the pixels: every text with its box, its ink
// exactly as drawn, how it was placed and its colour; gone again where the
// pixels say it is gone.
TEST(GraphicsTextLayer, KeepsEachTextUntilItsPixelsAreGone) {
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  g.set_colour(colour::YELLOW);
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
  g.out_text_xy(100, 50, "Rise");
  ASSERT_EQ(s.texts().size(), 1u);
  const SurfaceText& rise = s.texts()[0];
  EXPECT_EQ(rise.text, "Rise");
  EXPECT_EQ(rise.colour, colour::YELLOW);
  EXPECT_EQ(rise.alignment, TextAlignment::centre);
  EXPECT_EQ(std::make_tuple(rise.left, rise.top, rise.right, rise.bottom), std::make_tuple(84, 50, 115, 57));
  for (int y = 40; y < 70; ++y)
    for (int x = 70; x < 130; ++x) ASSERT_EQ(rise.inked(x, y), s.pixel(x, y) != 0) << x << "," << y;

  // A stroked font's descenders hang below the box, and so does its ink.
  g.set_text_style(Font::sans_serif, H, 1);
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  g.out_text_xy(300, 56, "am Tue Jun 21 pm");
  const SurfaceText& label = s.texts()[1];
  EXPECT_EQ(label.alignment, TextAlignment::left);
  EXPECT_GT(label.ink_bottom, label.bottom);

  // The same text twice in exclusive-or takes itself away, as its pixels go.
  g.set_text_style(Font::default_font, H, 1);
  g.set_write_mode(WriteMode::exclusive_or);
  g.set_colour(colour::WHITE);
  g.out_text_xy(600, 18, "6:42");
  EXPECT_EQ(s.texts().size(), 3u);
  g.out_text_xy(600, 18, "6:42");
  EXPECT_EQ(s.texts().size(), 2u);

  // A filled box takes the texts whose middle it covers, not those it touches.
  g.set_fill_style(FillStyle::empty, colour::BLACK);
  g.bar(0, 45, 639, 56);
  ASSERT_EQ(s.texts().size(), 1u);
  EXPECT_EQ(s.texts()[0].text, "am Tue Jun 21 pm");
  g.clear_device();
  EXPECT_TRUE(s.texts().empty());
}

// The time cursor's marks go as exclusive-or lines do: the cursor is the
// column marked last, and a line left behind on 638 is not the cursor.
TEST(GraphicsTextLayer, CursorMarksToggleLikeTheirLines) {
  GraphicsSurface s(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(s);
  EXPECT_FALSE(s.cursor_line());
  g.mark_cursor_line(638, 79, 446);  // the first move: the old column, then the new
  g.mark_cursor_line(637, 79, 446);
  EXPECT_EQ(s.cursor_line(), (CursorMark{637, 79, 446}));
  g.mark_cursor_line(637, 446, 79);
  g.mark_cursor_line(636, 79, 446);
  EXPECT_EQ(s.cursor_line(), (CursorMark{636, 79, 446}));
  g.mark_cursor_line(636, 79, 446);  // back on 638: no line, no cursor
  g.mark_cursor_line(638, 79, 446);
  EXPECT_FALSE(s.cursor_line());
  g.mark_cursor_line(638, 79, 446);
  g.clear_device();
  EXPECT_FALSE(s.cursor_line());
}

}  // namespace
}  // namespace tw::platform
