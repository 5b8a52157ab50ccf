// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

std::vector<TerminalEvent> decode(std::string_view bytes, bool let_time_pass = true) {
  TerminalInputDecoder decoder;
  decoder.feed(bytes, 0);
  std::vector<TerminalEvent> events;
  const std::int64_t now = let_time_pass ? TerminalInputDecoder::SEQUENCE_TIMEOUT_MS : 0;
  while (auto e = decoder.next(now)) events.push_back(*e);
  return events;
}

TerminalEvent key(KeyStroke k) {
  TerminalEvent e;
  e.key = k;
  return e;
}

TEST(TerminalInput, KeySequencesOfTheCommonTerminals) {
  struct Case {
    const char* bytes;
    KeyStroke key;
  };
  const Case cases[] = {
      {"\x1B[A", extended_key(72)},    {"\x1BOA", extended_key(72)},     {"\x1B[B", extended_key(80)},
      {"\x1B[D", extended_key(75)},    {"\x1B[C", extended_key(77)},     {"\x1B[H", extended_key(71)},
      {"\x1B[F", extended_key(79)},    {"\x1B[1~", extended_key(71)},    {"\x1B[4~", extended_key(79)},
      {"\x1B[7~", extended_key(71)},   {"\x1B[8~", extended_key(79)},    {"\x1B[5~", extended_key(73)},
      {"\x1B[6~", extended_key(81)},   {"\x1B[2~", extended_key(82)},    {"\x1B[3~", extended_key(83)},
      {"\x1B[1;5D", extended_key(115)}, {"\x1B[1;5C", extended_key(116)}, {"\x1BOd", extended_key(115)},
      {"\x1B[1;2D", extended_key(75)},  {"\x1BOP", extended_key(59)},    {"\x1BOS", extended_key(62)},
      {"\x1B[11~", extended_key(59)},   {"\x1B[15~", extended_key(63)},   {"\x1B[21~", extended_key(68)},
      {"\x1B[[A", extended_key(59)},    {"\x1B[[E", extended_key(63)},    {"\x1B[1;3P", extended_key(104)},
      {"\x1B[Z", extended_key(15)},     {"\x1Bq", extended_key(16)},      {"\x1B" "E", extended_key(18)},
      {"\x1Bh", extended_key(35)},      {"\x1B" "d", extended_key(32)},      {"\x1Bx", extended_key(45)},
      {"\x1B" "1", extended_key(120)},  {"\x7F", plain_key(8)},           {"\x08", plain_key(8)},
      {"\t", plain_key(9)},             {"\r", plain_key(13)},            {"\n", plain_key(13)},
      {"a", plain_key('a')},            {"\xC3\xA9", plain_key(130)},     {"\xE2\x96\x91", plain_key(176)},
      {"\x01", plain_key(1)},           {"\x1B[120;5u", plain_key(24)},   {"\x1B[120;3u", extended_key(45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(decode(c.bytes), std::vector<TerminalEvent>{key(c.key)});
  }
}

TEST(TerminalInput, ALoneEscapeWaitsForTheTimeoutAndSplitSequencesJoin) {
  TerminalInputDecoder decoder;
  decoder.feed("\x1B", 100);
  EXPECT_FALSE(decoder.next(120));  // it may be the start of a sequence
  EXPECT_EQ(decoder.ms_until_timeout(120), 30);
  EXPECT_EQ(decoder.next(150), key(plain_key(27)));
  EXPECT_EQ(decoder.ms_until_timeout(150), -1);

  decoder.feed("\x1B[1;", 200);  // a sequence cut in two by the connection
  EXPECT_FALSE(decoder.next(210));
  decoder.feed("5D", 220);
  EXPECT_EQ(decoder.next(220), key(extended_key(115)));

  EXPECT_EQ(decode("\x1B\x1B[A"), (std::vector<TerminalEvent>{key(plain_key(27)), key(extended_key(72))}));
  EXPECT_EQ(decode("ab\x1B[Bc"), (std::vector<TerminalEvent>{key(plain_key('a')), key(plain_key('b')),
                                                              key(extended_key(80)), key(plain_key('c'))}));
}

// A reply cut short or split in time (a slow link, a pseudo-terminal that
// sends it in pieces): after a sequence introducer the rest is waited for
// SEQUENCE_TIMEOUT_MS from the last byte, then what is still incomplete is
// dropped, never taken for keys (an Esc would quit the main menu); one
// broken off by the next sequence or a control byte goes too, and what
// broke it comes through.  A lone Esc is the Esc key after ESCAPE_TIMEOUT_MS.
TEST(TerminalInput, RepliesCutShortOrSplitInTimeAreNoKeys) {
  using D = TerminalInputDecoder;
  for (const char* cut : {"\x1B[", "\x1B[?62;4", "\x1B[1;5", "\x1BO", "\x1B[<0;12;", "\x1B[M!", "\x1B_Gi=31;OK",
                          "\x1B_Gi=31;OK\x1B", "\x1B_"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(cut)));
    D decoder;
    decoder.feed(cut, 0);
    EXPECT_FALSE(decoder.next(D::ESCAPE_TIMEOUT_MS)) << "the rest is still awaited";
    EXPECT_EQ(decoder.ms_until_timeout(D::ESCAPE_TIMEOUT_MS), D::SEQUENCE_TIMEOUT_MS - D::ESCAPE_TIMEOUT_MS);
    EXPECT_FALSE(decoder.next(D::SEQUENCE_TIMEOUT_MS)) << "dropped, no key";
    EXPECT_EQ(decoder.ms_until_timeout(D::SEQUENCE_TIMEOUT_MS), -1);
    decoder.feed("h", 1000);
    EXPECT_EQ(decoder.next(1000), key(plain_key('h'))) << "what comes next is read as it is";
  }

  // A byte every 40 ms, and a pause of 300 ms in the middle: the reply and the key still arrive whole.
  D slow;
  std::vector<TerminalEvent> events;
  std::int64_t t = 0;
  for (const char c : std::string("\x1B[?62;4c")) {
    slow.feed(std::string(1, c), t);
    while (auto e = slow.next(t + 39)) events.push_back(*e);
    t += 40;
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TerminalEvent::Kind::device_attributes);
  EXPECT_EQ(events[0].attributes, (std::vector<int>{62, 4}));
  slow.feed("\x1B[1;", 1000);
  EXPECT_FALSE(slow.next(1300));
  slow.feed("5D", 1300);
  EXPECT_EQ(slow.next(1300), key(extended_key(115)));

  for (const auto& [bytes, through] :
       {std::pair{"\x1B[?62;\x1B[A", extended_key(72)}, std::pair{"\x1BO\x1B[B", extended_key(80)},
        std::pair{"\x1B_Gi=1;O\x1B[C", extended_key(77)}, std::pair{"\x1B[1;5\r", plain_key(13)},
        std::pair{"\x1BO\x1B", plain_key(27)}}) {
    EXPECT_EQ(decode(bytes), std::vector<TerminalEvent>{key(through)}) << testing::PrintToString(std::string(bytes));
  }

  D escape;
  escape.feed("\x1B", 0);
  EXPECT_FALSE(escape.next(D::ESCAPE_TIMEOUT_MS - 1));
  EXPECT_EQ(escape.next(D::ESCAPE_TIMEOUT_MS), key(plain_key(27)));
}

TEST(TerminalInput, UnknownAndUnshowableInputIsDropped) {
  EXPECT_TRUE(decode("\x1B[200~").empty());    // bracketed paste mark
  EXPECT_TRUE(decode("\x1B[?1;2$y").empty());  // a mode report
  EXPECT_TRUE(decode("\xE4\xB8\xAD").empty());  // a character code page 437 has not
  EXPECT_TRUE(decode("\xFF").empty());         // not UTF-8
  EXPECT_EQ(decode("\xC3").size(), 0u);        // cut short, then nothing more came
}

TEST(TerminalInput, CtrlCMouseReportsAndDeviceAttributes) {
  ASSERT_EQ(decode("\x03").size(), 1u);
  EXPECT_EQ(decode("\x03")[0].kind, TerminalEvent::Kind::ctrl_c);
  EXPECT_EQ(decode("\x1B[99;5u")[0].kind, TerminalEvent::Kind::ctrl_c);

  struct Case {
    const char* bytes;
    TerminalEvent::Kind kind;
    MouseButton button;
    int col, row;
  };
  using K = TerminalEvent::Kind;
  const Case cases[] = {
      {"\x1B[<35;10;5M", K::mouse_move, MouseButton::left, 9, 4},
      {"\x1B[<32;10;5M", K::mouse_move, MouseButton::left, 9, 4},  // dragging
      {"\x1B[<0;1;1M", K::mouse_press, MouseButton::left, 0, 0},
      {"\x1B[<0;1;1m", K::mouse_release, MouseButton::left, 0, 0},
      {"\x1B[<2;80;25m", K::mouse_release, MouseButton::right, 79, 24},
      {"\x1B[<1;3;4m", K::mouse_release, MouseButton::middle, 2, 3},
      {"\x1B[M\x22\x2A\x25", K::mouse_press, MouseButton::right, 9, 4},  // the original encoding
      {"\x1B[M\x43\x2A\x25", K::mouse_move, MouseButton::left, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const auto events = decode(c.bytes);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    if (c.kind != K::mouse_move) {
      EXPECT_EQ(events[0].button, c.button);
    }
    EXPECT_EQ(events[0].col, c.col);
    EXPECT_EQ(events[0].row, c.row);
  }
  EXPECT_TRUE(decode("\x1B[<64;10;5M").empty());  // the wheel
  // The original encoding's release names no button: the last one pressed.
  const auto x10 = decode("\x1B[M\x22\x2A\x25\x1B[M\x23\x2A\x25");
  ASSERT_EQ(x10.size(), 2u);
  EXPECT_EQ(x10[1].kind, K::mouse_release);
  EXPECT_EQ(x10[1].button, MouseButton::right);

  const auto attributes = decode("\x1B[?62;4;6;22c");
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0].kind, K::device_attributes);
  EXPECT_EQ(attributes[0].attributes, (std::vector<int>{62, 4, 6, 22}));
}

// The answers to the kitty graphics query, before the device attributes;
// one split across two reads still counts.
TEST(TerminalInput, KittyGraphicsReplies) {
  using K = TerminalEvent::Kind;
  const auto answers = decode("\x1B_Gi=31;OK\x1B\\\x1B[?62;22c");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].kind, K::graphics_reply);
  EXPECT_TRUE(answers[0].graphics_ok);
  EXPECT_EQ(answers[1].kind, K::device_attributes);

  const auto refused = decode("\x1B_Gi=31;ENOTSUPPORTED:no\x1B\\");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].graphics_ok);
  EXPECT_TRUE(decode("\x1B_Xsomething\x1B\\").empty());

  TerminalInputDecoder decoder;
  decoder.feed("\x1B_Gi=31;O", 0);
  EXPECT_FALSE(decoder.next(10));
  decoder.feed("K\x1B\\", 20);
  const auto split = decoder.next(30);
  ASSERT_TRUE(split);
  EXPECT_TRUE(split->graphics_ok);
}

}  // namespace
}  // namespace tw::platform
