// SPDX-License-Identifier: GPL-2.0-or-later
// The frame styles of boxes and the junction characters of lines drawn
// across them, as code page 437 bytes.
//
//   single             ┌ ┐ └ ┘ ─ │
//   double_horizontal  ╒ ╕ ╘ ╛ ═ │
//   double_lines       ╔ ╗ ╚ ╝ ═ ║
//   double_vertical    ╓ ╖ ╙ ╜ ─ ║
//   plain              + + + + - |
//   frame_of_character(c)  c everywhere (177 gives a shaded frame)
#pragma once

#include <cstdint>

namespace tw {

enum class FrameStyle : std::uint8_t {
  none = 0,  // no frame
  single = 1,
  double_horizontal = 2,
  double_lines = 3,
  double_vertical = 4,
  plain = 5,
};

// A frame of one character everywhere.
constexpr FrameStyle frame_of_character(std::uint8_t c) { return static_cast<FrameStyle>(c); }

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// A line across a frame: the junction where it starts, its body, the junction where it ends.
struct LineChars {
  std::uint8_t start, line, end;
};

constexpr FrameChars frame_chars(FrameStyle style) {
  switch (style) {
    case FrameStyle::single: return {218, 191, 192, 217, 196, 179};
    case FrameStyle::double_horizontal: return {213, 184, 212, 190, 205, 179};
    case FrameStyle::double_lines: return {201, 187, 200, 188, 205, 186};
    case FrameStyle::double_vertical: return {214, 183, 211, 189, 196, 186};
    case FrameStyle::plain: return {'+', '+', '+', '+', '-', '|'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

// A horizontal line from the left side of a frame to its right side.
constexpr LineChars hline_chars(FrameStyle style) {
  switch (style) {
    case FrameStyle::single: return {195, 196, 180};
    case FrameStyle::double_horizontal: return {198, 205, 181};
    case FrameStyle::double_lines: return {204, 205, 185};
    case FrameStyle::double_vertical: return {199, 196, 182};
    case FrameStyle::plain: return {'+', '-', '+'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c};
    }
  }
}

// A vertical line from the top of a frame to its bottom.
constexpr LineChars vline_chars(FrameStyle style) {
  switch (style) {
    case FrameStyle::single: return {194, 179, 193};
    case FrameStyle::double_horizontal: return {209, 179, 207};
    case FrameStyle::double_lines: return {203, 186, 202};
    case FrameStyle::double_vertical: return {210, 186, 208};
    case FrameStyle::plain: return {'+', '|', '+'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c};
    }
  }
}

}  // namespace tw
