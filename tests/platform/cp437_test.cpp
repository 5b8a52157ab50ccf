// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

TEST(Cp437, MapsTheCharactersTheScreensUse) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},       {4, U'\u2666'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {26, U'\u2192'},
      {'A', U'A'},     {127, U'\u2302'}, {179, U'\u2502'}, {185, U'\u2563'}, {201, U'\u2554'},
      {205, U'\u2550'}, {175, U'\u00BB'}, {248, U'\u00B0'}, {232, U'\u03A6'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(unicode_to_cp437(c.unicode), c.byte == 0 ? ' ' : c.byte) << int(c.byte);
  }
  EXPECT_EQ(unicode_to_cp437(U'\u20AC', '?'), '?');
}

TEST(Cp437, Utf8Encoding) {
  std::string s;
  append_utf8(s, U'A');
  append_utf8(s, U'\u00B0');
  append_utf8(s, U'\u2554');
  EXPECT_EQ(s, "A\xC2\xB0\xE2\x95\x94");
}

// A queue's UTF-8 name on the text screen: what code page 437 has, as its
// byte; what it has not, and broken UTF-8, as the fallback.
TEST(Cp437, FromUtf8) {
  EXPECT_EQ(cp437_from_utf8("B\xC3\xBCro-Drucker_2"), "B\x81ro-Drucker_2");
  EXPECT_EQ(cp437_from_utf8("\xE6\x97\xA5\xE6\x9C\xAC"), "??");          // two characters it has no byte for
  EXPECT_EQ(cp437_from_utf8("a\xFF" "b\xC3", '#'), "a#b#");                   // not UTF-8, cut short
  EXPECT_EQ(cp437_from_utf8(utf8_from_cp437("\xB3\xC9\xF8")), "\xB3\xC9\xF8");  // the way back
}

}  // namespace
}  // namespace tw::platform
