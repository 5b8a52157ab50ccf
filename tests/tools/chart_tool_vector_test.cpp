// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-chart's vector outputs read back by real readers: the SVG by
// xmllint and rsvg-convert, the PDF by pdfinfo, pdftoppm and pdftotext, the
// scaled PNG by libpng; each drawn picture agrees with the screen's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/chart_picture.h"
#include "places/name_search.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "tests/chart/colour_classes.h"
#include "tests/golden_picture.h"
#include "tests/scoped_tz.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tw::VectorPalette;
using tw::testing::slurp;
using tw::testing::ToolRun;

struct Chart {
  const char* place;  // as the shell quotes it
  const char* name;   // as the gazetteer has it
  int month, day;
  const char* title;
};

// A tide chart and a species chart.
constexpr Chart CHARTS[] = {
    {"'Sandy Hook'", "Sandy Hook", 6, 21, "Sandy Hook, Tuesday 21 June 1994"},
    {"Trenton", "Trenton", 10, 30, "Trenton, Sunday 30 October 1994"},
};

// The screen the tool's chart shows, drawn here (its texts too).
std::unique_ptr<tw::platform::GraphicsSurface> screen_of(const Chart& c) {
  tw::testing::ScopedTz tz(nullptr);
  tw::CurrentSettings settings;
  tw::PlaceSelection selection;
  EXPECT_TRUE(tw::find_place_by_name(c.name, selection));
  tw::set_selection(settings, selection);
  EXPECT_TRUE(tw::apply_place_selection(settings, tw::SpecialPlaces{}));
  settings.month = static_cast<std::int16_t>(c.month - 1);
  settings.day = static_cast<std::int16_t>(c.day);
  auto surface = tw::chart_surface(480);
  tw::ChartWork work;
  tw::draw_chart_picture(settings, tw::initial_chart_view(settings), *surface, work, tw::platform::local_time);
  return surface;
}

// An RGB picture read from a PNG file, seen from an offset and a scale.
struct ReadPicture {
  std::vector<png_byte> rgb;
  int width = 0, height = 0;
  int left = 0, top = 0, scale = 1;  // screen pixel (x, y) is the picture's (left + scale x + scale / 2, ...)

  tw::testing::PixelAt pixels() const {
    return [this](int x, int y) {
      const std::size_t px = static_cast<std::size_t>(left + x * scale + scale / 2);
      const std::size_t py = static_cast<std::size_t>(top + y * scale + scale / 2);
      const png_byte* p = rgb.data() + (py * static_cast<std::size_t>(width) + px) * 3;
      return tw::platform::Rgb{p[0], p[1], p[2]};
    };
  }
};

ReadPicture read_picture(const fs::path& png) {
  ReadPicture picture;
  picture.rgb = tw::testing::read_png_rgb(png, picture.width, picture.height);
  return picture;
}

