// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "printing/print_chart.h"
#include "printing_test_support.h"

namespace tw {
namespace {

using testing::ascii;
using testing::Bytes;
using testing::operator+;
using testing::FunctionScreen;
using testing::hex;
using testing::MemoryPorts;

constexpr int MX80 = 46;
constexpr int LASERJET = 56;

std::uint16_t driver_of(int model) { return printer_definition(model)->driver_id; }

// A chart-like picture: bright frame and curves on dark fill.
platform::GraphicsSurface chart_screen(int height) {
  platform::GraphicsSurface s(platform::GRAPHICS_WIDTH, height, 16);
  for (int x = 0; x < s.width(); ++x)
    for (int y = 0; y < height; ++y)
      s.set_pixel(x, y, static_cast<std::uint8_t>(((x * 7 + y * 3) % 23 == 0 || x == 0 || y == height - 1) ? 14 : 1));
  return s;
}

// A job set up as the chart's, with its numbers for inspection.
struct ChartJob {
  explicit ChartJob(const platform::GraphicsSurface& surface, int model, std::string_view port = "LPT1")
      : pixels(surface), job(pixels, ports) {
    job.select_printer(driver_of(model), port);
    job.set_screen_mode(16);
    job.set_options(0, -1, -1, 1, 1, 1);
    job.set_ink(CHART_INK);
  }
  SurfacePixels pixels;
  MemoryPorts ports;
  PrintJob job;
};

TEST(SetOptions, KeepsClearsOrSetsEachBit) {
  struct Case {
    std::array<int, 6> values;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {{0, -1, -1, 1, 1, 1}, 0x0038},   // the chart's options
      {{-1, -1, -1, -1, -1, -1}, 0x0001},
      {{-2, 7, 0, -2, 1, 0}, 0x0013},   // -2 clears, then bit 0x01 is set again
      {{0, 0, 0, 0, 0, 0}, 0x0000},
      {{1, 1, 1, 1, 1, 1}, 0x003F},
  };
  MemoryPorts ports;
  FunctionScreen screen([](int, int) { return std::uint8_t{0}; });
  for (const Case& c : cases) {
    PrintJob job(screen, ports);
    job.set_options(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]);
    EXPECT_EQ(job.options(), c.expected);
  }
}

TEST(PrintChart, EpsonMx80OnA350LineScreen) {
  const auto screen = chart_screen(350);
  ChartJob chart(screen, MX80);
  ASSERT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 1);
  EXPECT_EQ(chart.job.height_hundredths(), 600);
  EXPECT_EQ(chart.job.rows(), 576);
  EXPECT_EQ(chart.job.columns(), 360);

  const Bytes& out = chart.ports.outputs["LPT1"];
  ASSERT_EQ(out.size(), 3 + 72 * (4 + 360 + 2) + 5);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), hex("1B 41 08"));  // no page offset is sent
  for (int band = 0; band < 72; ++band) {
    const auto at = out.begin() + 3 + band * 366;
    EXPECT_EQ(Bytes(at, at + 4), hex("1B 4B 68 01")) << band;
    EXPECT_EQ(Bytes(at + 364, at + 366), hex("0D 0A")) << band;
  }
  EXPECT_EQ(Bytes(out.end() - 5, out.end()), hex("1B 32 0C 1B 40"));

  platform::MemoryOutput direct;  // the batch tool's path gives the same bytes
  EXPECT_EQ(print_chart(screen, MX80, direct).result, 1);
  EXPECT_EQ(direct.bytes(), out);
}

