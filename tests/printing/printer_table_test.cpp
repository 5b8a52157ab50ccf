// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/printer_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/ports.h"
#include "printing/print_chart.h"
#include "printing_test_support.h"

namespace tw {
namespace {

using testing::ascii;
using testing::Bytes;
using testing::operator+;
using testing::hex;

int model_index(std::string_view name) {
  for (int i = 0; i < PRINTER_MODEL_COUNT; ++i)
    if (printer_model_names[static_cast<std::size_t>(i)] == name) return i;
  ADD_FAILURE() << "no model " << name;
  return 0;
}

const PrinterDefinition& definition_of(std::string_view name) { return *printer_definition(model_index(name)); }

Bytes slot_bytes(std::string_view model, TemplateSlot slot) {
  const auto text = template_text(definition_of(model), slot);
  return Bytes(text.begin(), text.end());
}

TEST(PrinterTable, HoldsTheMenuNamesInOrderPaddedTo24Characters) {
  for (int i = 0; i < PRINTER_MODEL_COUNT; ++i) {
    const PrinterModel& model = printer_models[static_cast<std::size_t>(i)];
    EXPECT_EQ(std::strlen(model.name), PRINTER_NAME_CHARS) << i;
    EXPECT_EQ(printer_model_name(i), printer_model_names[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(printer_model_name(46), "Epson MX-80");
  EXPECT_EQ(printer_definition(-1), nullptr);
  EXPECT_EQ(printer_definition(PRINTER_MODEL_COUNT), nullptr);
}

TEST(PrinterTable, EveryDefinitionHasNineTemplatesAndItsOwnDriverId) {
  std::map<int, const PrinterDefinition*> by_id;
  for (const PrinterModel& model : printer_models) {
    const PrinterDefinition& d = *model.definition;
    EXPECT_GE(d.driver_id, 1);
    EXPECT_LE(d.driver_id, 137);
    EXPECT_EQ(d.reserved, 16);
    const auto* end = d.templates + d.template_length;
    EXPECT_EQ(std::count(d.templates, end, TEMPLATE_END), TEMPLATE_SLOT_COUNT) << model.name;
    EXPECT_EQ(end[-1], TEMPLATE_END) << model.name;
    const auto [it, fresh] = by_id.emplace(d.driver_id, &d);
    EXPECT_EQ(it->second, &d) << "driver id " << d.driver_id << " names two definitions";
    EXPECT_EQ(find_definition(d.driver_id), &d);
  }
  EXPECT_EQ(by_id.size(), 97u);  // 124 models, 27 of them sharing a definition
  EXPECT_EQ(find_definition(0), nullptr);
  EXPECT_EQ(find_definition(138), nullptr);
}

TEST(PrinterTable, FamiliesShareOneDefinition) {
  const std::map<std::string_view, std::vector<std::string_view>> families = {
      {"Brother HL-8",
       {"Dataproducts LZR-1230", "Destiny Laseract I", "HP DeskJet", "HP QuietJet Plus", "Kyocera F-1000/F-1010",
        "Kyocera F-2010", "Kyocera F-3010", "LaserImage 1000", "LaserPro Silver Express", "NEC Silentwriter LC-860+",
        "Okidata Laserline 6", "Olympia Laserstar 6", "Panasonic KX-P4450", "TI OmniLaser 2015"}},
      {"Epson FX-80",
       {"Epson FX-100", "Epson FX-286e", "Panasonic KX-P1592", "Panasonic KX-P1595", "Star Micronix NX-1000"}},
      {"Epson MX-80",
       {"Star Micronix Delta 10", "Star Micronix Gemini 10x", "Star Micronix Gemini 15x", "Star Micronix Radix 10"}},
      {"DEC LA100", {"DEC LA50", "DECwriter IV"}},
      {"Okidata ML92/ML93", {"Okidata ML84"}},
      {"Toshiba P321, P321SL/SX", {"Toshiba P351/P351C"}},
  };
  std::size_t sharing = 0;
  for (const auto& [head, members] : families) {
    for (const auto member : members) EXPECT_EQ(&definition_of(member), &definition_of(head)) << member;
    sharing += members.size();
  }
  EXPECT_EQ(sharing, 27u);
  EXPECT_NE(&definition_of("Epson LQ Series 24-pin"), &definition_of("Epson LQ Series - Color"));
}

struct ParameterRow {
  std::string_view model;
  PrinterParameters expected;
};

bool same(const PrinterParameters& a, const PrinterParameters& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PrinterTable, ReferenceParameters) {
  const ParameterRow rows[] = {
      {"Epson FX-80", {2, 0, 0, 0, 0, 0, 8, 8, 60, 72}},
      {"Epson MX-80", {2, 0, 0, 0, 0, 0, 8, 8, 60, 72}},
      {"IBM Proprinter", {2, 0, 0, 0, 0, 0, 8, 24, 180, 180}},
      {"Canon BJ 10-e Bubble Jet", {2, 0, 0, 0, 0, 0, 8, 24, 180, 180}},
      {"Epson LQ Series - Color", {8, 0, 0, 0, 0, 0, 8, 24, 180, 180}},
      {"Epson LQ Series 24-pin", {2, 0, 0, 0, 0, 0, 8, 24, 180, 180}},
      {"C. Itoh 8510 Prowriter", {2, 1, 0, 0, 0, 0, 8, 8, 80, 72}},
      {"DEC LA100", {2, 1, 0, 192, 127, 0, 8, 8, 144, 96}},      // changed: sixels with the top dot in bit 0
      {"Okidata ML92/ML93", {2, 1, 0, 128, 128, 3, 8, 8, 72, 82}},  // changed: seven dots in bits 0 to 6
      {"Tandy DMP 130", {2, 1, 1, 128, 0, 0, 7, 7, 60, 72}},
      {"Tandy DMP 440", {2, 1, 0, 0, 0, 0, 8, 16, 120, 144}},
      {"HP LaserJet", {2, 0, 0, 0, 0, 0, 8, 1, 150, 150}},
      {"Brother HL-8", {2, 0, 0, 0, 0, 0, 8, 1, 100, 100}},
      {"HP PaintJet", {16, 0, 0, 0, 0, 0, 8, 1, 180, 180}},
      {"HP PaintJet XL", {16, 0, 0, 0, 0, 0, 8, 1, 180, 180}},
      {"Ricoh PC Laser6000 - 300", {2, 0, 0, 0, 0, 0, 8, 1, 300, 300}},
      {"Toshiba P321, P321SL/SX", {2, 0, 0, 0, 0, 0, 6, 24, 180, 180}},
  };
  for (const ParameterRow& row : rows) EXPECT_TRUE(same(definition_of(row.model).parameters, row.expected)) << row.model;
}

struct TemplateRow {
  std::string_view model;
  TemplateSlot slot;
  Bytes expected;
};

TEST(PrinterTable, ReferenceTemplates) {
  using S = TemplateSlot;
  const TemplateRow rows[] = {
      {"Epson FX-80", S::line_header, hex("1B 4B") + ascii("<CL>")},
      {"Epson FX-80", S::graphics_start, hex("1B 41 08")},  // changed: the bands are fed apart
      {"Epson FX-80", S::line_end, hex("0D 0A")},
      {"Epson MX-80", S::graphics_start, hex("1B 41 08")},
      {"IBM Proprinter", S::page_offset, ascii("10:<XC>||8:") + hex("1B 41 08")},
      {"Canon BJ 10-e Bubble Jet", S::page_offset, ascii("12:\x1b:\x1bX<XC>") + hex("00") + ascii("||15:\x1b" "A\x04<YF>")},
      {"Epson LQ Series 24-pin", S::page_offset, ascii("15:\x1bg\x1bl<XC>||15:\x1b" "A\x04<YF>")},
      {"C. Itoh 8510 Prowriter", S::line_header, ascii("\x1bN\x1bS<C4>")},
      {"DEC LA100", S::graphics_end, ascii("\x1b\\")},  // changed: "-" ends every band, not the picture
      {"DEC LA100", S::line_end, ascii("-")},
      {"Okidata ML92/ML93", S::line_end, hex("03 0E 03 02")},
      {"Tandy DMP 440", S::line_header, ascii("\x1bI<CH>")},
      {"HP LaserJet", S::page_offset, ascii("300:\x1b*p<X>x||300:\x1b*p<Y>Y")},
      {"Brother HL-8", S::page_offset, ascii("\x1b*p<X>x<Y>Y")},
      {"Brother HL-8", S::reset, ascii("\x1b" "E")},
      {"HP PaintJet", S::job_start, ascii("\x1b*t<R>R\x1b*r<U1>U<T>")},
      {"HP PaintJet XL", S::job_start, ascii("\x1b*t<R>R\x1b*v18W<Z><T>")},
      {"HP PaintJet XL", S::line_header, ascii("\x1b*b<W><S>")},
      {"Ricoh PC Laser6000 - 300", S::line_header, ascii("\x1b\x12\n+1 \x1b\x12G3,<C>,1,1,1,,@")},
      {"Toshiba P321, P321SL/SX", S::line_end, ascii("\x1b<<C>")},
  };
  for (const TemplateRow& row : rows)
    EXPECT_EQ(slot_bytes(row.model, row.slot), row.expected) << row.model << " slot " << static_cast<int>(row.slot);
}

TEST(PrinterTable, OkidataMl192StartsGraphicsAtTwelvePitchAndOtherwiseIsTheMl92) {
  EXPECT_EQ(slot_bytes("Okidata ML192/ML193", TemplateSlot::graphics_start), hex("1C"));
  for (int s = 0; s < TEMPLATE_SLOT_COUNT; ++s) {
    if (s == static_cast<int>(TemplateSlot::graphics_start)) continue;
    EXPECT_EQ(slot_bytes("Okidata ML192/ML193", static_cast<TemplateSlot>(s)),
              slot_bytes("Okidata ML92/ML93", static_cast<TemplateSlot>(s)));
  }
}

// Every model prints the chart without a template error or an empty result,
// on both screens with sixteen colours.
TEST(PrinterTable, EveryModelPrintsTheChart) {
  for (const int height : {350, 480}) {
    platform::GraphicsSurface screen(platform::GRAPHICS_WIDTH, height, 16);
    for (int x = 0; x < screen.width(); ++x)
      for (int y = 0; y < height; ++y) screen.set_pixel(x, y, static_cast<std::uint8_t>((x / 40 + y / 25) % 16));
    for (int model = 0; model < PRINTER_MODEL_COUNT; ++model) {
      platform::MemoryOutput out;
      const PrintOutcome outcome = print_chart(screen, model, out);
      EXPECT_EQ(outcome.result, 1) << printer_model_name(model) << " on " << height;
      EXPECT_EQ(outcome.error, 0) << printer_model_name(model) << " on " << height;
      EXPECT_GT(out.bytes().size(), 1000u) << printer_model_name(model) << " on " << height;
    }
  }
}

// The generator refuses a table with a fault and names the line.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PrinterTableGenerator, RefusesFaultyTables) {
  const std::string original = slurp(PRINTER_TABLE_DATA);
  ASSERT_FALSE(original.empty());
  struct Case {
    std::string_view what;
    std::string find, replace;
    std::string_view message;
  };
  const Case cases[] = {
      {"unknown format", "  graphics_start 1C\n", "  graphics_start \"<WB>\"\n", "unknown format character 'B'"},
      {"token without close", "  graphics_start 1C\n", "  graphics_start \"<C\"\n", "token not closed"},
      {"duplicate id", "model \"ATT 475\" id 2 ", "model \"ATT 475\" id 1 ", "used twice"},
      {"id out of range", "model \"ATT 475\" id 2 ", "model \"ATT 475\" id 138 ", "1 to 137"},
      {"model missing", "model \"ATT 475\" id 2 like compatible_9pin\n", "", "needs 124 models"},
      {"model out of order", "model \"ATT 475\"", "model \"ATT 476\"", "must be \"ATT 475\""},
      {"unknown definition", "model \"HP LaserJet\" hp_laserjet", "model \"HP LaserJet\" hp_laserjot", "no definition"},
      {"bad parameter", "params 2 0 0 0 0 0 8 8 60 72\n  graphics_start 1B \"A\" 08",
       "params 2 0 0 0 0 0 9 8 60 72\n  graphics_start 1B \"A\" 08", "bits_per_byte"},
      {"bad item", "  page_end 0C\n  reset 1B 40\n", "  page_end 0C\n  reset 1B 4\n", "not a template item"},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("tw_printer_table_gen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    std::string text = original;
    const auto at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, c.find.size(), c.replace);
    const auto input = dir / "printers.txt";
    std::ofstream(input) << text;
    const auto errors = dir / "errors.txt";
    const std::string command = std::string(PRINTER_TABLE_GEN) + " " + input.string() + " " +
                                (dir / "out.cpp").string() + " 2>" + errors.string();
    EXPECT_NE(std::system(command.c_str()), 0) << c.what;
    EXPECT_NE(slurp(errors.string()).find(c.message), std::string::npos) << c.what << ": " << slurp(errors.string());
  }
  // The table as it stands passes.
  std::ofstream(dir / "printers.txt") << original;
  const std::string command = std::string(PRINTER_TABLE_GEN) + " " + (dir / "printers.txt").string() + " " +
                              (dir / "out.cpp").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw
