// SPDX-License-Identifier: GPL-2.0-or-later
// The headless back end: draws nowhere and takes its input from a key script.
//
// Input commands (keys, typed text, mouse events, Ctrl+Break) are delivered
// one at a time whenever the program polls its input and nothing is left in
// the keyboard buffer.  Output commands (screen, attrs, png, today) run when
// the program waits for input, so a dump shows the screen the user would
// see at that moment rather than a half-drawn one.  When the script runs
// out, every further key read gets Esc, so the program leaves its dialogs
// and quits; after 200 such keys it gives up with exit code 3.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/platform.h"
#include "platform/script_player.h"

namespace tw::platform {

class HeadlessPlatform : public Platform {
 public:
  static constexpr int EXHAUSTED_ESCAPE_LIMIT = 200;

  explicit HeadlessPlatform(std::vector<ScriptCommand> commands,
                            GraphicsAdapter adapter = GraphicsAdapter::vga);

  bool key_waiting() override;
  KeyStroke read_key() override;
  void wait_for_input(int timeout_ms) override;
  CalendarDate today() override;
  void delay_ms(int) override {}  // delays are skipped

 protected:
  void poll_keyboard() override { deliver_next_input(true); }

 public:
  bool script_finished() const { return script_.finished() && buffer_.empty(); }
  int beeps() const { return beeps_; }
  void speaker(bool on, int frequency_hz) override;

 private:
  bool deliver_next_input(bool keyboard_only);
  void run_output_commands();
  KeyStroke exhausted_escape();

  ScriptPlayer script_;
  std::deque<KeyStroke> buffer_;
  int exhausted_escapes_ = 0;
  int starved_polls_ = 0;  // polls that found an output command ahead and no wait
  int beeps_ = 0;
};

}  // namespace tw::platform
