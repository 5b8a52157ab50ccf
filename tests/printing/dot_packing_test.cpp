// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/dot_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "printing/print_chart.h"
#include "printing/print_job.h"
#include "printing_test_support.h"

namespace tw {
namespace {

using testing::ascii;
using testing::Bytes;
using testing::Collect;
using testing::operator+;
using testing::FunctionScreen;
using testing::hex;
using testing::MemoryPorts;

const PrinterDefinition& definition_of(std::string_view name) {
  for (int i = 0; i < PRINTER_MODEL_COUNT; ++i)
    if (printer_model_name(i) == name) return *printer_definition(i);
  ADD_FAILURE() << name;
  return *printer_definition(0);
}

struct DataByteCase {
  std::string_view model;
  std::uint8_t packed;
  Bytes sent;
};

TEST(SendDataByte, ChangesBytesAsTheDefinitionAsks) {
  const DataByteCase cases[] = {
      {"Epson MX-80", 0xA5, hex("A5")},               // nothing to change
      {"C. Itoh 8510 Prowriter", 0x80, hex("01")},    // bit order reversed
      {"C. Itoh 8510 Prowriter", 0xA0, hex("05")},
      {"Okidata ML92/ML93", 0x80, hex("01")},         // the top row fires the top pin, bit 0
      {"Okidata ML92/ML93", 0xC0, hex("03 03")},      // 03 after reversal goes out twice
      {"Okidata ML92/ML93", 0xFF, hex("7F")},         // OR 80 + 80 clears bit 7: the eighth row falls off
      {"Okidata ML92/ML93", 0x00, hex("00")},         // a zero byte is never doubled
      {"DEC LA100", 0x00, hex("3F")},                 // no dots: the sixel "?"
      {"DEC LA100", 0x80, hex("40")},                 // the top row in bit 0
      {"DEC LA100", 0xFF, hex("7E")},                 // in eight bits, rows 6 and 7 fall off: "~"
      {"Tandy DMP 130", 0x40, hex("84")},             // reversed, shifted, OR 128
      {"Tandy DMP 130", 0x01, hex("80")},             // the shift drops bit 7
  };
  for (const DataByteCase& c : cases) {
    const PrinterParameters& p = definition_of(c.model).parameters;
    Collect out;
    send_data_byte(c.packed, p, data_byte_changes(p), out);
    EXPECT_EQ(out.bytes, c.sent) << c.model << " " << int{c.packed};
  }
}

TEST(ScaleMap, GroupsDotsBySourcePixel) {
  // 360 dots over 350 lines: ten lines get two dots.
  const auto up = build_scale_map(360, 0, 349, 1029);
  ASSERT_EQ(up.size(), 350u);
  EXPECT_EQ(up[0].advance, 0);
  EXPECT_TRUE(std::all_of(up.begin() + 1, up.end(), [](ScaleStep s) { return s.advance == 1; }));
  EXPECT_EQ(std::accumulate(up.begin(), up.end(), 0, [](int n, ScaleStep s) { return n + s.dots; }), 360);
  // Half a dot per pixel: every second pixel.
  const auto down = build_scale_map(4, 10, 17, 500);
  ASSERT_EQ(down.size(), 4u);
  EXPECT_EQ(down[0].advance, 0);
  EXPECT_EQ(down[1].advance, 2);
  EXPECT_EQ(down[3].dots, 1);
  // Rounding never carries the last dots past the last pixel.
  const auto wide = build_scale_map(1000, 0, 2, 333333);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0].dots + wide[1].dots + wide[2].dots, 1000);
}

// The chart job for the Epson MX-80 on a 640 x 350 screen: 72 bands of 366
// bytes after the three bytes of graphics_start.
constexpr std::size_t MX80_BAND_BYTES = 4 + 360 + 2;
std::uint8_t mx80_data(const Bytes& out, int band, int column) {
  return out[3 + static_cast<std::size_t>(band) * MX80_BAND_BYTES + 4 + static_cast<std::size_t>(column)];
}

TEST(PackColumns, TurnedBandShowsTheRightEdgeFromBitSevenDown) {
  // Screen column -> the bit of the first band's byte 0 that shows it.
  const std::pair<int, std::uint8_t> columns[] = {
      {639, 0x80}, {638, 0x40}, {637, 0x20}, {636, 0x10}, {635, 0x00},
      {634, 0x08}, {633, 0x04}, {632, 0x02}, {631, 0x01}, {630, 0x00},
  };
  for (const auto& [x, bit] : columns) {
    platform::GraphicsSurface screen(640, 350, 16);
    screen.clear(7);  // a dark colour: no ink
    screen.set_pixel(x, 0, 15);
    platform::MemoryOutput out;
    ASSERT_EQ(print_chart(screen, 46, out).result, 1);
    EXPECT_EQ(mx80_data(out.bytes(), 0, 0), bit) << "column " << x;
    EXPECT_EQ(mx80_data(out.bytes(), 0, 1), 0) << "column " << x;
  }
}

