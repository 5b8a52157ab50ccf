// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

using Kind = ScriptCommand::Kind;

TEST(KeyScript, ParsesEveryKindOfCommand) {
  const auto script = parse_key_script(
      "# a comment\n"
      "Enter\n"
      "  down 3   # trailing comment\n"
      "Ctrl+Right\n"
      "F10\n"
      "Ctrl+Break\n"
      "type Cape May\n"
      "type\n"
      "type #1\n"
      "mouse move -40 7\n"
      "mouse release middle\n"
      "screen s.txt\n"
      "attrs a.txt\n"
      "png c.png\n"
      "today 02-29\r\n"
      "today 2024-02-29\n"
      "\n");
  ASSERT_FALSE(script.error) << script.error->message;
  const auto& c = script.commands;
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0].kind, Kind::key);
  EXPECT_EQ(c[0].key, plain_key(13));
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].key, extended_key(scan::DOWN));
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].key, extended_key(scan::CTRL_RIGHT));
  EXPECT_EQ(c[3].key, extended_key(68));
  EXPECT_EQ(c[4].kind, Kind::ctrl_break);
  EXPECT_EQ(c[5].text, "Cape May");
  EXPECT_EQ(c[6].text, " ");
  EXPECT_EQ(c[7].text, "#1");
  EXPECT_EQ(c[8].kind, Kind::mouse_move);
  EXPECT_EQ(c[8].dx, -40);
  EXPECT_EQ(c[8].dy, 7);
  EXPECT_EQ(c[9].button, MouseButton::middle);
  EXPECT_EQ(c[10].kind, Kind::screen);
  EXPECT_EQ(c[10].text, "s.txt");
  EXPECT_EQ(c[11].kind, Kind::attrs);
  EXPECT_EQ(c[12].kind, Kind::png);
  EXPECT_EQ(c[13].kind, Kind::today);
  EXPECT_EQ(c[13].year, 0) << "the clock's year";
  EXPECT_EQ(c[13].month, 2);
  EXPECT_EQ(c[13].day, 29);
  EXPECT_EQ(c[14].year, 2024);
  EXPECT_EQ(c[14].day, 29);
}

TEST(KeyScript, ReportsTheFirstBadLineWithItsNumberAndText) {
  struct Case {
    const char* script;
    int line;
    const char* text;
  };
  const Case cases[] = {
      {"Enter\nJump\nEsc\n", 2, "Jump"},
      {"Jump around\n", 1, "Jump around"},
      {"Down 0\n", 1, "Down 0"},
      {"Down x\n", 1, "Down x"},
      {"Enter 2 3\n", 1, "Enter 2 3"},
      {"mouse move 1\n", 1, "mouse move 1"},
      {"mouse release thumb\n", 1, "mouse release thumb"},
      {"screen\n", 1, "screen"},
      {"today 13-01\n", 1, "today 13-01"},
      {"today 04-31\n", 1, "today 04-31"},
      {"# ok\n\ntoday 4-1\n", 3, "today 4-1"},
      {"today 2026-02-29\n", 1, "today 2026-02-29"},  // no leap year
      {"today 1994-6-21\n", 1, "today 1994-6-21"},
      {"today 0994-06-21\n", 1, "today 0994-06-21"},
  };
  for (const auto& test : cases) {
    const auto script = parse_key_script(test.script);
    ASSERT_TRUE(script.error) << test.script;
    EXPECT_EQ(script.error->line, test.line) << test.script;
    EXPECT_EQ(script.error->text, test.text) << test.script;
    EXPECT_FALSE(script.error->message.empty());
  }
}

TEST(KeyScript, AnUnknownWordIsAnUnknownCommandWhateverFollowsIt) {
  for (const char* line : {"Jump\n", "Jump around\n", "Jump 3\n"}) {
    const auto script = parse_key_script(line);
    ASSERT_TRUE(script.error) << line;
    EXPECT_EQ(script.error->message, "unknown command") << line;
  }
}

TEST(KeyScript, KeyNamesIgnoreCase) {
  EXPECT_EQ(key_from_name("PGDN"), extended_key(scan::PGDN));
  EXPECT_EQ(key_from_name("alt+x"), extended_key(scan::ALT_X));
  EXPECT_FALSE(key_from_name("Ctrl+Break"));
  EXPECT_FALSE(key_from_name("F11"));
}

}  // namespace
}  // namespace tw::platform