bool tool_exists(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

class ChartToolVector : public tw::testing::ToolTest {
 protected:
  ChartToolVector() : ToolTest(TIDEWICKER_CHART_TOOL) {}

  // A shell command in the test's directory; its exit status, its output kept in tools.log.
  int shell(const std::string& command) {
    return std::system(("cd '" + dir_.string() + "' && " + command + " >tools.log 2>&1").c_str());
  }
  void SetUp() override {
    ToolTest::SetUp();
    for (const char* tool : {"xmllint", "rsvg-convert", "pdfinfo", "pdftoppm", "pdftotext"}) {
      ASSERT_TRUE(tool_exists(tool)) << tool << " is missing: scripts/setup.sh installs it";
    }
  }

  // The picture agrees with the screen in colour classes and texts.
  void expect_like_the_screen(const tw::platform::GraphicsSurface& screen, const ReadPicture& picture,
                              VectorPalette palette) {
    ASSERT_FALSE(picture.rgb.empty());
    EXPECT_GE(tw::testing::same_class_share(screen, palette, picture.pixels()), 0.97);
    EXPECT_TRUE(tw::testing::texts_in_place(screen, palette, picture.pixels(), 0.7));
  }
};

// The SVG is well-formed XML, small, titled with the place and the date,
// holds the chart's words as text, and rsvg-convert draws it as the screen.
TEST_F(ChartToolVector, SvgReadAndDrawnBack) {
  for (const Chart& c : CHARTS) {
    SCOPED_TRACE(c.name);
    const std::string date = std::to_string(c.month) + "-" + std::to_string(c.day);
    const ToolRun r = run(std::string("--place ") + c.place + " --date " + date + " --year 1994 --svg chart.svg");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(shell("xmllint --noout chart.svg"), 0) << slurp(dir_ / "tools.log");
    ASSERT_EQ(shell("rsvg-convert chart.svg -o drawn.png"), 0) << slurp(dir_ / "tools.log");
    const std::string svg = slurp(dir_ / "chart.svg");
    EXPECT_LT(svg.size(), 150u * 1024u);
    EXPECT_NE(svg.find(std::string("<title id=\"chart-title\">") + c.title + "</title>"), std::string::npos);
    EXPECT_NE(svg.find(">Chart of " + std::string(c.name) + " Predictions { 1994 }</text>"), std::string::npos);
    EXPECT_NE(svg.find("illuminated   \u2502   Moon is"), std::string::npos) << "the moon text, its line as U+2502";
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "no pixels inside";
    const auto screen = screen_of(c);
    expect_like_the_screen(*screen, read_picture(dir_ / "drawn.png"), VectorPalette::screen);
  }
}

// The PDF is one page of US Letter in landscape, titled, whose words a
// reader extracts; drawn back at 64 dots per inch its chart (10 x 7.5
// inches) is 640 x 480 pixels again, the half inch of margin 32 of them.
TEST_F(ChartToolVector, PdfReadAndDrawnBack) {
  for (const Chart& c : CHARTS) {
    SCOPED_TRACE(c.name);
    const std::string date = std::to_string(c.month) + "-" + std::to_string(c.day);
    for (const VectorPalette palette : {VectorPalette::paper, VectorPalette::screen}) {
      const bool paper = palette == VectorPalette::paper;
      const ToolRun r = run(std::string("--place ") + c.place + " --date " + date + " --year 1994 --pdf chart.pdf" +
                            (paper ? "" : " --palette screen"));
      ASSERT_EQ(r.exit_code, 0) << r.err;
      ASSERT_EQ(shell("pdfinfo chart.pdf"), 0) << slurp(dir_ / "tools.log");
      const std::string info = slurp(dir_ / "tools.log");
      EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
      EXPECT_NE(info.find("Page size:       792 x 612 pts (letter)"), std::string::npos) << info;
      EXPECT_NE(info.find(std::string("Title:           ") + c.title), std::string::npos) << info;
      ASSERT_EQ(shell("pdftotext chart.pdf words.txt"), 0);
      const std::string words = slurp(dir_ / "words.txt");
      for (const std::string& word : {"Chart of " + std::string(c.name) + " Predictions", std::string("Tidewicker"),
                                      std::string("Rise"), std::string("illuminated")}) {
        EXPECT_NE(words.find(word), std::string::npos) << word << " in " << words;
      }
      ASSERT_EQ(shell("pdftoppm -r 64 -png -singlefile chart.pdf page"), 0) << slurp(dir_ / "tools.log");
      ReadPicture page = read_picture(dir_ / "page.png");
      EXPECT_EQ(page.width, 704);
      EXPECT_EQ(page.height, 544);
      page.left = page.top = 32;
      const auto screen = screen_of(c);
      expect_like_the_screen(*screen, page, palette);
    }
  }
}

// --scale 2 draws the chart twice as large; every other pixel of each
// other row shows the screen.
TEST_F(ChartToolVector, ScaledPngDrawnFromTheVectors) {
  const Chart& c = CHARTS[0];
  const ToolRun r = run("--place 'Sandy Hook' --date 6-21 --year 1994 --png chart.png --scale 2");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ReadPicture picture = read_picture(dir_ / "chart.png");
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 960);
  picture.scale = 2;
  const auto screen = screen_of(c);
  expect_like_the_screen(*screen, picture, VectorPalette::screen);
}

}  // namespace
