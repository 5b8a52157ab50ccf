// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::platform {
namespace {

TEST(GlyphTables, KnownGlyphsOfTheEightByEightFont) {
  struct Case {
    std::uint8_t ch;
    Glyph8x8 rows;
  };
  const Case cases[] = {
      {'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
      {201, {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36}},  // double-line corner
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
      {179, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},  // the moon text's separator
      // The three bytes where the code page 865 font differs: cent, yen, right guillemet.
      {0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},
      {0x9D, {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x18}},
      {0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyphs_8x8()[c.ch], c.rows) << int(c.ch);
}

TEST(GlyphTables, KnownGlyphsOfTheEightBySixteenFont) {
  struct Case {
    std::uint8_t ch;
    Glyph8x16 rows;
  };
  const Case cases[] = {
      {'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      {201, {0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyphs_8x16()[c.ch], c.rows) << int(c.ch);
}

// A table filled from the wrong code page or with missing characters shows
// up as repeated glyphs: only the three blanks (0, 32, 255) may repeat.
template <class Table>
void expect_distinct_glyphs(const Table& table) {
  std::set<typename Table::value_type> seen;
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 0 || ch == 32 || ch == 255) {
      EXPECT_EQ(table[static_cast<std::size_t>(ch)], table[32]) << ch << " is blank";
      continue;
    }
    EXPECT_TRUE(seen.insert(table[static_cast<std::size_t>(ch)]).second) << ch << " repeats another glyph";
  }
}

TEST(GlyphTables, EveryCharacterHasAGlyphOfItsOwn) {
  expect_distinct_glyphs(cp437_glyphs_8x8());
  expect_distinct_glyphs(cp437_glyphs_8x16());
}

// Box-drawing characters join their neighbours: the single vertical line
// reaches the top and bottom rows in the same columns, and the horizontal
// line fills its row from edge to edge, in both tables.
TEST(GlyphTables, BoxLinesReachTheCellEdges) {
  const auto& small = cp437_glyphs_8x8();
  const auto& tall = cp437_glyphs_8x16();
  for (const std::uint8_t ch : {179, 186, 197, 206}) {
    EXPECT_NE(small[ch].front(), 0) << int(ch);
    EXPECT_EQ(small[ch].front(), small[ch].back()) << int(ch);
    EXPECT_NE(tall[ch].front(), 0) << int(ch);
    EXPECT_EQ(tall[ch].front(), tall[ch].back()) << int(ch);
  }
  for (const std::uint8_t ch : {196, 205}) {
    int full_rows_small = 0, full_rows_tall = 0;
    for (auto row : small[ch]) full_rows_small += row == 0xFF;
    for (auto row : tall[ch]) full_rows_tall += row == 0xFF;
    EXPECT_EQ(full_rows_small, ch == 196 ? 1 : 2) << int(ch);
    EXPECT_EQ(full_rows_tall, ch == 196 ? 1 : 2) << int(ch);
  }
}

}  // namespace
}  // namespace tw::platform
