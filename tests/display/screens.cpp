// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens.h"

#include <png.h>

#include <sstream>

#include "platform/cp437.h"

namespace tw::test {

using namespace tw::platform;

namespace {

std::vector<char32_t> utf8_code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? lead : (lead & (0x7F >> n));
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool cell_matches(const ScreenImage& a, const ScreenImage& b, int row, int col) {
  for (int y = 0; y < TEXT_CELL_HEIGHT; ++y)
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x)
      if (a.at(col * TEXT_CELL_WIDTH + x, row * TEXT_CELL_HEIGHT + y) != b.at(col * TEXT_CELL_WIDTH + x, row * TEXT_CELL_HEIGHT + y))
        return false;
  return true;
}

// A cell that differs from the expected one only where whole scan lines are
// one colour: the cursor.
bool cursor_like(const ScreenImage& shown, const ScreenImage& expected, int row, int col) {
  for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
    const int py = row * TEXT_CELL_HEIGHT + y;
    bool line_differs = false, uniform = true;
    const std::uint32_t first = shown.at(col * TEXT_CELL_WIDTH, py);
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x) {
      const int px = col * TEXT_CELL_WIDTH + x;
      line_differs |= shown.at(px, py) != expected.at(px, py);
      uniform &= shown.at(px, py) == first;
    }
    if (line_differs && !uniform) return false;
  }
  return true;
}

}  // namespace

std::optional<TextScreen> text_screen_from_dumps(const std::string& screen_utf8, const std::string& attrs_hex) {
  TextScreen screen;
  screen.cursor_row = -1;
  std::istringstream lines(screen_utf8);
  std::string line;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    if (!std::getline(lines, line)) return std::nullopt;
    const auto cps = utf8_code_points(line);
    if (cps.size() != TEXT_COLS) return std::nullopt;
    for (int col = 0; col < TEXT_COLS; ++col)
      screen.at(row, col).ch = cps[static_cast<std::size_t>(col)] == U' ' ? ' ' : unicode_to_cp437(cps[static_cast<std::size_t>(col)]);
  }
  std::istringstream attrs(attrs_hex);
  for (int i = 0; i < TEXT_ROWS * TEXT_COLS; ++i) {
    std::string hex;
    if (!(attrs >> hex)) return std::nullopt;
    screen.cells[static_cast<std::size_t>(i)].attr = static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16));
  }
  return screen;
}

std::optional<ScreenImage> read_png_as_shown(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  const int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
  const int repeat = height <= 200 ? 2 : 1;
  ScreenImage image{width, height * repeat, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height * repeat))};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte* p = &rgb[static_cast<std::size_t>(((y / repeat) * width + x) * 3)];
      image.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
  return image;
}

bool write_png(const ScreenImage& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (std::uint32_t p : image.pixels) rgb.insert(rgb.end(), {png_byte(p >> 16), png_byte(p >> 8), png_byte(p)});
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::optional<ScreenImage> unscale_window(const ScreenImage& window, int picture_width, int picture_height, std::string& why) {
  const Viewport view = integer_viewport(picture_width, picture_height, window.width, window.height);
  if (view.x < 0 || view.y < 0) {
    why = "the window is smaller than the picture";
    return std::nullopt;
  }
  ScreenImage picture{picture_width, picture_height, std::vector<std::uint32_t>(static_cast<std::size_t>(picture_width * picture_height))};
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool inside = x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height;
      const std::uint32_t p = window.at(x, y);
      if (!inside) {
        if (p != 0) {
          why = "the border at (" + std::to_string(x) + ", " + std::to_string(y) + ") is not black";
          return std::nullopt;
        }
        continue;
      }
      const int px = (x - view.x) / view.scale, py = (y - view.y) / view.scale;
      std::uint32_t& out = picture.pixels[static_cast<std::size_t>(py * picture_width + px)];
      if ((x - view.x) % view.scale == 0 && (y - view.y) % view.scale == 0) out = p;
      else if (p != out) {
        why = "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs from its picture pixel: not a whole scale";
        return std::nullopt;
      }
    }
  }
  return picture;
}

bool shows_text_screen(const ScreenImage& picture, const TextScreen& screen, std::string& why) {
  const ScreenImage visible = text_screen_image(screen, BlinkPhase{true, false});
  const ScreenImage blinked = text_screen_image(screen, BlinkPhase{false, false});
  int cursor_cells = 0;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < TEXT_COLS; ++col) {
      if (cell_matches(picture, visible, row, col) || cell_matches(picture, blinked, row, col)) continue;
      if (++cursor_cells == 1 && (cursor_like(picture, visible, row, col) || cursor_like(picture, blinked, row, col))) continue;
      why = "cell (" + std::to_string(row) + ", " + std::to_string(col) + ") differs";
      return false;
    }
  }
  return true;
}

bool same_picture(const ScreenImage& a, const ScreenImage& b, std::string& why) {
  if (a.width != b.width || a.height != b.height) {
    why = "sizes differ";
    return false;
  }
  std::size_t differences = 0, first = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i] && differences++ == 0) first = i;
  if (differences == 0) return true;
  why = std::to_string(differences) + " pixels differ, the first at (" + std::to_string(first % static_cast<std::size_t>(a.width)) +
        ", " + std::to_string(first / static_cast<std::size_t>(a.width)) + ")";
  return false;
}

}  // namespace tw::test
