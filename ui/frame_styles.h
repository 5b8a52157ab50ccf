// SPDX-License-Identifier: GPL-2.0-or-later
// The frame styles of boxes and the junction characters of lines drawn
// across them, as code page 437 bytes.
//
//   1 single           ┌ ┐ └ ┘ ─ │
//   2 double across    ╒ ╕ ╘ ╛ ═ │
//   3 double           ╔ ╗ ╚ ╝ ═ ║
//   4 double down      ╓ ╖ ╙ ╜ ─ ║
//   5 plain            + + + + - |
//   any other value    that character everywhere (177 gives a shaded frame)
#pragma once

#include <cstdint>

namespace tw {

inline constexpr int FRAME_NONE = 0;
inline constexpr int FRAME_SINGLE = 1;
inline constexpr int FRAME_DOUBLE_HORIZONTAL = 2;
inline constexpr int FRAME_DOUBLE = 3;
inline constexpr int FRAME_DOUBLE_VERTICAL = 4;
inline constexpr int FRAME_PLAIN = 5;

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// A line across a frame: the junction where it starts, its body, the junction where it ends.
struct LineChars {
  std::uint8_t start, line, end;
};

constexpr FrameChars frame_chars(int style) {
  switch (style) {
    case FRAME_SINGLE: return {218, 191, 192, 217, 196, 179};
    case FRAME_DOUBLE_HORIZONTAL: return {213, 184, 212, 190, 205, 179};
    case FRAME_DOUBLE: return {201, 187, 200, 188, 205, 186};
    case FRAME_DOUBLE_VERTICAL: return {214, 183, 211, 189, 196, 186};
    case FRAME_PLAIN: return {'+', '+', '+', '+', '-', '|'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

// A horizontal line from the left side of a frame to its right side.
constexpr LineChars hline_chars(int style) {
  switch (style) {
    case FRAME_SINGLE: return {195, 196, 180};
    case FRAME_DOUBLE_HORIZONTAL: return {198, 205, 181};
    case FRAME_DOUBLE: return {204, 205, 185};
    case FRAME_DOUBLE_VERTICAL: return {199, 196, 182};
    case FRAME_PLAIN: return {'+', '-', '+'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c};
    }
  }
}

// A vertical line from the top of a frame to its bottom.
constexpr LineChars vline_chars(int style) {
  switch (style) {
    case FRAME_SINGLE: return {194, 179, 193};
    case FRAME_DOUBLE_HORIZONTAL: return {209, 179, 207};
    case FRAME_DOUBLE: return {203, 186, 202};
    case FRAME_DOUBLE_VERTICAL: return {210, 186, 208};
    case FRAME_PLAIN: return {'+', '|', '+'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c};
    }
  }
}

}  // namespace tw