// With every pixel inked, a column printer's job is its start, then per band
// the line header, the head's full data byte in every column and the line
// end, then its end: every band is fed onto a line of its own and every dot
// printed lands on a pin.
TEST(PrintChart, ColumnPrintersFeedEveryBandAndFireEveryPin) {
  platform::GraphicsSurface screen(platform::GRAPHICS_WIDTH, 350, 16);
  for (int x = 0; x < screen.width(); ++x)
    for (int y = 0; y < screen.height(); ++y) screen.set_pixel(x, y, 15);
  struct Case {
    std::string_view model;
    Bytes before, header;
    int columns;
    std::uint8_t full;  // a column with every dot inked
    Bytes line_end;
    int bands;
    Bytes after;
  };
  const Bytes oki_line_end = hex("03 0E 03 02");
  const Case cases[] = {
      {"Epson FX-80", hex("1B 40 1B 41 08"), hex("1B 4B 68 01"), 360, 0xFF, hex("0D 0A"), 72, hex("1B 32 0C 1B 40")},
      {"Epson MX-80", hex("1B 41 08"), hex("1B 4B 68 01"), 360, 0xFF, hex("0D 0A"), 72, hex("1B 32 0C 1B 40")},
      // Sixels: six dots in bits 0 to 5 plus 3F, a band of 8 rows per sixel line.
      {"DEC LA100", ascii("\x1bP1q"), {}, 864, 0x7E, ascii("-"), 96, hex("1B 5C")},
      // Seven pins in bits 0 to 6, a band of 8 rows per 7-dot line.
      {"Okidata ML92/ML93", {}, hex("1C 03"), 432, 0x7F, oki_line_end, 82, hex("0C")},
      {"Okidata ML192/ML193", hex("1C"), hex("1C 03"), 432, 0x7F, oki_line_end, 82, hex("0C")},
      {"IDS IDS-480", {}, hex("03"), 504, 0x7F, oki_line_end, 96, hex("0C")},
  };
  for (const Case& c : cases) {
    const auto name = std::find(printer_model_names.begin(), printer_model_names.end(), c.model);
    ASSERT_NE(name, printer_model_names.end()) << c.model;
    platform::MemoryOutput out;
    ASSERT_EQ(print_chart(screen, static_cast<int>(name - printer_model_names.begin()), out).result, 1) << c.model;
    Bytes band = c.header + Bytes(static_cast<std::size_t>(c.columns), c.full) + c.line_end;
    Bytes expected = c.before;
    for (int i = 0; i < c.bands; ++i) expected = expected + band;
    expected = expected + c.after;
    EXPECT_EQ(out.bytes().size(), expected.size()) << c.model;
    EXPECT_TRUE(out.bytes() == expected) << c.model;
  }
}

TEST(PrintChart, HpLaserJetRowsAndPageOffset) {
  const auto screen = chart_screen(350);
  platform::MemoryOutput out;
  const PrintOutcome outcome = print_chart(screen, LASERJET, out);
  ASSERT_EQ(outcome.result, 1);
  const std::string sent(out.bytes().begin(), out.bytes().end());
  const std::string head = "\x1b*t150R\x1b*p300x\x1b*p300Y\x1b*r1A";
  ASSERT_EQ(sent.substr(0, head.size()), head);
  const std::size_t row_bytes = 7 + 113;
  ASSERT_EQ(sent.size(), head.size() + 1200 * row_bytes + 7);
  for (std::size_t row = 0; row < 1200; ++row)
    ASSERT_EQ(sent.substr(head.size() + row * row_bytes, 7), "\x1b*b113W") << row;
  EXPECT_EQ(sent.substr(sent.size() - 7), "\x1b*rB\x0c\x1b" "E");
}

TEST(PrintChart, LaserJetFirstRowsShowTheRightEdge) {
  platform::GraphicsSurface screen(640, 350, 16);
  for (int y = 0; y < 350; ++y) screen.set_pixel(639, y, 15);
  platform::MemoryOutput out;
  ASSERT_EQ(print_chart(screen, LASERJET, out).result, 1);
  const Bytes& b = out.bytes();
  const std::size_t first_row = 26 + 7;  // after the head and the row's header
  // Rows 0 and 1 show column 639 (900 dots: 112 full bytes, then 4 dots), row 2 column 638.
  for (std::size_t row = 0; row < 3; ++row) {
    const auto data = b.begin() + static_cast<long>(first_row + row * 120);
    const bool inked = row < 2;
    EXPECT_EQ(std::count(data, data + 112, inked ? 0xFF : 0x00), 112) << row;
    EXPECT_EQ(data[112], inked ? 0xF0 : 0x00) << row;
  }
}

