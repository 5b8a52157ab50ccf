// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/mouse_driver.h"

#include <limits>
#include <utility>

namespace tw::platform {

namespace {
std::int16_t saturate16(int value) {
  if (value > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (value < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(value);
}

std::uint16_t button_bit(MouseButton button) {
  switch (button) {
    case MouseButton::left: return 1;
    case MouseButton::right: return 2;
    case MouseButton::middle: return 4;
  }
  return 0;
}
}  // namespace

MouseStatus MouseDriver::reset() {
  if (!installed_) return {};
  min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  x_ = 320, y_ = 100;
  residue_x_ = residue_y_ = 0;
  ratio_x_ = 8, ratio_y_ = 16;
  count_x_ = count_y_ = 0;
  buttons_ = 0;
  call_mask_ = 0;
  handler_ = nullptr;
  pointer_visible_ = false;
  return {0xFFFF, 3};
}

void MouseDriver::set_x_range(int minimum, int maximum) {
  if (!installed_) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  min_x_ = minimum, max_x_ = maximum;
  x_ = clamp(x_, min_x_, max_x_);
}

void MouseDriver::set_y_range(int minimum, int maximum) {
  if (!installed_) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  min_y_ = minimum, max_y_ = maximum;
  y_ = clamp(y_, min_y_, max_y_);
}

void MouseDriver::set_text_pointer(int, std::uint16_t, std::uint16_t) {
  // The pointer is never shown, so its shape is only accepted.
}

MouseMotion MouseDriver::read_motion() {
  if (!installed_) return {};
  MouseMotion motion{saturate16(count_x_), saturate16(count_y_)};
  count_x_ = count_y_ = 0;
  return motion;
}

void MouseDriver::set_handler(std::uint16_t call_mask, MouseHandler handler) {
  if (!installed_) return;
  call_mask_ = call_mask;
  handler_ = std::move(handler);
}

void MouseDriver::set_ratio(int horizontal_mickeys, int vertical_mickeys) {
  if (!installed_) return;
  ratio_x_ = horizontal_mickeys > 0 ? horizontal_mickeys : 1;
  ratio_y_ = vertical_mickeys > 0 ? vertical_mickeys : 1;
}

void MouseDriver::hardware_motion(int dx_mickeys, int dy_mickeys) {
  if (!installed_ || (dx_mickeys == 0 && dy_mickeys == 0)) return;
  count_x_ += dx_mickeys;
  count_y_ += dy_mickeys;
  residue_x_ += dx_mickeys * 8;
  residue_y_ += dy_mickeys * 8;
  x_ = clamp(x_ + residue_x_ / ratio_x_, min_x_, max_x_);
  y_ = clamp(y_ + residue_y_ / ratio_y_, min_y_, max_y_);
  residue_x_ %= ratio_x_;
  residue_y_ %= ratio_y_;
  notify(mouse_condition::MOVED);
}

void MouseDriver::hardware_press(MouseButton button) {
  if (!installed_) return;
  buttons_ |= button_bit(button);
  switch (button) {
    case MouseButton::left: notify(mouse_condition::LEFT_PRESSED); break;
    case MouseButton::right: notify(mouse_condition::RIGHT_PRESSED); break;
    case MouseButton::middle: notify(mouse_condition::MIDDLE_PRESSED); break;
  }
}

void MouseDriver::hardware_release(MouseButton button) {
  if (!installed_) return;
  buttons_ &= static_cast<std::uint16_t>(~button_bit(button));
  switch (button) {
    case MouseButton::left: notify(mouse_condition::LEFT_RELEASED); break;
    case MouseButton::right: notify(mouse_condition::RIGHT_RELEASED); break;
    case MouseButton::middle: notify(mouse_condition::MIDDLE_RELEASED); break;
  }
}

void MouseDriver::notify(std::uint16_t condition) {
  if (!handler_ || (call_mask_ & condition) == 0) return;
  handler_(MouseReport{condition, buttons_, saturate16(x_), saturate16(y_)});
}

}  // namespace tw::platform
