// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keys.h"

#include <gtest/gtest.h>

#include "platform/pacing.h"
#include "platform/quit_request.h"

namespace tw::platform {
namespace {

TEST(PcKeys, NamedKeysWithModifiersGiveThePcScanCodes) {
  struct Case {
    PcKey key;
    KeyModifiers modifiers;
    std::uint8_t scan;
  };
  const KeyModifiers none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
  const Case cases[] = {
      {PcKey::up, none, 72},         {PcKey::down, none, 80},      {PcKey::left, none, 75},
      {PcKey::right, none, 77},      {PcKey::home, none, 71},      {PcKey::end, none, 79},
      {PcKey::page_up, none, 73},    {PcKey::page_down, none, 81}, {PcKey::insert, none, 82},
      {PcKey::del, none, 83},        {PcKey::left, ctrl, 115},     {PcKey::right, ctrl, 116},
      {PcKey::home, ctrl, 119},      {PcKey::end, ctrl, 117},      {PcKey::left, shift, 75},
      {PcKey::f1, none, 59},         {PcKey::f10, none, 68},       {PcKey::f1, shift, 84},
      {PcKey::f1, ctrl, 94},         {PcKey::f1, alt, 104},        {PcKey::f11, none, 133},
      {PcKey::f12, none, 134},       {PcKey::shift_tab, none, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(pc_key_stroke(c.key, c.modifiers), extended_key(c.scan)) << int(c.scan);
}

TEST(PcKeys, AltAndCtrlWithCharacters) {
  struct Case {
    char32_t ch;
    std::uint8_t scan;
  };
  const Case alt_cases[] = {{U'q', 16}, {U'Q', 16}, {U'e', 18}, {U'h', 35}, {U'd', 32}, {U'x', 45},
                            {U'a', 30}, {U'm', 50}, {U'1', 120}, {U'0', 129}, {U'-', 130}, {U'=', 131}};
  for (const Case& c : alt_cases) EXPECT_EQ(alt_key_stroke(c.ch), extended_key(c.scan)) << char(c.ch);
  EXPECT_FALSE(alt_key_stroke(U'.'));
  EXPECT_EQ(ctrl_key_stroke(U'a'), plain_key(1));
  EXPECT_EQ(ctrl_key_stroke(U'Z'), plain_key(26));
  EXPECT_FALSE(ctrl_key_stroke(U'5'));
}

TEST(SpinDetector, OnlyATightPollLoopSleeps) {
  SpinDetector spin;
  std::int64_t now = 1'000'000;
  for (int i = 0; i < SpinDetector::SPIN_POLLS; ++i) EXPECT_FALSE(spin.empty_poll(now + i));
  EXPECT_TRUE(spin.empty_poll(now + 300));
  // A program that polls once per piece of work (the chart's columns) never does.
  SpinDetector busy;
  for (int i = 0; i < 5000; ++i) EXPECT_FALSE(busy.empty_poll(now + i * 100));
}

TEST(QuitRequest, EscapesUntilTheLimitThenGivesUp) {
  QuitRequest quit;
  EXPECT_FALSE(quit.requested());
  quit.request(1000);
  quit.request(5000);  // the first request starts the grace period
  KeyStroke key;
  for (int i = 0; i < QuitRequest::ESCAPE_LIMIT; ++i) ASSERT_TRUE(quit.take_escape(key));
  EXPECT_EQ(key, plain_key(key::ESC));
  EXPECT_FALSE(quit.take_escape(key));
  EXPECT_FALSE(quit.overdue(1000 + QuitRequest::GRACE_MS));
  EXPECT_TRUE(quit.overdue(1001 + QuitRequest::GRACE_MS));
}

}  // namespace
}  // namespace tw::platform
