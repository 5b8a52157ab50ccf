#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/screen_dump.h"

namespace tw::platform {

namespace {

// A program that polls without ever waiting would never reach the output
// command in front of its next key; after this many such polls it runs anyway.
constexpr int STARVED_POLL_LIMIT = 100000;

void write_text_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) std::cerr << "tidewicker: cannot write " << path << '\n';
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptCommand> commands, GraphicsAdapter adapter)
    : Platform(std::any_of(commands.begin(), commands.end(),
                           [](const ScriptCommand& c) {
                             return c.kind == ScriptCommand::Kind::mouse_move ||
                                    c.kind == ScriptCommand::Kind::mouse_release;
                           }),
               adapter),
      commands_(std::move(commands)) {}

bool HeadlessPlatform::deliver_next_input(bool keyboard_only) {
  if (!buffer_.empty() || next_ >= commands_.size()) return false;
  const ScriptCommand& command = commands_[next_];
  if (!command.is_input()) return false;
  const bool is_mouse =
      command.kind == ScriptCommand::Kind::mouse_move || command.kind == ScriptCommand::Kind::mouse_release;
  if (keyboard_only && is_mouse) return false;
  ++next_;
  switch (command.kind) {
    case ScriptCommand::Kind::key:
      for (int i = 0; i < command.count; ++i) buffer_.push_back(command.key);
      break;
    case ScriptCommand::Kind::ctrl_break: signal_break(); break;
    case ScriptCommand::Kind::type:
      for (const char c : command.text) buffer_.push_back(plain_key(static_cast<std::uint8_t>(c)));
      break;
    case ScriptCommand::Kind::mouse_move: mouse().hardware_motion(command.dx, command.dy); break;
    case ScriptCommand::Kind::mouse_release: mouse().hardware_release(command.button); break;
    default: break;
  }
  return true;
}

void HeadlessPlatform::run_output_commands() {
  starved_polls_ = 0;
  while (next_ < commands_.size() && !commands_[next_].is_input()) run_output_command(commands_[next_++]);
}

void HeadlessPlatform::run_output_command(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommand::Kind::screen: write_text_file(command.text, screen_text_utf8(text())); break;
    case ScriptCommand::Kind::attrs: write_text_file(command.text, screen_attributes_hex(text())); break;
    case ScriptCommand::Kind::png: {
      if (graphics() == nullptr) {
        std::cerr << "tidewicker: line " << command.line << ": png " << command.text
                  << ": graphics mode is off; nothing written\n";
        break;
      }
      std::string error;
      if (!write_png(*graphics(), command.text, error))
        std::cerr << "tidewicker: cannot write " << command.text << ": " << error << '\n';
      break;
    }
    case ScriptCommand::Kind::today: today_ = CalendarDate{1994, command.month, command.day}; break;
    default: break;
  }
}

void HeadlessPlatform::apply_leading_dates() {
  while (next_ < commands_.size() && commands_[next_].kind == ScriptCommand::Kind::today)
    run_output_command(commands_[next_++]);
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
  if (delivered) return false;                 // a mouse event or a break: nothing to read yet
  if (next_ >= commands_.size()) return true;  // an endless supply of Esc
  if (!commands_[next_].is_input() && ++starved_polls_ > STARVED_POLL_LIMIT) run_output_commands();
  return false;
}

KeyStroke HeadlessPlatform::read_key() {
  for (;;) {
    if (!buffer_.empty()) {
      const KeyStroke key = buffer_.front();
      buffer_.pop_front();
      return key;
    }
    if (next_ >= commands_.size()) return exhausted_escape();
    run_output_commands();
    deliver_next_input(false);
  }
}

void HeadlessPlatform::wait_for_input(int) { run_output_commands(); }

CalendarDate HeadlessPlatform::today() {
  apply_leading_dates();
  return today_ ? *today_ : system_today();
}

void HeadlessPlatform::speaker(bool on, int frequency_hz) {
  if (on) ++beeps_;
  Platform::speaker(on, frequency_hz);
}

}  // namespace tw::platform
