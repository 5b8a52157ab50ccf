// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen: 640 pixels wide, 480, 350 or 200 high, one colour
// index (0 to 15) per pixel.  In the 200-line mode only two colours exist:
// every non-zero index shows as white.
//
// This header holds the frame buffer that back ends show and the printer
// reads; the drawing operations live with it in the graphics layer.
//
// Beside the pixels the surface keeps what was written on it as text, and
// where a time cursor stands, for a display that shows the screen in
// character cells: there the words are written as characters rather than
// shrunk into a few blots.  Pixels stay the picture; the text layer only
// says which of them were words.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::platform {

inline constexpr int GRAPHICS_WIDTH = 640;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colours of the 16 colour indexes on an EGA/VGA screen.
inline constexpr std::array<Rgb, 16> EGA_PALETTE = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Which edge of its box a text was placed by.
enum class TextAlignment { left, centre, right };

// A text as drawn: its box (corners included); the pixels its strokes took,
// as a mask over the ink box (on the screen; a stroked font's descenders
// and pen reach beyond the box); how it was placed; its colour index as
// stored in the pixels; whether it was drawn in exclusive-or; its code page
// 437 bytes.
struct SurfaceText {
  int left = 0, top = 0, right = 0, bottom = 0;
  int ink_left = 0, ink_top = 0, ink_right = -1, ink_bottom = -1;
  std::vector<std::uint8_t> ink;  // row by row over the ink box, 1 where a stroke lies
  TextAlignment alignment = TextAlignment::left;
  std::uint8_t colour = 0;
  bool exclusive_or = false;
  std::string text;

  bool inked(int x, int y) const {
    if (x < ink_left || x > ink_right || y < ink_top || y > ink_bottom) return false;
    return ink[static_cast<std::size_t>(y - ink_top) * static_cast<std::size_t>(ink_right - ink_left + 1) +
               static_cast<std::size_t>(x - ink_left)] != 0;
  }
  friend bool operator==(const SurfaceText&, const SurfaceText&) = default;
};

// A vertical cursor line: column x from row top to row bottom.
struct CursorMark {
  int x = 0, top = 0, bottom = 0;
  friend constexpr bool operator==(CursorMark, CursorMark) = default;
};

class GraphicsSurface {
 public:
  GraphicsSurface(int width, int height, int colour_count)
      : width_(width), height_(height), colour_count_(colour_count),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int colour_count() const { return colour_count_; }  // 16, or 2 in the 200-line mode
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  std::uint8_t pixel(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
  void set_pixel(int x, int y, std::uint8_t colour) {
    if (inside(x, y)) pixels_[index(x, y)] = static_cast<std::uint8_t>(colour & 15);
  }
  void clear(std::uint8_t colour = 0) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    texts_.clear();
    cursor_lines_.clear();
  }

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The pixels for the drawing operations' own loops, row by row, width()
  // to a row; whatever is stored must be an index 0 to 15.
  std::uint8_t* pixel_data() { return pixels_.data(); }

  // The texts written on the screen, in the order drawn (a later one lies
  // over an earlier one).  The drawing operations keep it: a text drawn
  // adds itself; the same text drawn again in exclusive-or at the same
  // place takes both away, as it does with the pixels; a filled box
  // removes the texts whose middle it covers; clearing removes all.
  const std::vector<SurfaceText>& texts() const { return texts_; }
  void add_text(SurfaceText text) {
    if (text.exclusive_or) {
      const auto same = std::find(texts_.begin(), texts_.end(), text);
      if (same != texts_.end()) {
        texts_.erase(same);
        return;
      }
    }
    texts_.push_back(std::move(text));
  }
  void erase_texts(int left, int top, int right, int bottom) {
    std::erase_if(texts_, [&](const SurfaceText& t) {
      const int x = (t.left + t.right) / 2, y = (t.top + t.bottom) / 2;
      return x >= left && x <= right && y >= top && y <= bottom;
    });
  }

  // Cursor lines, drawn like exclusive-or lines: marking a column that is
  // marked takes the mark away.  The cursor is the last column marked, as
  // long as its mark stays.
  void toggle_cursor_line(CursorMark mark) {
    const auto same = std::find_if(cursor_lines_.begin(), cursor_lines_.end(),
                                   [&](const CursorMark& m) { return m.x == mark.x; });
    if (same != cursor_lines_.end()) cursor_lines_.erase(same);
    else cursor_lines_.push_back(mark);
  }
  std::optional<CursorMark> cursor_line() const {
    if (cursor_lines_.empty()) return std::nullopt;
    return cursor_lines_.back();
  }

  // The colour a pixel index shows as on this screen.
  Rgb shown_colour(std::uint8_t index) const {
    if (colour_count_ == 2) return index == 0 ? EGA_PALETTE[0] : EGA_PALETTE[15];
    return EGA_PALETTE[index & 15];
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  int colour_count_;
  std::vector<std::uint8_t> pixels_;
  std::vector<SurfaceText> texts_;
  std::vector<CursorMark> cursor_lines_;
};

}  // namespace tw::platform
