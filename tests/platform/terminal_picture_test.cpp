// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "tests/base64_decode.h"

namespace tw::platform {
namespace {

using test::base64_decode;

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

// ---- Character cells ----

// A row of the cell picture as UTF-8.
std::string row_text(const CellPicture& picture, int row) {
  std::string out;
  for (int col = 0; col < picture.cols; ++col) append_utf8(out, picture.at(col, row).glyph);
  return out;
}

struct Found {
  int col = -1, row = -1;
};
// Where a text stands in the picture (its first cell), if it does.
std::optional<Found> find_text(const CellPicture& picture, std::u32string_view text) {
  for (int row = 0; row < picture.rows; ++row) {
    for (int col = 0; col + static_cast<int>(text.size()) <= picture.cols; ++col) {
      bool all = true;
      for (std::size_t k = 0; k < text.size() && all; ++k) all = picture.at(col + static_cast<int>(k), row).glyph == text[k];
      if (all) return Found{col, row};
    }
  }
  return std::nullopt;
}

// A chart's bottom in miniature: a yellow band with a time cut into it in
// black, "Rise" beside it in yellow, and above and below it three lines of
// text that lie 10 pixels apart and share columns.
struct BandPicture {
  GraphicsSurface surface{GRAPHICS_WIDTH, 480, 16};
  GraphicsContext g{surface};
  BandPicture() {
    g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
    g.set_fill_style(FillStyle::solid, colour::YELLOW);
    g.bar(120, 448, 400, 457);
    g.set_colour(colour::YELLOW);
    g.out_text_xy(140, 439, "MOON");
    g.out_text_xy(98, 449, "Rise");
    g.set_colour(colour::BLACK);
    g.out_text_xy(142, 449, "17:33");
    g.set_colour(colour::LIGHT_RED);
    g.out_text_xy(150, 459, "SUN  5:26");
    g.set_colour(colour::LIGHT_MAGENTA);
    g.out_text_xy(200, 470, "Moon is 85% illuminated");
  }
};

TEST(CellPicture, TextsStandAsTextOnTheirOwnRowsInTheirColours) {
  BandPicture p;
  for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{100, 30}, std::pair{170, 60}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    const CellPicture picture = cell_picture(p.surface, cols, rows, CellCharacters::unicode);
    const auto moon = find_text(picture, U"MOON"), time = find_text(picture, U"17:33"), rise = find_text(picture, U"Rise");
    const auto sun = find_text(picture, U"SUN  5:26"), text = find_text(picture, U"Moon is 85% illuminated");
    ASSERT_TRUE(moon && time && rise && sun && text);
    // Four lines of the picture, four rows, in their order.
    EXPECT_LT(moon->row, time->row);
    EXPECT_LT(time->row, sun->row);
    EXPECT_LT(sun->row, text->row);
    EXPECT_EQ(rise->row, time->row);
    // The time is black on the band's yellow; "Rise" yellow on black; the
    // band fills its row around them.
    const ChartCell& digit = picture.at(time->col + 1, time->row);
    EXPECT_EQ(digit.foreground, colour::BLACK);
    EXPECT_EQ(digit.background, colour::YELLOW);
    EXPECT_TRUE(digit.text);
    EXPECT_EQ(picture.at(rise->col, rise->row).foreground, colour::YELLOW);
    EXPECT_EQ(picture.at(rise->col, rise->row).background, colour::BLACK);
    const ChartCell& band = picture.at(300 * cols / 640, time->row);
    EXPECT_EQ(band.background, colour::YELLOW);
    EXPECT_FALSE(band.text);
    // The text's middle stands where its box's middle is, to a cell.
    EXPECT_NEAR(text->col + 23 / 2.0, 200.0 * cols / 640, 1.0);
  }
}

TEST(CellPicture, OverlappingTextsShareARowAndTheLaterWins) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  g.out_text_xy(100, 200, "Working");
  g.out_text_xy(104, 203, "12:00");  // over it, as in the picture
  const CellPicture picture = cell_picture(surface, 80, 25, CellCharacters::unicode);
  const auto later = find_text(picture, U"12:00");
  ASSERT_TRUE(later);
  EXPECT_NE(row_text(picture, later->row).find("12:00ng"), std::string::npos) << row_text(picture, later->row);
  // A text whose middle lies off the screen is not shown at all.
  g.out_text_xy(-30, 300, "Rise");
  EXPECT_FALSE(find_text(cell_picture(surface, 80, 25, CellCharacters::unicode), U"Rise"));
}

