// SPDX-License-Identifier: GPL-2.0-or-later
// SDL key events as the PC keyboard's keystrokes (internal to the window
// back end).  Printable characters come from SDL's text input events, so
// the user's keyboard layout is honoured; this handles every other key.
#pragma once

#include <SDL.h>

#include "platform/keys.h"

namespace tw::platform {

struct WindowKey {
  enum class Action { none, key, ctrl_break };
  Action action = Action::none;
  KeyStroke key{};
  // The key also makes SDL send a text input event (Alt+letter does), which
  // must not arrive as a second keystroke.
  bool swallow_text = false;
};

WindowKey translate_window_key(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers);

}  // namespace tw::platform
