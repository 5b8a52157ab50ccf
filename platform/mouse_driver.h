// SPDX-License-Identifier: GPL-2.0-or-later
// A relative pointing device with the request set of the PC mouse driver:
// reset, pointer ranges, motion counters, an event handler with a call mask,
// and the mickey-to-pixel ratio.  Back ends feed it raw motion and button
// events; the driver keeps the counters and position and calls the installed
// handler for every event its call mask selects.
#pragma once

#include <cstdint>
#include <functional>

namespace tw::platform {

enum class MouseButton { left, right, middle };

// Condition bits of a handler call (the call mask uses the same bits).
namespace mouse_condition {
inline constexpr std::uint16_t MOVED = 0x01;
inline constexpr std::uint16_t LEFT_PRESSED = 0x02;
inline constexpr std::uint16_t LEFT_RELEASED = 0x04;
inline constexpr std::uint16_t RIGHT_PRESSED = 0x08;
inline constexpr std::uint16_t RIGHT_RELEASED = 0x10;
inline constexpr std::uint16_t MIDDLE_PRESSED = 0x20;
inline constexpr std::uint16_t MIDDLE_RELEASED = 0x40;
}  // namespace mouse_condition

struct MouseStatus {
  std::uint16_t present = 0;  // non-zero when a driver is installed
  std::uint16_t buttons = 0;
};

struct MouseMotion {
  std::int16_t dx = 0;  // mickeys since the last read, right positive
  std::int16_t dy = 0;  // mickeys since the last read, down positive
};

struct MouseReport {
  std::uint16_t condition = 0;
  std::uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle held
  std::int16_t x = 0;         // pointer position in virtual pixels
  std::int16_t y = 0;
};

using MouseHandler = std::function<void(const MouseReport&)>;

class MouseDriver {
 public:
  explicit MouseDriver(bool installed) : installed_(installed) {}

  // Driver requests.  When no device is installed, reset reports absence and
  // the other requests do nothing.
  MouseStatus reset();
  void set_x_range(int minimum, int maximum);
  void set_y_range(int minimum, int maximum);
  void set_text_pointer(int type, std::uint16_t screen_mask, std::uint16_t pointer_mask);
  MouseMotion read_motion();
  void set_handler(std::uint16_t call_mask, MouseHandler handler);
  void set_ratio(int horizontal_mickeys, int vertical_mickeys);  // mickeys per 8 pixels
  void show_pointer() { pointer_visible_ = true; }
  void hide_pointer() { pointer_visible_ = false; }

  // Hardware side, called by back ends as events arrive.
  void hardware_motion(int dx_mickeys, int dy_mickeys);
  void hardware_press(MouseButton button);
  void hardware_release(MouseButton button);

  bool installed() const { return installed_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int horizontal_ratio() const { return ratio_x_; }
  int vertical_ratio() const { return ratio_y_; }
  std::uint16_t call_mask() const { return call_mask_; }
  bool pointer_visible() const { return pointer_visible_; }

 private:
  void notify(std::uint16_t condition);
  static int clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }

  bool installed_;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  int x_ = 320, y_ = 100;
  int residue_x_ = 0, residue_y_ = 0;  // mickeys not yet worth a whole pixel
  int ratio_x_ = 8, ratio_y_ = 16;
  int count_x_ = 0, count_y_ = 0;
  std::uint16_t buttons_ = 0;
  std::uint16_t call_mask_ = 0;
  MouseHandler handler_;
  bool pointer_visible_ = false;
};

}  // namespace tw::platform
