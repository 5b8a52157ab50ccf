// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::platform {
namespace {

TEST(MouseDriver, AbsentDriverDoesNothing) {
  MouseDriver driver(false);
  EXPECT_EQ(driver.reset().present, 0);
  int calls = 0;
  driver.set_handler(0xFF, [&](const MouseReport&) { ++calls; });
  driver.hardware_motion(50, 0);
  driver.hardware_release(MouseButton::left);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(driver.read_motion().dx, 0);
}

TEST(MouseDriver, CallMaskSelectsEventsAndCountersAccumulate) {
  MouseDriver driver(true);
  ASSERT_NE(driver.reset().present, 0);
  std::vector<std::uint16_t> seen;
  driver.set_handler(0x55, [&](const MouseReport& r) { seen.push_back(r.condition); });
  driver.hardware_motion(10, -3);
  driver.hardware_motion(25, 0);
  driver.hardware_press(MouseButton::left);  // presses are not in the mask
  driver.hardware_release(MouseButton::left);
  driver.hardware_release(MouseButton::right);
  driver.hardware_release(MouseButton::middle);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{1, 1, 4, 16, 64}));
  const MouseMotion m = driver.read_motion();
  EXPECT_EQ(m.dx, 35);
  EXPECT_EQ(m.dy, -3);
  EXPECT_EQ(driver.read_motion().dx, 0);
}

TEST(MouseDriver, RatioAndRangesMoveThePointer) {
  MouseDriver driver(true);
  driver.reset();
  driver.set_ratio(48, 48);
  driver.set_x_range(8, 100);
  driver.set_y_range(8, 64);
  const int x0 = driver.x();
  driver.hardware_motion(48, 0);  // 48 mickeys are 8 pixels
  EXPECT_EQ(driver.x(), std::min(x0 + 8, 100));
  driver.hardware_motion(-30000, 30000);
  EXPECT_EQ(driver.x(), 8);
  EXPECT_EQ(driver.y(), 64);
}

}  // namespace
}  // namespace tw::platform
