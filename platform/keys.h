// SPDX-License-Identifier: GPL-2.0-or-later
// Keystrokes as the PC keyboard delivers them: a character code, or the
// character 0 followed by a scan code for an extended key.
#pragma once

#include <cstdint>

namespace tw::platform {

struct KeyStroke {
  std::uint8_t ch = 0;    // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key (0 for plain characters)

  constexpr bool extended() const { return ch == 0; }
  friend constexpr bool operator==(KeyStroke, KeyStroke) = default;
};

// Plain character codes the program tests for.
namespace key {
inline constexpr std::uint8_t BACKSPACE = 8;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t ENTER = 13;
inline constexpr std::uint8_t ESC = 27;
}  // namespace key

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t ALT_Q = 16;
inline constexpr std::uint8_t ALT_E = 18;
inline constexpr std::uint8_t ALT_D = 32;
inline constexpr std::uint8_t ALT_H = 35;
inline constexpr std::uint8_t ALT_X = 45;
inline constexpr std::uint8_t F1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t HOME = 71;
inline constexpr std::uint8_t UP = 72;
inline constexpr std::uint8_t PGUP = 73;
inline constexpr std::uint8_t LEFT = 75;
inline constexpr std::uint8_t RIGHT = 77;
inline constexpr std::uint8_t END = 79;
inline constexpr std::uint8_t DOWN = 80;
inline constexpr std::uint8_t PGDN = 81;
inline constexpr std::uint8_t INS = 82;
inline constexpr std::uint8_t DEL = 83;
inline constexpr std::uint8_t CTRL_LEFT = 115;
inline constexpr std::uint8_t CTRL_RIGHT = 116;
}  // namespace scan

constexpr KeyStroke plain_key(std::uint8_t ch) { return KeyStroke{ch, 0}; }
constexpr KeyStroke extended_key(std::uint8_t scan_code) { return KeyStroke{0, scan_code}; }

}  // namespace tw::platform
