// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/interactive_platform.h"

#include <algorithm>

namespace tw::platform {

namespace {

// A program that polls this long without waiting gets the script's dumps anyway.
constexpr std::int64_t STARVED_POLLING_US = 200000;
// How long read_key waits for the host at a time.
constexpr int READ_KEY_WAIT_MS = 100;
// The longest single wait of delay_ms, so that events are collected meanwhile.
constexpr int DELAY_STEP_MS = 50;

}  // namespace

InteractivePlatform::InteractivePlatform(std::vector<ScriptCommand> script, GraphicsAdapter adapter,
                                         std::int64_t poll_present_period_us)
    : Platform(true, adapter), script_(std::move(script)), present_rate_(poll_present_period_us) {}

bool InteractivePlatform::key_waiting() {
  pump_events();
  if (input_ready()) return true;
  const std::int64_t now = monotonic_us();
  if (now - polling_since_us_ > STARVED_POLLING_US && !script_.finished() && !script_.input_next()) {
    // The program polls without waiting (as the chart's key loop does):
    // the script's dumps run all the same, of the screen as shown.
    show(true);
    script_.run_output(text(), graphics());
    polling_since_us_ = now;
  }
  if (present_rate_.due(now)) show(false);
  if (spin_.empty_poll(now)) wait_for_host(SPIN_SLEEP_MS);
  return input_ready();
}

KeyStroke InteractivePlatform::read_key() {
  for (;;) {
    pump_events();
    if (!keys_.empty()) {
      const KeyStroke key = keys_.front();
      keys_.pop_front();
      spin_.reset();
      polling_since_us_ = monotonic_us();
      return key;
    }
    if (quit_.requested()) return quit_escape();
    if (script_input_ahead()) continue;
    program_waits(READ_KEY_WAIT_MS);
  }
}

void InteractivePlatform::wait_for_input(int timeout_ms) {
  pump_events();
  if (input_ready() || script_.input_next()) return;
  program_waits(timeout_ms);
}

CalendarDate InteractivePlatform::today() {
  script_.run_leading_dates();
  return script_.date() ? *script_.date() : system_today();
}

void InteractivePlatform::delay_ms(int milliseconds) {
  show(true);
  const std::int64_t end = monotonic_ms() + std::max(0, milliseconds);
  for (std::int64_t now = monotonic_ms(); now < end; now = monotonic_ms()) {
    wait_for_host(static_cast<int>(std::min<std::int64_t>(end - now, DELAY_STEP_MS)));
    show(false);
  }
}

bool InteractivePlatform::input_ready() {
  if (!keys_.empty() || quit_.requested()) {
    spin_.reset();
    return true;
  }
  return script_input_ahead() && !keys_.empty();
}

bool InteractivePlatform::script_input_ahead() {
  if (!keys_.empty()) return false;
  return script_.deliver_input({keys_, mouse(), [this] { signal_break(); }}, false);
}

KeyStroke InteractivePlatform::quit_escape() {
  KeyStroke key;
  if (!quit_.take_escape(key)) give_up();
  return key;
}

void InteractivePlatform::program_waits(int timeout_ms) {
  polling_since_us_ = monotonic_us();
  show(false);
  script_.run_output(text(), graphics());
  if (script_.input_next()) return;
  if (quit_.requested()) {
    give_up_when_overdue();
    return;
  }
  spin_.reset();
  wait_for_host(std::max(0, timeout_ms));
  show(false);
}

}  // namespace tw::platform
