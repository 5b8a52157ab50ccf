// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keys.h"

#include <array>

namespace tw::platform {

namespace {

// Scan codes per key: plain, with Shift, with Ctrl, with Alt (0: no such code, the plain one is sent).
struct KeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<KeyCodes, 23> KEY_CODES = {{
    {72, 72, 141, 152},    // up
    {80, 80, 145, 160},    // down
    {75, 75, 115, 155},    // left
    {77, 77, 116, 157},    // right
    {71, 71, 119, 151},    // home
    {79, 79, 117, 159},    // end
    {73, 73, 132, 153},    // page up
    {81, 81, 118, 161},    // page down
    {82, 82, 146, 162},    // insert
    {83, 83, 147, 163},    // delete
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {15, 15, 148, 165},    // Shift+Tab (the PC's back tab)
}};

// The PC's scan codes of the letter keys, A to Z.
constexpr std::array<std::uint8_t, 26> LETTER_SCAN_CODES = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};

}  // namespace

KeyStroke pc_key_stroke(PcKey key, KeyModifiers modifiers) {
  const KeyCodes& codes = KEY_CODES[static_cast<std::size_t>(key)];
  std::uint8_t code = codes.plain;
  if (modifiers.alt && codes.alt != 0) code = codes.alt;
  else if (modifiers.ctrl && codes.ctrl != 0) code = codes.ctrl;
  else if (modifiers.shift) code = codes.shift;
  return extended_key(code);
}

std::optional<KeyStroke> alt_key_stroke(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return extended_key(LETTER_SCAN_CODES[ch - U'a']);
  if (ch >= U'A' && ch <= U'Z') return extended_key(LETTER_SCAN_CODES[ch - U'A']);
  if (ch >= U'1' && ch <= U'9') return extended_key(static_cast<std::uint8_t>(120 + (ch - U'1')));
  if (ch == U'0') return extended_key(129);
  if (ch == U'-') return extended_key(130);
  if (ch == U'=') return extended_key(131);
  return std::nullopt;
}

std::optional<KeyStroke> ctrl_key_stroke(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return plain_key(static_cast<std::uint8_t>(ch - U'a' + 1));
  if (ch >= U'A' && ch <= U'Z') return plain_key(static_cast<std::uint8_t>(ch - U'A' + 1));
  return std::nullopt;
}

}  // namespace tw::platform