// What the chart job sends before its first line of dots.
TEST(PrintChart, JobStartPageOffsetAndGraphicsStartByModel) {
  testing::Collect palette;
  TemplateValues values;
  send_template(ascii("<T>"), values, palette);
  const Bytes lf12(12, 0x0A), lf15(15, 0x0A);
  struct Case {
    int model;
    Bytes head;
  };
  const Case cases[] = {
      {57, ascii("\x1b*t180R\x1b*r4U") + palette.bytes + ascii("\x1b&a720h720V\x1b*r1A")},  // HP PaintJet
      {58, ascii("\x1b*t180R\x1b*v18W") + hex("00 00 04 08 08 08 00 5A 00 58 00 55 00 04 00 04 00 06") +
               palette.bytes + ascii("\x1b&a720h720V\x1b*r1A")},                                 // HP PaintJet XL
      {11, ascii("\x1b*t100R\x1b*r1A")},                         // Brother HL-8: its offset is never sent
      {62, hex("0A 1B 41 08 1B 33 18")},                           // IBM Proprinter
      {22, hex("1B 40 0D 1B 3A 1B 58 0C 00 1B 41 04") + lf15 + hex("1B 33 18")},  // Canon BJ 10-e
      {45, hex("1B 40 0D 1B 67 1B 6C 0F 1B 41 04") + lf15 + hex("1B 33 18")},     // Epson LQ 24-pin
      {40, hex("1B 40 1B 50 1B 6C 0A 1B 41 06") + lf12 + hex("1B 33 18")},        // Epson EX-800
      {85, hex("1C 1C 03")},                                       // Okidata ML192: graphics start, first band
  };
  const auto screen = chart_screen(350);
  for (const Case& c : cases) {
    platform::MemoryOutput out;
    ASSERT_EQ(print_chart(screen, c.model, out).result, 1) << c.model;
    ASSERT_GE(out.bytes().size(), c.head.size());
    EXPECT_EQ(Bytes(out.bytes().begin(), out.bytes().begin() + static_cast<long>(c.head.size())), c.head)
        << printer_model_name(c.model);
  }
}

TEST(PrintRegion, CornersInEitherOrderAndOutsideTheScreenPrintTheSame) {
  const auto screen = chart_screen(350);
  Bytes reference;
  const std::array<std::array<int, 4>, 4> corners = {{
      {0, 0, 639, 349}, {639, 349, 0, 0}, {0, 349, 639, 0}, {-20, 500, 900, -3},
  }};
  for (const auto& c : corners) {
    ChartJob chart(screen, MX80);
    ASSERT_EQ(chart.job.print_region(c[0], c[1], c[2], c[3], 800, 0, 100, 100), 1);
    const Bytes& out = chart.ports.outputs["LPT1"];
    if (reference.empty()) reference = out;
    EXPECT_EQ(out, reference) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
  }
}

TEST(PrintRegion, WidthFromHeightKeepsTheProportions) {
  const auto screen = chart_screen(350);
  ChartJob chart(screen, LASERJET);
  chart.job.set_options(1, -1, -1, -1, -1, -1);
  ASSERT_EQ(chart.job.print_region(0, 0, 319, 349, 0, 600, 0, 0), 1);
  EXPECT_EQ(chart.job.width_hundredths(), 400);  // half the screen's width: 800 / 2
  EXPECT_EQ(chart.job.columns(), 600);
  EXPECT_EQ(chart.job.rows(), 900);
}

struct FailureCase {
  std::string_view what;
  int expected_error;
};

