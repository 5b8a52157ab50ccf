// SPDX-License-Identifier: GPL-2.0-or-later
// The key script that drives the headless back end: one command per line.
//
//   Enter | Esc | Backspace | Tab | Up | Down | Left | Right | Home | End |
//   PgUp | PgDn | Ins | Del | Ctrl+Left | Ctrl+Right | Alt+Q | Alt+E |
//   Alt+H | Alt+D | Alt+X | F1 ... F10 | Ctrl+Break   [repeat count]
//   type TEXT                 the characters of TEXT as plain keys ("type" alone: a blank)
//   mouse move DX DY          motion counts in mickeys
//   mouse release left|right|middle
//   screen FILE               the text screen as 25 lines of 80 characters, UTF-8
//   attrs FILE                the attribute bytes as 25 lines of 80 hex numbers
//   png FILE                  the graphics screen as a PNG (graphics mode only)
//   today [YYYY-]MM-DD        the clock's date from now on (without a year,
//                             in the clock's year)
//
// A line whose first non-blank character is '#' is a comment, as is the rest
// of any line after a blank and '#', except in a `type` line, whose text is
// taken as it stands.  Key names are not case-sensitive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/mouse_driver.h"

namespace tw::platform {

struct ScriptCommand {
  enum class Kind { key, ctrl_break, type, mouse_move, mouse_release, screen, attrs, png, today };
  Kind kind = Kind::key;
  int line = 0;           // 1-based line number in the script
  KeyStroke key{};        // kind key
  int count = 1;          // kind key and ctrl_break: repeat count
  std::string text;       // kind type: the characters; screen/attrs/png: the file name
  int dx = 0, dy = 0;     // kind mouse_move
  MouseButton button = MouseButton::left;  // kind mouse_release
  int year = 0, month = 1, day = 1;        // kind today; year 0: the clock's

  bool is_input() const {
    return kind == Kind::key || kind == Kind::ctrl_break || kind == Kind::type || kind == Kind::mouse_move ||
           kind == Kind::mouse_release;
  }
};

struct ScriptError {
  int line = 0;
  std::string text;     // the offending line as written
  std::string message;  // what is wrong with it
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first bad line, if any
};

ParsedScript parse_key_script(std::string_view source);

// The keystroke a key name stands for (not Ctrl+Break), if it is one.
std::optional<KeyStroke> key_from_name(std::string_view name);

}  // namespace tw::platform
