// SPDX-License-Identifier: GPL-2.0-or-later
// Plays a key script (platform/headless/key_script.h) into a back end: input
// commands go to the keyboard buffer, the mouse driver or Ctrl-Break; output
// commands (screen, attrs, png dumps, today) run against the screens when
// the back end says the program is waiting.  The headless back end lives on
// a script alone; the window and terminal back ends play one first, if
// given, and then take the user's input.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics_surface.h"
#include "platform/headless/key_script.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace tw::platform {

// Where played input goes.
struct ScriptInputSink {
  std::deque<KeyStroke>& keys;
  MouseDriver& mouse;
  std::function<void()> ctrl_break;
};

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

  bool finished() const { return next_ >= commands_.size(); }
  bool input_next() const { return !finished() && commands_[next_].is_input(); }
  bool uses_mouse() const;

  // Plays the next command if it is an input command (with keyboard_only,
  // one that is not a mouse event); gives whether it did.
  bool deliver_input(ScriptInputSink sink, bool keyboard_only);

  // Runs the output commands that stand before the next input command.
  void run_output(const TextScreen& text, const GraphicsSurface* graphics);

  // Runs the `today` commands at the head of the script, so that the date
  // is set before the program first reads the clock.
  void run_leading_dates();

  // The date the script set, if it did.
  std::optional<CalendarDate> date() const { return date_; }

 private:
  void run_output_command(const ScriptCommand& command, const TextScreen& text, const GraphicsSurface* graphics);

  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  std::optional<CalendarDate> date_;
};

// Reads the key script named by TIDEWICKER_SCRIPT; with `required`, from
// standard input when the variable is unset.  Gives false and a message in
// `error` when the script cannot be read or has a bad line.
bool load_key_script(bool required, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace tw::platform