// One-pixel lines survive as braille dots in their colour, on black and on
// a fill, where the fill is the cells' background.
TEST(CellPicture, ThinLinesSurviveOnBlackAndOnFills) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  g.set_colour(colour::YELLOW);
  g.line(0, 100, 639, 100);
  g.set_fill_style(FillStyle::solid, colour::LIGHT_BLUE);
  g.bar(0, 300, 639, 400);
  g.set_colour(colour::WHITE);
  g.line(0, 350, 639, 350);
  const CellPicture picture = cell_picture(surface, 100, 30, CellCharacters::unicode);
  auto count_row = [&](auto&& is) {
    int best = 0;
    for (int row = 0; row < picture.rows; ++row) {
      int n = 0;
      for (int col = 0; col < picture.cols; ++col) n += is(picture.at(col, row));
      best = std::max(best, n);
    }
    return best;
  };
  const auto braille = [](const ChartCell& c) { return c.glyph > U'\u2800' && c.glyph <= U'\u28FF'; };
  EXPECT_EQ(count_row([&](const ChartCell& c) { return braille(c) && c.foreground == colour::YELLOW && c.background == 0; }),
            picture.cols);
  EXPECT_EQ(count_row([&](const ChartCell& c) {
              return braille(c) && c.foreground == colour::WHITE && c.background == colour::LIGHT_BLUE;
            }),
            picture.cols);
  EXPECT_GE(count_row([](const ChartCell& c) { return c.glyph == U' ' && c.background == colour::LIGHT_BLUE; }),
            picture.cols);
}

TEST(CellPicture, TheTimeCursorIsAHighlightedColumn) {
  GraphicsSurface surface(GRAPHICS_WIDTH, 480, 16);
  GraphicsContext g(surface);
  g.mark_cursor_line(320, 79, 446);
  const CellPicture picture = cell_picture(surface, 80, 25, CellCharacters::unicode);
  int highlighted = 0;
  for (int row = 0; row < picture.rows; ++row) {
    for (int col = 0; col < picture.cols; ++col) {
      const ChartCell& c = picture.at(col, row);
      if (!c.highlighted) continue;
      ++highlighted;
      EXPECT_EQ(col, 40);
      EXPECT_NE(c.background, 0);
    }
  }
  EXPECT_EQ(highlighted, 20);  // rows 4 to 23 of 25: 79 / 19.2 to 446 / 19.2
  EXPECT_FALSE(picture.at(40, 0).highlighted);
}

TEST(CellPicture, AsciiOnlyWhereTheLocaleIsNotUtf8) {
  BandPicture p;
  p.g.set_colour(colour::WHITE);
  p.g.line(0, 0, 639, 479);
  p.g.out_text_xy(320, 200, "85% \263 93%");  // the moon text's separator, code page 437's line
  const CellPicture picture = cell_picture(p.surface, 80, 25, CellCharacters::ascii);
  for (const ChartCell& c : picture.cells) ASSERT_LT(c.glyph, 0x80u) << static_cast<unsigned>(c.glyph);
  EXPECT_TRUE(find_text(picture, U"85% | 93%"));
  EXPECT_TRUE(find_text(picture, U"17:33"));
  EXPECT_EQ(ascii_braille(0), ' ');
  EXPECT_EQ(ascii_braille(0x47), '|');   // the left column
  EXPECT_EQ(ascii_braille(0xC0), '_');   // the bottom row
  EXPECT_EQ(ascii_braille(0x09), '\''); // the top row
  EXPECT_EQ(ascii_braille(0xFF), '#');
  EXPECT_EQ(ascii_stand_in(U'\u2550'), '-');
  EXPECT_EQ(ascii_stand_in(U'\u25BA'), '>');
  EXPECT_EQ(ascii_stand_in(U'\u00B0'), 'o');
}

