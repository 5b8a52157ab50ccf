// SPDX-License-Identifier: GPL-2.0-or-later
// The attribute bytes of the text screen and their adaptation for a
// monochrome display.
//
// An attribute holds the foreground colour in bits 0 to 2, intensity in
// bit 3, the background colour in bits 4 to 6 and blink in bit 7.
#pragma once

#include <cstdint>

namespace tw {

inline constexpr std::uint8_t SCREEN_ATTR = 0x1E;      // yellow on blue: the main screen and headings
inline constexpr std::uint8_t INFO_ATTR = 0x1F;        // bright white on blue: information text, labels
inline constexpr std::uint8_t MENU_ITEM_ATTR = 0x70;   // black on light grey
inline constexpr std::uint8_t MENU_FRAME_ATTR = 0x6E;  // yellow on brown
inline constexpr std::uint8_t HIGHLIGHT_ATTR = 0x4E;   // yellow on red: highlight bars, text fields
inline constexpr std::uint8_t SHADOW_ATTR = 0x07;      // light grey on black
inline constexpr std::uint8_t DEFAULT_ATTR = 0x07;     // what the kit starts with
// The attribute of entry fields and of the texts inside the heading boxes (white on brown).
inline constexpr std::uint8_t field_attr = 0x6F;

// The attribute a monochrome display shows for a colour attribute: light
// grey on black ("normal") or black on light grey ("inverse"); intensity and
// blink are kept.  White text stays normal, coloured text on light grey and
// black text on any colour become inverse, black on black stays as it is.
constexpr std::uint8_t monochrome_attr(std::uint8_t attr) {
  const int foreground = attr & 0x07;
  const int background = attr & 0x70;
  const int kept = attr & 0x88;
  constexpr int NORMAL = 0x07;
  constexpr int INVERSE = 0x70;
  if (foreground == 7) return static_cast<std::uint8_t>(kept | NORMAL);
  if (foreground != 0) return static_cast<std::uint8_t>(kept | (background == 0x70 ? INVERSE : NORMAL));
  if (background != 0) return static_cast<std::uint8_t>(kept | INVERSE);
  return attr;
}

}  // namespace tw
