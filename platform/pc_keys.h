// SPDX-License-Identifier: GPL-2.0-or-later
// What the PC keyboard delivers for the keys a host reports by name: the
// extended keys with their modifiers, Alt with a letter or digit, Ctrl with
// a letter.  The window and the terminal back ends both translate their
// host's key events through these, so the program sees the same codes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace tw::platform {

enum class PcKey {
  up, down, left, right, home, end, page_up, page_down, insert, del,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  shift_tab,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The extended keystroke of a named key.  Shift changes only the function
// keys (and Tab); Ctrl and Alt give the enhanced keyboard's codes (Ctrl+Left
// 115, Ctrl+Right 116, Ctrl+Home 119, Alt+F1 104, ...).  Combinations the PC
// has no code for give the key's plain code.
KeyStroke pc_key_stroke(PcKey key, KeyModifiers modifiers = {});

// Alt with a letter (either case), a digit, '-' or '=': the extended key of
// the PC's row codes (Alt-Q 16, Alt-E 18, Alt-D 32, Alt-H 35, Alt-X 45,
// Alt-1 120 ... Alt-0 129); nothing for other characters.
std::optional<KeyStroke> alt_key_stroke(char32_t ch);

// Ctrl with a letter: the control character 1 to 26 (Ctrl-C is Ctrl-Break's
// business and is left to the caller).
std::optional<KeyStroke> ctrl_key_stroke(char32_t ch);

}  // namespace tw::platform
