// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/script_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/message_text.h"
#include "platform/output_file.h"
#include "platform/screen_dump.h"

namespace tw::platform {

namespace {

// The clock's date a `today` command sets: without a year, in the year of
// the computer's clock (TIDEWICKER_NOW when it is set).
CalendarDate script_date(const ScriptCommand& command) {
  return {command.year != 0 ? command.year : system_today().year, command.month, command.day};
}

// A dump appears whole or not at all (whoever waits for the file, a test
// or a person watching the directory, never reads one half written), and
// /dev/null or a FIFO is written as it stands.  A dump into a FIFO waits
// for its reader: a test holds the program at a point of its choosing so.
void write_dump(const std::string& path, const std::string& contents) {
  OutputRules rules;
  rules.wait_for_fifo_reader = true;
  if (const std::string error = write_output_file(path, contents, rules); !error.empty()) {
    std::cerr << "tidewicker: cannot write " << shown_in_message(path) << ": " << error << '\n';
  }
}

bool is_mouse_command(const ScriptCommand& command) {
  return command.kind == ScriptCommand::Kind::mouse_move || command.kind == ScriptCommand::Kind::mouse_release;
}

}  // namespace

bool ScriptPlayer::uses_mouse() const { return std::any_of(commands_.begin(), commands_.end(), is_mouse_command); }

bool ScriptPlayer::deliver_input(ScriptInputSink sink, bool keyboard_only) {
  if (!input_next()) return false;
  const ScriptCommand& command = commands_[next_];
  if (keyboard_only && is_mouse_command(command)) return false;
  ++next_;
  switch (command.kind) {
    case ScriptCommand::Kind::key:
      for (int i = 0; i < command.count; ++i) sink.keys.push_back(command.key);
      break;
    case ScriptCommand::Kind::ctrl_break:
      if (sink.ctrl_break) sink.ctrl_break();
      break;
    case ScriptCommand::Kind::type:
      for (const char c : command.text) sink.keys.push_back(plain_key(static_cast<std::uint8_t>(c)));
      break;
    case ScriptCommand::Kind::mouse_move: sink.mouse.hardware_motion(command.dx, command.dy); break;
    case ScriptCommand::Kind::mouse_release: sink.mouse.hardware_release(command.button); break;
    default: break;
  }
  return true;
}

void ScriptPlayer::run_output(const TextScreen& text, const GraphicsSurface* graphics) {
  while (!finished() && !commands_[next_].is_input()) run_output_command(commands_[next_++], text, graphics);
}

void ScriptPlayer::run_leading_dates() {
  while (!finished() && commands_[next_].kind == ScriptCommand::Kind::today) {
    const ScriptCommand& command = commands_[next_++];
    date_ = script_date(command);
  }
}

void ScriptPlayer::run_output_command(const ScriptCommand& command, const TextScreen& text,
                                      const GraphicsSurface* graphics) {
  switch (command.kind) {
    case ScriptCommand::Kind::screen: write_dump(command.text, screen_text_utf8(text)); break;
    case ScriptCommand::Kind::attrs: write_dump(command.text, screen_attributes_hex(text)); break;
    case ScriptCommand::Kind::png: {
      if (graphics == nullptr) {
        std::cerr << "tidewicker: key script line " << command.line << ": png " << shown_in_message(command.text)
                  << ": graphics mode is off; nothing written\n";
        break;
      }
      std::string png, error;
      if (encode_png(*graphics, png, error))
        write_dump(command.text, png);
      else
        std::cerr << "tidewicker: cannot write " << shown_in_message(command.text) << ": " << error << '\n';
      break;
    }
    case ScriptCommand::Kind::today: date_ = script_date(command); break;
    default: break;
  }
}

bool load_key_script(bool required, std::vector<ScriptCommand>& commands, std::string& error) {
  std::string source;
  const char* path = std::getenv("TIDEWICKER_SCRIPT");
  if (path != nullptr && *path != '\0') {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read the key script " + shown_in_message(path);
      return false;
    }
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (required) {
    source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  ParsedScript script = parse_key_script(source);
  if (script.error) {
    std::ostringstream message;
    message << "key script line " << script.error->line << ": " << script.error->message << ": "
            << shown_in_message(script.error->text);
    error = message.str();
    return false;
  }
  commands = std::move(script.commands);
  return true;
}

}  // namespace tw::platform
