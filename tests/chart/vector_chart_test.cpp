// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as a vector picture: drawn by cairo at the screen's size it
// agrees with the screen's own pixels, its texts stand where the screen's
// stand, and the recording context turns the graphics operations into the
// right shapes and colours.
#include "chart/vector_chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chart/cairo_picture.h"
#include "chart/svg_writer.h"
#include "chart/vector_context.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "tests/chart/colour_classes.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

using platform::colour::LIGHT_BLUE;
using platform::colour::LIGHT_GRAY;
using platform::colour::YELLOW;

struct VectorCase {
  const char* place;
  int month, day;  // month 1..12
  int lines;
  int view;  // -1: as the chart starts
};

// A tide station's tide view, a town's freshwater species, a tide
// station's saltwater species, and the other two screens.
constexpr VectorCase CHARTS[] = {
    {"Sandy Hook", 6, 21, 480, -1},     {"Trenton", 10, 30, 480, -1}, {"Sandy Hook", 6, 21, 480, 2},
    {"Trenton", 10, 30, 350, -1},       {"Cape May Harbor", 1, 15, 200, -1},
};

std::string name_of(const VectorCase& c) {
  char text[80];
  std::snprintf(text, sizeof text, "%s %02d-%02d, %d lines, view %d", c.place, c.month, c.day, c.lines, c.view);
  return text;
}

class VectorChart : public ::testing::Test {
 protected:
  void select(const VectorCase& c) {
    PlaceSelection selection;
    ASSERT_TRUE(find_place_by_name(c.place, selection)) << c.place;
    set_selection(settings_, selection);
    ASSERT_TRUE(apply_place_selection(settings_, SpecialPlaces{}));
    settings_.month = static_cast<std::int16_t>(c.month - 1);
    settings_.day = static_cast<std::int16_t>(c.day);
    view_ = c.view < 0 ? initial_chart_view(settings_) : c.view;
  }
  std::unique_ptr<platform::GraphicsSurface> screen(const VectorCase& c) {
    auto surface = chart_surface(c.lines);
    ChartWork work;
    draw_chart_picture(settings_, view_, *surface, work, platform::local_time);
    return surface;
  }
  VectorPicture vector(const VectorCase& c, platform::GraphicsSurface* own_screen = nullptr) {
    ChartWork work;
    return draw_vector_chart(settings_, view_, c.lines, work, platform::local_time, own_screen);
  }

  testing::ScopedTz tz_{nullptr};  // TZ unset: the United States Eastern rules
  CurrentSettings settings_;
  int view_ = 0;
};

testing::PixelAt pixels_of(const PictureImage& image) {
  return [&image](int x, int y) {
    const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(x)];
    return platform::Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p)};
  };
}

// Drawn by cairo at the screen's own size, in both palettes, the picture
// shows the screen's colours almost everywhere (only the edges of slanted
// lines and of the stroked letters differ), and every text where the
// screen has it.
TEST_F(VectorChart, DrawnAtScreenSizeItAgreesWithTheScreen) {
  for (const VectorCase& c : CHARTS) {
    SCOPED_TRACE(name_of(c));
    select(c);
    const auto expected = screen(c);
    const VectorPicture picture = vector(c);
    for (const VectorPalette palette : {VectorPalette::screen, VectorPalette::paper}) {
      PictureImage image;
      std::string error;
      ASSERT_TRUE(chart_image(picture, 1, palette, image, error)) << error;
      ASSERT_EQ(image.width, 640);
      ASSERT_EQ(image.height, c.lines);
      const double share = testing::same_class_share(*expected, palette, pixels_of(image));
      EXPECT_GE(share, 0.97) << "palette " << static_cast<int>(palette);
      EXPECT_TRUE(testing::texts_in_place(*expected, palette, pixels_of(image), 0.7));
    }
  }
}

// The recording context draws its own screen through the graphics layer
// exactly as the screen is drawn, and its words are the screen's texts.
TEST_F(VectorChart, KeepsTheScreensPixelsAndWords) {
  for (const VectorCase& c : CHARTS) {
    SCOPED_TRACE(name_of(c));
    select(c);
    const auto expected = screen(c);
    platform::GraphicsSurface own(640, c.lines, c.lines == 200 ? 2 : 16);
    const VectorPicture picture = vector(c, &own);
    EXPECT_EQ(own.pixels(), expected->pixels());
    std::vector<std::string> screen_words, picture_words;
    for (const platform::SurfaceText& t : expected->texts()) {
      if (t.text.find_first_not_of(' ') != std::string::npos) {
        screen_words.push_back(t.text + "@" + std::to_string(t.left) + "," + std::to_string(t.top));
      }
    }
    for (const VectorWords& w : picture.words) {
      picture_words.push_back(w.text + "@" + std::to_string(w.left) + "," + std::to_string(w.top));
    }
    EXPECT_EQ(picture_words, screen_words);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, c.lines);
  }
}