TEST(PackColumns, ByteZeroOfEveryBandIsScreenLineZero) {
  platform::GraphicsSurface screen(640, 350, 16);
  for (int x = 0; x < 640; ++x) {
    screen.set_pixel(x, 0, 14);
    screen.set_pixel(x, 349, 9);
  }
  platform::MemoryOutput out;
  ASSERT_EQ(print_chart(screen, 46, out).result, 1);
  for (int band = 0; band < 72; ++band) {
    EXPECT_EQ(mx80_data(out.bytes(), band, 0), 0xFF) << band;
    EXPECT_EQ(mx80_data(out.bytes(), band, 1), 0x00) << band;
    EXPECT_EQ(mx80_data(out.bytes(), band, 358), 0x00) << band;
    EXPECT_EQ(mx80_data(out.bytes(), band, 359), 0xFF) << band;  // the last line ends the band
  }
}

// A small job of any definition to memory.
struct RegionJob {
  RegionJob(const ScreenPixels& screen, std::string_view model, int bios_mode, bool upright)
      : job(screen, ports) {
    job.select_definition(definition_of(model), "");
    job.set_screen_mode(bios_mode);
    job.set_options(upright ? 1 : 0, -1, -1, -1, 0, 0);
  }
  int print(int x0, int y0, int x1, int y1, int width, int height) {
    return job.print_region_to(out, x0, y0, x1, y1, width, height, 0, 0);
  }
  const Bytes& bytes() const { return out.bytes(); }
  MemoryPorts ports;
  PrintJob job;
  platform::MemoryOutput out;
};

TEST(PackRaster, ALineShownByThreeRowsIsReadAgainForTheThird) {
  // 8 x 2 pixels upright at 150 dpi, 6 rows: line 0 is rows 0 and 1, line 1
  // rows 2 to 5 (built, repeated, built again, repeated).
  FunctionScreen screen([](int x, int y) { return static_cast<std::uint8_t>(y == 1 && x < 4 ? 15 : 0); });
  RegionJob job(screen, "HP LaserJet", 16, true);
  ASSERT_EQ(job.print(0, 0, 7, 1, 16, 4), 1);
  ASSERT_EQ(job.job.rows(), 6);
  ASSERT_EQ(job.job.columns(), 24);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(screen.reads(x, 0), 1) << x;
    EXPECT_EQ(screen.reads(x, 1), 2) << x;
  }
  // Upright, the walk runs one dot past the picture: 25 dots in 4 bytes.
  const Bytes line0 = ascii("\x1b*b4W") + hex("00 00 00 00");
  const Bytes line1 = ascii("\x1b*b4W") + hex("FF E0 00 00");  // pixels 0-3 are 2 + 3 + 3 + 3 dots
  const Bytes expected = ascii("\x1b*t150R\x1b*r1A") + line0 + line0 + line1 + line1 + line1 + line1 + ascii("\x1b*rB");
  EXPECT_EQ(job.bytes(), expected);
}

TEST(PackRaster, ColourRowsSendOnePlanePerBitOfTheColourIndex) {
  FunctionScreen screen([](int, int) { return std::uint8_t{5}; });  // planes 0 and 2
  RegionJob job(screen, "HP PaintJet", 16, false);
  ASSERT_EQ(job.print(0, 0, 15, 7, 8, 4), 1);
  ASSERT_EQ(job.job.plane_count(), 4);
  const std::string sent(job.bytes().begin(), job.bytes().end());
  const std::size_t first_row = sent.find("\x1b*b");
  ASSERT_NE(first_row, std::string::npos);
  // 4 hundredths across at 180 dpi: 7 dots in one byte per plane.
  EXPECT_EQ(sent.substr(first_row, 24), std::string("\x1b*b1V\xFE\x1b*b1V\x00\x1b*b1V\xFE\x1b*b1W\x00", 24));
}

TEST(PackRaster, AModeWithoutPlanesSendsNoRows) {
  FunctionScreen screen([](int, int) { return std::uint8_t{15}; });
  RegionJob job(screen, "HP PaintJet", 17, true);
  ASSERT_EQ(job.print(0, 0, 63, 47, 100, 0), 1);
  EXPECT_EQ(job.job.plane_count(), 0);
  const std::string sent(job.bytes().begin(), job.bytes().end());
  EXPECT_EQ(sent.find("\x1b*b"), std::string::npos);
  EXPECT_NE(sent.find("\x1b*r1A\x1b*rB"), std::string::npos);
}

