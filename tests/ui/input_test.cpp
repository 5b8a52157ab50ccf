// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace tw::test {
namespace {

namespace scan = platform::scan;

struct KeyCase {
  std::string_view script;
  bool use_mouse;
  InputKey expected;
  const char* story;
};

InputKey plain(int ch) { return {ch, false}; }
InputKey extended(int code) { return {code, true}; }

TEST(WaitKey, MouseBecomesKeys) {
  const KeyCase cases[] = {
      {"mouse move 31 0", true, extended(scan::RIGHT), "31 mickeys are beyond the threshold"},
      {"mouse move 30 0\nmouse move 1 0", true, extended(scan::RIGHT), "motion adds up within one wait"},
      {"mouse move 10 0\nmouse move 10 0\nmouse move 10 0\ntype x", true, plain('x'), "30 mickeys are not enough"},
      {"mouse move -31 0", true, extended(scan::LEFT), ""},
      {"mouse move 0 -31", true, extended(scan::UP), ""},
      {"mouse move 0 31", true, extended(scan::DOWN), ""},
      {"mouse move 40 -40", true, extended(scan::RIGHT), "horizontal motion comes first"},
      {"mouse move 25 0\nmouse move -25 0\ntype x", true, plain('x'), "a small back and forth gives nothing"},
      {"mouse release left", true, plain(platform::key::ENTER), "a left click is Enter"},
      {"mouse release right", false, plain(platform::key::ESC), "a right click is Esc, with or without motion"},
      {"mouse release middle\ntype q", true, plain('q'), "the middle button gives no key"},
      {"mouse move 60 0\nmouse release left", false, plain(platform::key::ENTER), "without motion the arrows are off"},
      {"Del", true, extended(scan::DEL), "extended keys come with their scan code"},
      {"type a", true, plain('a'), ""},
  };
  for (const KeyCase& c : cases) {
    Kit kit(c.script);
    kit.ui.setup_mouse(MOUSE_CALL_MASK);
    const InputKey key = kit.ui.wait_key(c.use_mouse);
    EXPECT_EQ(key.code, c.expected.code) << c.script << ": " << c.story;
    EXPECT_EQ(key.extended, c.expected.extended) << c.script;
    EXPECT_EQ(kit.ui.key_extended(), c.expected.extended) << c.script;
  }
}

TEST(WaitKey, OnlyAnExactConditionCountsAndIsConsumed) {
  Kit kit("mouse release middle\ntype z");  // gives the machine a mouse
  kit.ui.setup_mouse(MOUSE_CALL_MASK);
  kit.ui.mouse_event().condition = platform::mouse_condition::MOVED | platform::mouse_condition::LEFT_RELEASED;
  EXPECT_EQ(kit.ui.wait_key(true).code, 'z') << "moved and released in one report is dropped";
  EXPECT_EQ(kit.ui.mouse_event().condition, 0);
}

TEST(WaitKey, NeitherAClickNorAKeyBehindItIsLost) {
  Kit kit("type k");
  kit.ui.mouse_event().condition = platform::mouse_condition::LEFT_RELEASED;
  EXPECT_EQ(kit.ui.wait_key(true).code, platform::key::ENTER);
  EXPECT_EQ(kit.ui.wait_key(true).code, 'k');

  Kit moved("mouse move 0 40\nEnter\nmouse release right");
  moved.ui.setup_mouse(MOUSE_CALL_MASK);
  EXPECT_TRUE(moved.ui.wait_key(true).is_scan(platform::scan::DOWN));
  EXPECT_TRUE(moved.ui.wait_key(true).is_char(platform::key::ENTER));
  EXPECT_TRUE(moved.ui.wait_key(true).is_char(platform::key::ESC)) << "a click at the script's end still counts";
  EXPECT_TRUE(moved.machine.script_finished());
}

TEST(Mouse, SetUpInstallsTheHandlerAndRatioOnlyWithADriver) {
  Kit with_mouse("mouse move 5 0");
  with_mouse.ui.mouse_event().condition = 99;
  with_mouse.ui.setup_mouse(MOUSE_CALL_MASK);
  EXPECT_TRUE(with_mouse.ui.mouse_present());
  EXPECT_EQ(with_mouse.ui.mouse_event().condition, 0);
  EXPECT_EQ(with_mouse.machine.mouse().call_mask(), MOUSE_CALL_MASK);
  EXPECT_EQ(with_mouse.machine.mouse().horizontal_ratio(), 48);
  EXPECT_EQ(with_mouse.machine.mouse().vertical_ratio(), 48);
  with_mouse.machine.mouse().hardware_motion(3, 4);
  EXPECT_EQ(with_mouse.ui.mouse_event().condition, platform::mouse_condition::MOVED);
  with_mouse.machine.mouse().hardware_press(platform::MouseButton::left);  // not in the mask: held buttons do nothing
  EXPECT_EQ(with_mouse.ui.mouse_event().condition, platform::mouse_condition::MOVED);
  with_mouse.ui.setup_mouse(0);
  with_mouse.machine.mouse().hardware_release(platform::MouseButton::left);
  EXPECT_EQ(with_mouse.ui.mouse_event().condition, 0) << "an empty mask: the handler is not called";

  Kit keyboard_only("type k");
  keyboard_only.ui.mouse_event().condition = 99;
  keyboard_only.ui.setup_mouse(MOUSE_CALL_MASK);
  EXPECT_FALSE(keyboard_only.ui.mouse_present());
  EXPECT_EQ(keyboard_only.ui.mouse_event().condition, 99) << "no driver: nothing else is done";
}

TEST(Keyboard, ReadKeyboardIgnoresTheMouse) {
  Kit kit("mouse release left\ntype r");
  kit.ui.setup_mouse(MOUSE_CALL_MASK);
  EXPECT_EQ(kit.ui.read_keyboard(), platform::plain_key('r'));
}

}  // namespace
}  // namespace tw::test
