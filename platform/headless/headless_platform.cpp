// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless_platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tw::platform {

namespace {

// A program that polls without ever waiting would never reach the output
// command in front of its next key; after this many such polls it runs anyway.
constexpr int STARVED_POLL_LIMIT = 100000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptCommand> commands, GraphicsAdapter adapter)
    : Platform(ScriptPlayer(commands).uses_mouse(), adapter), script_(std::move(commands)) {}

bool HeadlessPlatform::deliver_next_input(bool keyboard_only) {
  if (!buffer_.empty()) return false;
  return script_.deliver_input({buffer_, mouse(), [this] { signal_break(); }}, keyboard_only);
}

void HeadlessPlatform::run_output_commands() {
  starved_polls_ = 0;
  script_.run_output(text(), graphics());
}

KeyStroke HeadlessPlatform::exhausted_escape() {
  if (++exhausted_escapes_ > EXHAUSTED_ESCAPE_LIMIT) {
    std::cerr << "tidewicker: the key script ran out and " << EXHAUSTED_ESCAPE_LIMIT
              << " further Esc keys did not end the program; giving up\n";
    std::fflush(nullptr);
    std::_Exit(3);
  }
  return plain_key(key::ESC);
}

bool HeadlessPlatform::key_waiting() {
  if (!buffer_.empty()) return true;
  const bool delivered = deliver_next_input(false);
  if (!buffer_.empty()) return true;
  if (delivered) return false;  // a mouse event or a break: nothing to read yet
  if (script_.finished()) return true;  // an endless supply of Esc
  if (!script_.input_next() && ++starved_polls_ > STARVED_POLL_LIMIT) run_output_commands();
  return false;
}

KeyStroke HeadlessPlatform::read_key() {
  for (;;) {
    if (!buffer_.empty()) {
      const KeyStroke key = buffer_.front();
      buffer_.pop_front();
      return key;
    }
    if (script_.finished()) return exhausted_escape();
    run_output_commands();
    deliver_next_input(false);
  }
}

void HeadlessPlatform::wait_for_input(int) { run_output_commands(); }

CalendarDate HeadlessPlatform::today() {
  script_.run_leading_dates();
  return script_.date() ? *script_.date() : system_today();
}

void HeadlessPlatform::speaker(bool on, int frequency_hz) {
  if (on) ++beeps_;
  Platform::speaker(on, frequency_hz);
}

}  // namespace tw::platform