TEST(CellPicture, KeepsRoughlyTheChartsShape) {
  struct Case {
    int cols, rows, picture_cols, picture_rows;
  };
  for (const Case c : {Case{80, 25, 80, 25}, Case{100, 30, 100, 30}, Case{170, 60, 170, 60}, Case{300, 50, 200, 50},
                       Case{80, 60, 80, 40}}) {
    const CellSize size = cell_picture_size(c.cols, c.rows);
    EXPECT_EQ(size.cols, c.picture_cols) << c.cols << "x" << c.rows;
    EXPECT_EQ(size.rows, c.picture_rows) << c.cols << "x" << c.rows;
  }
}

// ---- Images ----

std::string some_bytes(std::size_t n) {
  std::string out(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : out) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  return out;
}

TEST(ImageProtocols, Base64OfTheStandardsExamples) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(base64(plain), encoded);
  const std::string bytes = some_bytes(1000);
  EXPECT_EQ(base64_decode(base64(bytes)), bytes);
}

// A kitty transmission: chunks of at most 4096 base64 characters, all but
// the last marked m=1, the first with the action, format and placement.
TEST(ImageProtocols, KittyChunksCarryThePngWhole) {
  const std::string png = some_bytes(10000);
  const std::string out = kitty_image(png, 80, 30, 7);
  std::string payload;
  std::vector<std::string> controls;
  for (std::size_t at = 0; at < out.size();) {
    ASSERT_EQ(out.compare(at, 3, "\x1B_G"), 0) << at;
    const std::size_t semicolon = out.find(';', at);
    const std::size_t end = out.find("\x1B\\", at);
    ASSERT_LT(semicolon, end);
    controls.push_back(out.substr(at + 3, semicolon - at - 3));
    EXPECT_LE(end - semicolon - 1, 4096u);
    payload += out.substr(semicolon + 1, end - semicolon - 1);
    at = end + 2;
  }
  ASSERT_EQ(controls.size(), 4u);  // 13336 characters
  EXPECT_EQ(controls[0], "a=T,f=100,t=d,q=2,C=1,i=7,p=1,c=80,r=30,m=1");
  EXPECT_EQ(controls[1], "m=1");
  EXPECT_EQ(controls[3], "m=0");
  EXPECT_EQ(base64_decode(payload), png);
  EXPECT_EQ(kitty_delete(7), "\x1B_Ga=d,d=I,q=2,i=7\x1B\\");
}

TEST(ImageProtocols, Iterm2InlineImageCarriesThePngWhole) {
  const std::string png = some_bytes(5000);
  const std::string out = iterm2_image(png, 77, 29);
  const std::string head = "\x1B]1337;File=inline=1;size=5000;width=77;height=29;preserveAspectRatio=0:";
  ASSERT_EQ(out.substr(0, head.size()), head);
  ASSERT_EQ(out.back(), '\a');
  EXPECT_EQ(base64_decode(std::string_view(out).substr(head.size(), out.size() - head.size() - 1)), png);
}

TEST(ImageProtocols, TheImageFitsInItsShape) {
  struct Case {
    int cols, rows, x_pixels, y_pixels, height, spare;
    ImagePlacement expected;
  };
  const Case cases[] = {
      {100, 30, 1000, 600, 480, 0, {10, 0, 80, 30}},   // cells of 10 x 20 pixels
      {100, 30, 1000, 600, 480, 1, {11, 0, 77, 29}},   // a row kept free
      {100, 30, 0, 0, 480, 0, {10, 0, 80, 30}},        // no size in pixels: cells twice as tall as wide
      {80, 60, 800, 1200, 480, 0, {0, 15, 80, 30}},    // too narrow: as wide as it is, centred down
      {100, 30, 1000, 600, 400, 0, {2, 0, 96, 30}},    // the 200-line screen, its lines shown twice
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_image(c.cols, c.rows, c.x_pixels, c.y_pixels, 640, c.height, c.spare), c.expected)
        << c.cols << "x" << c.rows << " " << c.height << " " << c.spare;
}

