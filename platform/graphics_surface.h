// The graphics screen: 640 pixels wide, 480, 350 or 200 high, one colour
// index (0 to 15) per pixel.  In the 200-line mode only two colours exist:
// every non-zero index shows as white.
//
// This header holds the frame buffer that back ends show and the printer
// reads; the drawing operations live with it in the graphics layer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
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
  void clear(std::uint8_t colour = 0) { std::fill(pixels_.begin(), pixels_.end(), colour); }

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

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
};

}  // namespace tw::platform
