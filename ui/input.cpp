// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard merged with the mouse.  The mouse is a relative pointing
// device only: its pointer never shows, motion beyond a threshold becomes
// arrow keys, a left release Enter and a right release Esc.
#include "ui/text_ui.h"

namespace tw {

namespace condition = platform::mouse_condition;

TextUi::~TextUi() {
  if (mouse_present()) platform_.mouse().set_handler(0, nullptr);
}

// ---- Driver requests ------------------------------------------------------------
// Without a driver every request but the reset is skipped.

platform::MouseStatus TextUi::mouse_reset() {
  mouse_status_ = platform_.mouse().reset();
  return mouse_status_;
}

void TextUi::mouse_set_x_range(int minimum, int maximum) {
  if (mouse_present()) platform_.mouse().set_x_range(minimum, maximum);
}

void TextUi::mouse_set_y_range(int minimum, int maximum) {
  if (mouse_present()) platform_.mouse().set_y_range(minimum, maximum);
}

void TextUi::mouse_set_text_pointer(int type, std::uint16_t screen_mask, std::uint16_t pointer_mask) {
  if (mouse_present()) platform_.mouse().set_text_pointer(type, screen_mask, pointer_mask);
}

platform::MouseMotion TextUi::mouse_read_motion() {
  return mouse_present() ? platform_.mouse().read_motion() : platform::MouseMotion{};
}

void TextUi::mouse_set_handler(std::uint16_t call_mask) {
  if (!mouse_present()) return;
  platform_.mouse().set_handler(call_mask, [this](const platform::MouseReport& report) { on_mouse_report(report); });
}

void TextUi::mouse_set_ratio(int horizontal_mickeys, int vertical_mickeys) {
  if (mouse_present()) platform_.mouse().set_ratio(horizontal_mickeys, vertical_mickeys);
}

// The driver calls this for every event of the call mask.  It only records
// the report; the readers test and clear its condition.
void TextUi::on_mouse_report(const platform::MouseReport& report) {
  mouse_event_ = MouseEvent{report.condition, report.buttons, report.x, report.y};
}

void TextUi::setup_mouse(std::uint16_t call_mask) {
  mouse_reset();
  if (!mouse_present()) return;
  mouse_event_.condition = 0;
  mouse_set_handler(call_mask);
  mouse_set_ratio(MOUSE_RATIO, MOUSE_RATIO);
}

// ---- Keys ---------------------------------------------------------------------------

int TextUi::motion_key(int& dx, int& dy) {
  if (mouse_event_.condition != condition::MOVED) return 0;
  const platform::MouseMotion motion = mouse_read_motion();
  dx += motion.dx;
  dy += motion.dy;
  int key = 0;
  if (dx < -MOTION_THRESHOLD)
    key = platform::scan::LEFT;
  else if (dx > MOTION_THRESHOLD)
    key = platform::scan::RIGHT;
  else if (dy < -MOTION_THRESHOLD)
    key = platform::scan::UP;
  else if (dy > MOTION_THRESHOLD)
    key = platform::scan::DOWN;
  key_extended_ = key != 0;
  return key;
}

InputKey TextUi::wait_key(bool use_mouse) {
  int dx = 0, dy = 0;
  int key = 0;
  while (key == 0) {
    if (use_mouse) key = motion_key(dx, dy);
    // Only a report of a release alone counts as a click.
    if (mouse_event_.condition == condition::LEFT_RELEASED) {
      key = platform::key::ENTER;
      key_extended_ = false;
    }
    if (mouse_event_.condition == condition::RIGHT_RELEASED) {
      key = platform::key::ESC;
      key_extended_ = false;
    }
    mouse_event_.condition = 0;
    // A key from the mouse leaves the keyboard for the next call, and a mouse
    // event reported while the keyboard is polled goes before the key: no
    // input is lost, and each comes in the order it arrived.
    if (key == 0 && platform_.key_waiting() && mouse_event_.condition == 0) {
      const platform::KeyStroke stroke = platform_.read_key();
      key_extended_ = stroke.extended();
      key = key_extended_ ? stroke.scan : stroke.ch;
    }
    if (key == 0 && mouse_event_.condition == 0) platform_.wait_for_input(10);
  }
  return InputKey{key, key_extended_};
}

platform::KeyStroke TextUi::read_keyboard() {
  while (!platform_.key_waiting()) platform_.wait_for_input(10);
  return platform_.read_key();
}

}  // namespace tw
