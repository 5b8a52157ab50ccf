#include "platform/script_player.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/screen_dump.h"

namespace tw::platform {

namespace {

bool write_in_place(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  return static_cast<bool>(out);
}

// A dump into a file appears whole or not at all: it is written beside its
// place and then renamed, so that whoever waits for the file (a test, a
// person watching the directory) never reads one half written.  Anything
// that is not a plain file (/dev/null, a pipe) is written as it is: a rename
// would put a file in its place, and so would it over a symbolic link.
void write_dump(const std::string& path, const std::string& contents) {
  struct stat existing {};
  const bool plain_file = ::lstat(path.c_str(), &existing) != 0 || S_ISREG(existing.st_mode);
  bool written = false;
  if (!plain_file) {
    written = write_in_place(path, contents);
  } else {
    const std::string part = path + ".part";
    written = write_in_place(part, contents) && std::rename(part.c_str(), path.c_str()) == 0;
    if (!written) std::remove(part.c_str());
  }
  if (!written) std::cerr << "tidewicker: cannot write " << path << '\n';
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
    date_ = CalendarDate{1994, command.month, command.day};
  }
}

void ScriptPlayer::run_output_command(const ScriptCommand& command, const TextScreen& text,
                                      const GraphicsSurface* graphics) {
  switch (command.kind) {
    case ScriptCommand::Kind::screen: write_dump(command.text, screen_text_utf8(text)); break;
    case ScriptCommand::Kind::attrs: write_dump(command.text, screen_attributes_hex(text)); break;
    case ScriptCommand::Kind::png: {
      if (graphics == nullptr) {
        std::cerr << "tidewicker: line " << command.line << ": png " << command.text
                  << ": graphics mode is off; nothing written\n";
        break;
      }
      std::string png, error;
      if (encode_png(*graphics, png, error))
        write_dump(command.text, png);
      else
        std::cerr << "tidewicker: cannot write " << command.text << ": " << error << '\n';
      break;
    }
    case ScriptCommand::Kind::today: date_ = CalendarDate{1994, command.month, command.day}; break;
    default: break;
  }
}

bool load_key_script(bool required, std::vector<ScriptCommand>& commands, std::string& error) {
  std::string source;
  const char* path = std::getenv("TIDEWICKER_SCRIPT");
  if (path != nullptr && *path != '\0') {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = std::string("cannot read the key script ") + path;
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
            << script.error->text;
    error = message.str();
    return false;
  }
  commands = std::move(script.commands);
  return true;
}

}  // namespace tw::platform