// The passes of a 24-pin colour band: ribbon colour, dot columns, data.
struct Pass {
  int ribbon;
  int columns;
  Bytes data;
};

// Reads the bands of an "Epson LQ Series - Color" job from `at`.
std::vector<std::vector<Pass>> read_colour_bands(const Bytes& b, std::size_t at, std::size_t end) {
  std::vector<std::vector<Pass>> bands(1);
  while (at + 1 < end) {
    if (b[at] == 0x0D && b[at + 1] == 0x0A) {
      bands.emplace_back();
      at += 2;
      continue;
    }
    EXPECT_EQ(Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 2), ascii("\x1br"));
    Pass pass{b[at + 2], b[at + 6] + 256 * b[at + 7], {}};
    EXPECT_EQ(Bytes(b.begin() + static_cast<long>(at) + 3, b.begin() + static_cast<long>(at) + 6), ascii("\x1b*'"));
    at += 8;
    pass.data.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 3 * pass.columns);
    at += 3 * static_cast<std::size_t>(pass.columns);
    EXPECT_EQ(b[at], 0x0D);  // the next colour overprints the band
    ++at;
    bands.back().push_back(std::move(pass));
  }
  bands.pop_back();
  return bands;
}

std::size_t after(const Bytes& b, const Bytes& prefix) {
  const auto it = std::search(b.begin(), b.end(), prefix.begin(), prefix.end());
  return static_cast<std::size_t>(it - b.begin()) + prefix.size();
}

TEST(PackColumns, UprightColourPassesAreTrimmedToTheirLastPixel) {
  // Colour 1 (ribbon 3) on columns 0-9, colour 2 (ribbon 6) on 10-49, then background.
  FunctionScreen screen([](int x, int) { return std::uint8_t(x < 10 ? 1 : x < 50 ? 2 : 0); });
  RegionJob job(screen, "Epson LQ Series - Color", 16, true);
  ASSERT_EQ(job.print(0, 0, 99, 23, 500, 14), 1);  // 9 dots per pixel across, 25 rows
  const Bytes& b = job.bytes();
  const auto bands = read_colour_bands(b, after(b, hex("1B 33 18")), b.size() - 6);  // before graphics_end and job_end
  ASSERT_EQ(bands.size(), 2u);
  for (const auto& band : bands) {
    ASSERT_EQ(band.size(), 2u);  // passes without a pixel of their colours are left out
    EXPECT_EQ(band[0].ribbon, 3);
    EXPECT_EQ(band[0].columns, 86);  // the dots that show pixels 0 to 9
    EXPECT_EQ(band[1].ribbon, 6);
    EXPECT_EQ(band[1].columns, 446);
  }
  const auto& first = bands[0];
  EXPECT_TRUE(std::all_of(first[0].data.begin(), first[0].data.end(), [](std::uint8_t v) { return v == 0xFF; }));
  EXPECT_TRUE(std::all_of(first[1].data.begin(), first[1].data.begin() + 3 * 86, [](std::uint8_t v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(first[1].data.begin() + 3 * 86, first[1].data.end(), [](std::uint8_t v) { return v == 0xFF; }));
}

TEST(PackColumns, TurnedColourBandsHaveAllSevenPasses) {
  FunctionScreen screen([](int, int) { return std::uint8_t{4}; });  // ribbon colour 5
  RegionJob job(screen, "Epson LQ Series - Color", 16, false);
  ASSERT_EQ(job.print(0, 0, 23, 9, 100, 0), 1);
  ASSERT_EQ(job.job.rows(), 180);
  const Bytes& b = job.bytes();
  const auto bands = read_colour_bands(b, after(b, hex("1B 33 18")), b.size() - 6);
  ASSERT_EQ(bands.size(), 8u);  // 180 rows in bands of 24
  for (std::size_t n = 0; n < bands.size(); ++n) {
    ASSERT_EQ(bands[n].size(), 7u);
    for (int p = 0; p < 7; ++p) {
      const Pass& pass = bands[n][static_cast<std::size_t>(p)];
      EXPECT_EQ(pass.ribbon, p);
      EXPECT_EQ(pass.columns, job.job.columns());
      const bool inked = std::any_of(pass.data.begin(), pass.data.end(), [](std::uint8_t v) { return v != 0; });
      EXPECT_EQ(inked, p == 5) << "band " << n << " pass " << p;
    }
  }
  // The last band holds 12 rows: its third byte per column is blank.
  EXPECT_EQ(bands.back()[5].data[0], 0xFF);
  EXPECT_EQ(bands.back()[5].data[1], 0xF0);
  EXPECT_EQ(bands.back()[5].data[2], 0x00);
}

}  // namespace
}  // namespace tw
