// SPDX-License-Identifier: GPL-2.0-or-later
// What the window and the terminal back ends share: the keyboard buffer,
// which a key script fills first and the user's own input after it; a
// request from outside to quit, after which every key read gets Esc; the
// pacing of a program that polls without waiting; and the script's dumps of
// the screen as shown.  A back end supplies the host's side: collecting its
// events, waiting for them, drawing the picture, giving up.
//
// No host type appears here: the back ends keep theirs to themselves.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/quit_request.h"
#include "platform/script_player.h"

namespace tw::platform {

class InteractivePlatform : public Platform {
 public:
  // The rule every back end follows: key_waiting never blocks, read_key
  // blocks, and the screen is shown whenever the program waits and at a
  // bounded rate while it polls.
  bool key_waiting() override;
  KeyStroke read_key() override;
  void wait_for_input(int timeout_ms) override;
  CalendarDate today() override;
  void delay_ms(int milliseconds) override;
  void present() override { show(true); }

 protected:
  // `poll_present_period_us`: how often the screen is shown at most while
  // the program polls without waiting.
  InteractivePlatform(std::vector<ScriptCommand> script, GraphicsAdapter adapter,
                      std::int64_t poll_present_period_us);

  // ---- The host's side ----
  // Collects what the host has sent by now, without waiting: keys through
  // push_key, mouse events into mouse(), a closed window or a signal through
  // request_quit.  Calls give_up_when_overdue.
  virtual void pump_events() = 0;
  // Waits up to timeout_ms for the host to send something, then collects it.
  virtual void wait_for_host(int timeout_ms) = 0;
  // Draws the screen when it changed since it was last shown, or always
  // with `force`; calls presented() when it drew.
  virtual void show(bool force) = 0;
  // Ends the process: the program did not end after a request to quit.
  [[noreturn]] virtual void give_up() = 0;

  void poll_keyboard() override { pump_events(); }

  // ---- For the back end's event handling ----
  void push_key(KeyStroke key) { keys_.push_back(key); }
  void request_quit() { quit_.request(monotonic_ms()); }
  bool quit_requested() const { return quit_.requested(); }
  void give_up_when_overdue() {
    if (quit_.overdue(monotonic_ms())) give_up();
  }
  void presented() { present_rate_.mark(monotonic_us()); }
  void set_poll_present_period_us(std::int64_t period_us) { present_rate_.set_period(period_us); }

 private:
  bool input_ready();
  // Plays the next script input command once the keyboard buffer is empty.
  bool script_input_ahead();
  KeyStroke quit_escape();
  // The program waits: show the screen, run the script's dumps of it, and
  // wait for the host until something arrives or the time passes.
  void program_waits(int timeout_ms);

  ScriptPlayer script_;
  std::deque<KeyStroke> keys_;
  QuitRequest quit_;
  SpinDetector spin_;
  std::int64_t polling_since_us_ = 0;
  RateLimit present_rate_;
};

}  // namespace tw::platform