TEST(PrintRegion, FailuresEndInTheJobsErrorCode) {
  const auto screen = chart_screen(350);
  {
    SCOPED_TRACE("an output name that is refused or cannot be created");
    for (const std::string_view port : {"PRN", "../F0101.DAT", "/tmp/x", "LPT4", ""}) {
      ChartJob chart(screen, MX80, port);
      EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0) << port;
      EXPECT_EQ(chart.job.error(), PRINT_ERROR_CANNOT_CREATE) << port;
      EXPECT_TRUE(chart.ports.outputs.empty());
    }
  }
  {
    SCOPED_TRACE("the output takes fewer bytes than written");
    ChartJob chart(screen, MX80);
    chart.ports.accept_limit = 100;
    EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0);
    EXPECT_EQ(chart.job.error(), PRINT_ERROR_SHORT_WRITE);
    EXPECT_EQ(chart.ports.outputs["LPT1"].size(), 100u);  // nothing after the failed write
    // The error stays until the next select.
    chart.ports.accept_limit = SIZE_MAX;
    EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0);
    EXPECT_TRUE(chart.ports.outputs["LPT1"].empty());
    chart.job.select_printer(driver_of(MX80), "LPT1");
    EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 1);
  }
  {
    SCOPED_TRACE("an unknown driver id keeps the selection");
    ChartJob chart(screen, MX80);
    chart.job.select_printer(200, "LPT2");
    EXPECT_EQ(chart.job.error(), PRINT_ERROR_NO_DEFINITION);
    EXPECT_EQ(chart.job.output_name(), "LPT1");
  }
  {
    SCOPED_TRACE("a screen mode the engine cannot read");
    ChartJob chart(screen, MX80);
    chart.job.set_screen_mode(19);
    EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0);
    EXPECT_EQ(chart.job.error(), PRINT_ERROR_NO_ROUTINE);
  }
  {
    SCOPED_TRACE("a definition no packing routine fits");
    static constexpr std::uint8_t templates[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // No rows per pass; raster rows take their dots eight to a byte, so a
    // raster definition with fewer cannot be served.
    const PrinterParameters unusable[] = {{2, 0, 0, 0, 0, 0, 8, 0, 60, 72},
                                          {2, 0, 0, 0, 0, 0, 1, 1, 150, 150},
                                          {16, 0, 0, 0, 0, 0, 6, 1, 150, 150}};
    for (const PrinterParameters& parameters : unusable) {
      const PrinterDefinition broken = {templates, 200, 9, 16, parameters};
      ChartJob chart(screen, MX80);
      chart.job.select_definition(broken, "LPT1");
      EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0);
      EXPECT_EQ(chart.job.error(), PRINT_ERROR_NO_ROUTINE) << int{parameters.bits_per_byte};
      EXPECT_TRUE(chart.ports.outputs["LPT1"].empty());
    }
  }
  {
    SCOPED_TRACE("printer status of a port that does not exist");
    ChartJob chart(screen, MX80);
    chart.ports.status = 0x90;
    EXPECT_EQ(chart.job.printer_status(1), 0x90 + 256);
    EXPECT_EQ(chart.job.error(), 0);
    EXPECT_EQ(chart.job.printer_status(3), 0);
    EXPECT_EQ(chart.job.error(), PRINT_ERROR_BAD_PORT);
    EXPECT_EQ(chart.ports.status_asked, std::vector<int>{1});
  }
}

TEST(PrintRegion, ABadTemplateTokenStopsAllOutput) {
  // job_start is buffered when graphics_start fails: nothing reaches the output.
  static constexpr std::uint8_t templates[] = {
      'A', 'B', 'C', 0xFF, 0xFF, '<', 'W', 'B', '>', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  };
  static constexpr PrinterDefinition faulty = {templates, 200, sizeof templates, 16, {2, 0, 0, 0, 0, 0, 7, 7, 72, 72}};
  const auto screen = chart_screen(350);
  ChartJob chart(screen, MX80);
  chart.job.select_definition(faulty, "LPT1");
  EXPECT_EQ(chart.job.print_region(0, 0, 639, 349, 800, 0, 100, 100), 0);
  EXPECT_EQ(chart.job.error(), PRINT_ERROR_TEMPLATE_FORMAT);
  EXPECT_TRUE(chart.ports.outputs["LPT1"].empty());
}

