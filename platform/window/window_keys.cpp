// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_keys.h"

#include <optional>

#include "platform/pc_keys.h"

namespace tw::platform {

namespace {

std::optional<PcKey> named_key(SDL_Scancode scancode, bool num_lock) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return PcKey::up;
    case SDL_SCANCODE_DOWN: return PcKey::down;
    case SDL_SCANCODE_LEFT: return PcKey::left;
    case SDL_SCANCODE_RIGHT: return PcKey::right;
    case SDL_SCANCODE_HOME: return PcKey::home;
    case SDL_SCANCODE_END: return PcKey::end;
    case SDL_SCANCODE_PAGEUP: return PcKey::page_up;
    case SDL_SCANCODE_PAGEDOWN: return PcKey::page_down;
    case SDL_SCANCODE_INSERT: return PcKey::insert;
    case SDL_SCANCODE_DELETE: return PcKey::del;
    case SDL_SCANCODE_F1: return PcKey::f1;
    case SDL_SCANCODE_F2: return PcKey::f2;
    case SDL_SCANCODE_F3: return PcKey::f3;
    case SDL_SCANCODE_F4: return PcKey::f4;
    case SDL_SCANCODE_F5: return PcKey::f5;
    case SDL_SCANCODE_F6: return PcKey::f6;
    case SDL_SCANCODE_F7: return PcKey::f7;
    case SDL_SCANCODE_F8: return PcKey::f8;
    case SDL_SCANCODE_F9: return PcKey::f9;
    case SDL_SCANCODE_F10: return PcKey::f10;
    case SDL_SCANCODE_F11: return PcKey::f11;
    case SDL_SCANCODE_F12: return PcKey::f12;
    default: break;
  }
  if (num_lock) return std::nullopt;  // the keypad types digits then, through text input
  switch (scancode) {
    case SDL_SCANCODE_KP_8: return PcKey::up;
    case SDL_SCANCODE_KP_2: return PcKey::down;
    case SDL_SCANCODE_KP_4: return PcKey::left;
    case SDL_SCANCODE_KP_6: return PcKey::right;
    case SDL_SCANCODE_KP_7: return PcKey::home;
    case SDL_SCANCODE_KP_1: return PcKey::end;
    case SDL_SCANCODE_KP_9: return PcKey::page_up;
    case SDL_SCANCODE_KP_3: return PcKey::page_down;
    case SDL_SCANCODE_KP_0: return PcKey::insert;
    case SDL_SCANCODE_KP_PERIOD: return PcKey::del;
    default: return std::nullopt;
  }
}

WindowKey keystroke(KeyStroke stroke, bool swallow_text = false) {
  return WindowKey{WindowKey::Action::key, stroke, swallow_text};
}

}  // namespace

WindowKey translate_window_key(SDL_Keycode symbol, SDL_Scancode scancode, Uint16 modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // Right Alt is Alt only where it is not the layout's AltGr, which types characters.
  const bool alt = (modifiers & KMOD_LALT) != 0 || ((modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_MODE) == 0);
  const bool shift = (modifiers & KMOD_SHIFT) != 0;

  if (ctrl && (scancode == SDL_SCANCODE_PAUSE || symbol == SDLK_PAUSE || (symbol == SDLK_c && !alt)))
    return WindowKey{WindowKey::Action::ctrl_break, {}, true};
  if (auto named = named_key(scancode, (modifiers & KMOD_NUM) != 0))
    return keystroke(pc_key_stroke(*named, KeyModifiers{shift, ctrl, alt}));

  switch (symbol) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keystroke(plain_key(key::ENTER));
    case SDLK_BACKSPACE: return keystroke(plain_key(key::BACKSPACE));
    case SDLK_ESCAPE: return keystroke(plain_key(key::ESC));
    case SDLK_TAB: return keystroke(shift ? pc_key_stroke(PcKey::shift_tab) : plain_key(key::TAB), true);
    default: break;
  }
  if (symbol < 0 || symbol > 0x7F) return {};  // other keys type through text input, or do nothing
  const auto ch = static_cast<char32_t>(symbol);
  if (alt && !ctrl) {
    if (auto stroke = alt_key_stroke(ch)) return keystroke(*stroke, true);
  }
  if (ctrl && !alt) {
    if (auto stroke = ctrl_key_stroke(ch)) return keystroke(*stroke, true);
  }
  if (alt || ctrl) return WindowKey{WindowKey::Action::none, {}, true};
  return {};
}

}  // namespace tw::platform
