// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/escape_templates.h"

#include <gtest/gtest.h>

#include "printing_test_support.h"

namespace tw {
namespace {

using testing::ascii;
using testing::Bytes;
using testing::Collect;
using testing::operator+;
using testing::hex;

TemplateValues line_values() {
  TemplateValues v;
  v.line_columns = 640;
  v.line_bytes = 113;
  v.bits_per_byte = 8;
  v.rows_per_pass = 24;
  v.dpi_x = 150;
  v.dpi_y = 72;
  v.offset_x = 300;
  v.offset_y = 15;
  v.mode_planes = 4;
  return v;
}

struct ExpansionCase {
  std::string_view text;
  Bytes expected;
};

TEST(SendTemplate, ExpandsTokens) {
  const ExpansionCase cases[] = {
      {"<<C>", ascii("<")},
      {"<CL>", hex("80 02")},
      {"<CH>", hex("02 80")},
      {"<cl>", hex("80 02")},  // lower case counts as upper case
      {"<CC>", hex("80")},
      {"<C4>", ascii("0640")},
      {"<C5>", ascii("00640")},
      {"<C1>", ascii("640")},  // never fewer digits than the value has
      {"<C0><CA><C>", ascii("640640640")},
      {"<R>", ascii("150")},
      {"<H>", ascii("150")},
      {"<V>", ascii("72")},
      {"<W>", ascii("113")},
      {"<P>", ascii("38")},  // 113 x 8 / 24 = 37.67
      {"<X>x", ascii("300x")},
      {"<YF>", Bytes(15, 0x0A)},
      {"<U1>U", ascii("4U")},
      {"<S>", ascii("W")},
      {"a<CL>b", ascii("a") + hex("80 02") + ascii("b")},
      {"", {}},
      {"<qC>", ascii("Q")},  // any other letter sends its own (upper-case) code
  };
  for (const ExpansionCase& c : cases) {
    TemplateValues values = line_values();
    Collect out;
    const Bytes text = ascii(c.text);
    EXPECT_EQ(send_template(text, values, out), 0) << c.text;
    EXPECT_EQ(out.bytes, c.expected) << c.text;
  }
}

TEST(SendTemplate, TokenUBecomesThePlaneCountAndSTellsTheLastPlane) {
  TemplateValues values = line_values();
  values.mode_planes = 0;
  Collect out;
  EXPECT_EQ(send_template(ascii("<U>"), values, out), 0);
  EXPECT_EQ(values.plane_count, 0);
  values.last_plane = false;
  EXPECT_EQ(send_template(ascii("<S>"), values, out), 0);
  EXPECT_EQ(out.bytes, ascii("0V"));
}

TEST(SendTemplate, UnknownFormatSendsNothingMore) {
  for (const std::string_view text : {"ab<WB>cd", "<C6>x", "<XZ>"}) {
    TemplateValues values = line_values();
    Collect out;
    EXPECT_EQ(send_template(ascii(text), values, out), TEMPLATE_FORMAT_ERROR) << text;
    EXPECT_EQ(out.bytes, ascii(text.substr(0, text.find('<')))) << text;
  }
}

TEST(SendTemplate, PaletteHasSixteenEntriesFromEightColours) {
  TemplateValues values = line_values();
  Collect out;
  ASSERT_EQ(send_template(ascii("<T>"), values, out), 0);
  const std::string sent(out.bytes.begin(), out.bytes.end());
  EXPECT_EQ(sent.substr(0, 23), "\x1b*v90A\x1b*v88B\x1b*v85C\x1b*v0I");
  // Entry 9 repeats entry 1 under its own index.
  EXPECT_NE(sent.find("\x1b*v5A\x1b*v6B\x1b*v36C\x1b*v9I"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 21), "\x1b*v4A\x1b*v4B\x1b*v6C\x1b*v15I");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\x1b'), 64);
}

TEST(SendTemplate, RasterConfigurationCarriesTheModePlanes) {
  TemplateValues values = line_values();
  values.mode_planes = 2;
  Collect out;
  ASSERT_EQ(send_template(ascii("<Z>"), values, out), 0);
  EXPECT_EQ(out.bytes, hex("00 00 02 08 08 08 00 5A 00 58 00 55 00 04 00 04 00 06"));
  EXPECT_EQ(values.plane_count, 1);  // unlike U, Z leaves the job's plane count
}

struct OffsetCase {
  std::string_view what;
  Bytes text;
  int x_hundredths, y_hundredths;
  Bytes expected;
  int offset_x, offset_y;  // printer units afterwards
};

TEST(SendPageOffset, SendsPartsWithAValue) {
  const OffsetCase cases[] = {
      {"both parts", ascii("300:\x1b*p<X>x||300:\x1b*p<Y>Y"), 100, 100,
       ascii("\x1b*p300x\x1b*p300Y"), 300, 300},
      {"rounded to the nearest unit", ascii("300:<X>x"), 33, 0, ascii("99x"), 99, 0},
      {"an offset of 0 is not sent", ascii("300:\x1b*p<X>x||300:\x1b*p<Y>Y"), 0, 50, ascii("\x1b*p150Y"), 0, 150},
      {"no units: never sent", ascii("\x1b*p<X>x<Y>Y"), 100, 100, {}, 0, 0},
      {"blanks before the number", ascii("  720:\x1b&a<X>h||720:<Y>V"), 100, 100, ascii("\x1b&a720h720V"), 720, 720},
      {"a part without a token keeps its number", ascii("10:<XC>||8:\x1b" "A\x08"), 100, 100,
       hex("0A 1B 41 08"), 10, 0},
      {"line feeds", ascii("15:\x1b" "A\x04<YF>"), 0, 100, hex("1B 41 04") + Bytes(15, 0x0A), 0, 15},
      {"another token makes the part 0", ascii("10:<<C>"), 100, 100, {}, 0, 0},
      {"empty", {}, 100, 100, {}, 0, 0},
  };
  for (const OffsetCase& c : cases) {
    TemplateValues values;
    Collect out;
    EXPECT_EQ(send_page_offset(c.text, c.x_hundredths, c.y_hundredths, values, out), 0) << c.what;
    EXPECT_EQ(out.bytes, c.expected) << c.what;
    EXPECT_EQ(values.offset_x, c.offset_x) << c.what;
    EXPECT_EQ(values.offset_y, c.offset_y) << c.what;
  }
}

}  // namespace
}  // namespace tw