// Counts the output's writes.
class CountingOutput final : public platform::OutputStream {
 public:
  std::size_t write(const std::uint8_t*, std::size_t size) override {
    sizes.push_back(size);
    return size;
  }
  std::vector<std::size_t> sizes;
};

TEST(PrintRegion, WritesInWholeBuffers) {
  const auto screen = chart_screen(480);
  CountingOutput out;
  ASSERT_EQ(print_chart(screen, LASERJET, out).result, 1);
  ASSERT_GT(out.sizes.size(), 10u);
  EXPECT_TRUE(std::all_of(out.sizes.begin(), out.sizes.end() - 1, [](std::size_t n) { return n == PRINT_BUFFER_BYTES; }));
  EXPECT_LE(out.sizes.back(), PRINT_BUFFER_BYTES);
}

TEST(PrintChart, UsesTheSettingsModelAndPort) {
  struct Screen final : platform::Platform {
    Screen() : Platform(false, platform::GraphicsAdapter::ega) {}
    bool key_waiting() override { return false; }
    platform::KeyStroke read_key() override { return {}; }
    void wait_for_input(int) override {}
    platform::CalendarDate today() override { return {}; }
    void delay_ms(int) override {}
  } machine;
  CurrentSettings settings;
  settings.printer_model = LASERJET;
  settings.output_port = {'F', '0', '4', '1', '5', '.', 'D', 'A', 'T'};
  MemoryPorts ports;
  EXPECT_EQ(print_chart(settings, machine, ports).error, PRINT_ERROR_NO_ROUTINE);  // not in graphics mode
  machine.enter_graphics();
  const PrintOutcome outcome = print_chart(settings, machine, ports);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(ports.outputs["F0415.DAT"].size(), 26u + 1200 * 120 + 7);
  settings.printer_model = 124;
  EXPECT_EQ(print_chart(settings, machine, ports).error, PRINT_ERROR_NO_DEFINITION);
}

TEST(PrintChart, ScreenModes) {
  EXPECT_EQ(video_mode_for_surface(platform::GraphicsSurface(640, 480, 16)), 18);
  EXPECT_EQ(video_mode_for_surface(platform::GraphicsSurface(640, 350, 16)), 16);
  EXPECT_EQ(video_mode_for_surface(platform::GraphicsSurface(640, 200, 2)), 6);
  EXPECT_EQ(video_mode_for_surface(platform::GraphicsSurface(320, 200, 16)), -1);
  EXPECT_EQ(colour_planes_for_mode(16), 4);
  EXPECT_EQ(colour_planes_for_mode(18), 4);  // VGA prints in colour like EGA
  EXPECT_EQ(colour_planes_for_mode(6), 2);
  EXPECT_EQ(colour_planes_for_mode(17), 0);
}

// The two-colour screen stores every drawn colour as 1; its chart must not print blank.
TEST(PrintChart, TwoColourScreenPrintsEveryDrawnPixel) {
  struct Case {
    int height, colours;
    std::uint8_t drawn;
    bool inked;
  };
  const Case cases[] = {
      {200, 2, 1, true},    // white on the CGA screen
      {350, 16, 1, false},  // a dark colour on EGA stays unprinted
      {350, 16, 9, true},
  };
  for (const Case& c : cases) {
    const platform::GraphicsSurface blank(640, c.height, c.colours);
    platform::GraphicsSurface screen(640, c.height, c.colours);
    for (int y = 0; y < c.height; ++y) screen.set_pixel(320, y, c.drawn);
    platform::MemoryOutput blank_out, out;
    ASSERT_EQ(print_chart(blank, MX80, blank_out).result, 1);
    ASSERT_EQ(print_chart(screen, MX80, out).result, 1);
    EXPECT_EQ(out.bytes() != blank_out.bytes(), c.inked) << c.height << " colour " << int{c.drawn};
  }
}

}  // namespace
}  // namespace tw