// ---- Which picture ----

TEST(ChartPictureChoice, NamedFirstThenWhatTheTerminalSays) {
  using R = ChartRequest;
  using P = ChartPicture;
  struct Case {
    R request;
    bool kitty, sixel, iterm2_by_name;
    P expected;
  };
  const Case cases[] = {
      {R::automatic, false, false, false, P::cells}, {R::automatic, true, true, true, P::kitty},
      {R::automatic, false, true, true, P::iterm2},  {R::automatic, false, true, false, P::sixel},
      {R::image, false, false, false, P::sixel},     {R::image, true, false, false, P::kitty},
      {R::text, true, true, true, P::cells},         {R::kitty, false, false, false, P::kitty},
      {R::iterm2, false, true, false, P::iterm2},    {R::sixel, true, false, false, P::sixel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_chart_picture(c.request, TerminalAnswers{c.kitty, c.sixel}, c.iterm2_by_name), c.expected)
        << static_cast<int>(c.request) << c.kitty << c.sixel << c.iterm2_by_name;
  }
}

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
 public:
  void set(const char* name, const char* value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ChartPictureChoice, TheEnvironmentsWords) {
  struct Case {
    const char* chart;
    const char* sixel;
    std::optional<ChartRequest> expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, ChartRequest::automatic}, {"", "", ChartRequest::automatic},
      {"text", nullptr, ChartRequest::text},       {"image", "0", ChartRequest::image},
      {"kitty", nullptr, ChartRequest::kitty},     {"iterm2", nullptr, ChartRequest::iterm2},
      {"sixel", nullptr, ChartRequest::sixel},     {nullptr, "1", ChartRequest::sixel},
      {nullptr, "0", ChartRequest::text},          {"", "yes", ChartRequest::sixel},
      {"Text", nullptr, std::nullopt},             {"blocks", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.set("TIDEWICKER_CHART", c.chart);
    env.set("TIDEWICKER_SIXEL", c.sixel);
    ChartRequest request = ChartRequest::kitty;
    std::string error;
    const bool ok = chart_request_from_environment(request, error);
    SCOPED_TRACE(std::string(c.chart ? c.chart : "(unset)") + " / " + (c.sixel ? c.sixel : "(unset)"));
    EXPECT_EQ(ok, c.expected.has_value()) << error;
    if (c.expected) EXPECT_EQ(request, *c.expected);
    else EXPECT_NE(error.find("TIDEWICKER_CHART"), std::string::npos);
  }
}

TEST(ChartPictureChoice, Iterm2ImagesByNameButNeverInsideAMultiplexer) {
  struct Case {
    const char* term_program;
    const char* lc_terminal;
    const char* tmux;
    const char* term;
    bool expected;
  };
  const Case cases[] = {
      {"iTerm.app", nullptr, nullptr, "xterm-256color", true}, {"WezTerm", nullptr, nullptr, "xterm-256color", true},
      {"mintty", nullptr, nullptr, "xterm", true},              {nullptr, "iTerm2", nullptr, "xterm-256color", true},
      {"Apple_Terminal", nullptr, nullptr, "xterm", false},     {"vscode", nullptr, nullptr, "xterm", false},
      {nullptr, "iTerm2", "/tmp/tmux-0/default,1,0", "tmux-256color", false},
      {"iTerm.app", nullptr, nullptr, "screen-256color", false},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.set("TERM_PROGRAM", c.term_program);
    env.set("LC_TERMINAL", c.lc_terminal);
    env.set("TMUX", c.tmux);
    env.set("STY", nullptr);
    env.set("TERM", c.term);
    EXPECT_EQ(iterm2_images_by_name(), c.expected) << (c.term_program ? c.term_program : "") << " "
                                                   << (c.lc_terminal ? c.lc_terminal : "") << " " << c.term;
  }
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