TEST_F(VectorChart, TitleNamesThePlaceAndTheDate) {
  select(CHARTS[0]);
  EXPECT_EQ(vector_chart_title(settings_), "Sandy Hook, Tuesday 21 June 1994");
  settings_.prediction_year = 2026;
  settings_.month = 11, settings_.day = 31;
  EXPECT_EQ(vector_chart_title(settings_), "Sandy Hook, Thursday 31 December 2026");
}

// ---- The recording context -------------------------------------------------

std::vector<VectorRect> rects_of_colour(const VectorPicture& picture, std::uint8_t colour) {
  std::vector<VectorRect> rects;
  for (const VectorItem& item : picture.items) {
    if (item.kind == VectorItem::Kind::rects && item.colour == colour) {
      rects.insert(rects.end(), item.rects.begin(), item.rects.end());
    }
  }
  return rects;
}

// Exclusive-or drawing is recorded in the colours it leaves: a yellow
// column over a light blue box is light gray there and yellow elsewhere.
TEST(VectorContext, ExclusiveOrTakesTheColoursItLeaves) {
  VectorContext g(640, 480, 16);
  g.set_fill_style(platform::FillStyle::solid, LIGHT_BLUE);
  g.bar(10, 20, 19, 29);
  g.set_write_mode(platform::WriteMode::exclusive_or);
  g.set_colour(YELLOW);
  g.line(15, 10, 15, 39);
  const VectorPicture picture = g.take_picture("");
  EXPECT_EQ(rects_of_colour(picture, LIGHT_GRAY), (std::vector<VectorRect>{{15, 20, 1, 10}}));
  EXPECT_EQ(rects_of_colour(picture, YELLOW), (std::vector<VectorRect>{{15, 10, 1, 10}, {15, 30, 1, 10}}));
}

// Lines along rows and columns are the pixels' rectangles (dashes counted
// from the first point, thick lines three wide); columns drawn one by one
// next to each other become one band; slanted lines that go on from each
// other one polyline through the pixel centres; pixels set column by
// column one polyline too.
TEST(VectorContext, ShapesOfTheOperations) {
  VectorContext g(640, 480, 16);
  g.set_colour(YELLOW);
  g.set_line_style(platform::LineStyle::dashed);
  g.line(2, 100, 40, 100);
  g.set_line_style(platform::LineStyle::solid, platform::LineThickness::thick);
  g.line(50, 10, 50, 20);
  g.set_line_style(platform::LineStyle::solid);
  for (int x = 60; x < 64; ++x) g.line(x, 200, x, 205);
  g.move_to(0, 300);
  g.line_to(10, 310);
  g.line_to(20, 305);
  for (int x = 100; x < 103; ++x) g.put_pixel(x, 400 + x % 2, LIGHT_BLUE);
  const VectorPicture picture = g.take_picture("");
  EXPECT_EQ(rects_of_colour(picture, YELLOW), (std::vector<VectorRect>{
                                                  {2, 100, 8, 1}, {18, 100, 8, 1}, {34, 100, 7, 1},
                                                  {49, 10, 3, 11}, {60, 200, 4, 6}}));
  std::vector<std::vector<VectorPoint>> polylines;
  for (const VectorItem& item : picture.items) {
    if (item.kind == VectorItem::Kind::polyline) polylines.push_back(item.points);
  }
  EXPECT_EQ(polylines, (std::vector<std::vector<VectorPoint>>{
                           {{0.5f, 300.5f}, {10.5f, 310.5f}, {20.5f, 305.5f}},
                           {{100.5f, 400.5f}, {101.5f, 401.5f}, {102.5f, 400.5f}}}));
}

// A filled box leaves out what lies wholly under it (the status line's
// earlier messages), and a black box over nothing is left out itself.
TEST(VectorContext, FilledBoxesHideWhatLiesUnderThem) {
  VectorContext g(640, 480, 16);
  g.set_colour(YELLOW);
  g.out_text_xy(100, 49, "Calculating ...");
  g.line(0, 40, 639, 40);
  g.set_fill_style(platform::FillStyle::empty, 0);
  g.bar(1, 49, 638, 56);
  g.bar(1, 100, 638, 110);
  const VectorPicture picture = g.take_picture("");
  ASSERT_EQ(picture.items.size(), 1u);
  EXPECT_EQ(picture.items[0].kind, VectorItem::Kind::rects);
  EXPECT_TRUE(picture.words.empty());
}

// The SVG's title and text layer carry the words as XML text, whatever they hold.
TEST(ChartSvg, TextsAreEscaped) {
  VectorContext g(640, 480, 16);
  g.out_text_xy(10, 10, "Fish & <Chips> \"Bay\"");
  VectorPicture picture = g.take_picture("Bob's \"Spot\" & <Cove>");
  const std::string svg = chart_svg(picture);
  EXPECT_NE(svg.find("<title id=\"chart-title\">Bob's &quot;Spot&quot; &amp; &lt;Cove&gt;</title>"), std::string::npos);
  EXPECT_NE(svg.find(">Fish &amp; &lt;Chips&gt; &quot;Bay&quot;</text>"), std::string::npos);
}

}  // namespace
}  // namespace tw
