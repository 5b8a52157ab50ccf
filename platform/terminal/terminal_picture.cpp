#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <array>

namespace tw::platform {

namespace {

Rgb xterm_256_colour(int index) {
  static constexpr std::array<std::uint8_t, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int i = index - 16;
  return {CUBE_LEVELS[static_cast<std::size_t>(i / 36)], CUBE_LEVELS[static_cast<std::size_t>(i / 6 % 6)],
          CUBE_LEVELS[static_cast<std::size_t>(i % 6)]};
}

int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

// One sixel column run: `count` times the character.
void append_run(std::string& out, char sixel, int count) {
  if (count <= 0) return;
  if (count >= 4) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

int shown_height(const GraphicsSurface& surface) {
  return surface.height() <= 200 ? surface.height() * 2 : surface.height();
}

std::string sixel_image(const GraphicsSurface& surface, int scale) {
  scale = std::max(1, scale);
  const int repeat_y = (surface.height() <= 200 ? 2 : 1) * scale;
  const int width = surface.width() * scale;
  const int height = surface.height() * repeat_y;
  std::string out = "\x1BP0;1;0q\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = surface.shown_colour(static_cast<std::uint8_t>(c));
    out += '#';
    append_number(out, c);
    out += ";2;";
    append_number(out, rgb.r * 100 / 255);
    out += ';';
    append_number(out, rgb.g * 100 / 255);
    out += ';';
    append_number(out, rgb.b * 100 / 255);
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(width));
  for (int band = 0; band < height; band += 6) {
    std::array<bool, 16> present{};
    for (int y = band; y < std::min(band + 6, height); ++y)
      for (int x = 0; x < surface.width(); ++x) present[surface.pixel(x, y / repeat_y) & 15] = true;
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!present[static_cast<std::size_t>(c)]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      for (int y = band; y < std::min(band + 6, height); ++y) {
        const int source_y = y / repeat_y;
        for (int x = 0; x < width; ++x)
          if ((surface.pixel(x / scale, source_y) & 15) == c) bits[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << (y - band));
      }
      int last = width;
      while (last > 0 && bits[static_cast<std::size_t>(last - 1)] == 0) --last;
      if (!first) out += '$';
      first = false;
      out += '#';
      append_number(out, c);
      for (int x = 0; x < last;) {
        int run = 1;
        while (x + run < last && bits[static_cast<std::size_t>(x + run)] == bits[static_cast<std::size_t>(x)]) ++run;
        append_run(out, static_cast<char>('?' + bits[static_cast<std::size_t>(x)]), run);
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1B\\";
  return out;
}

BlockPicture block_picture(const GraphicsSurface& surface, int cols, int rows) {
  BlockPicture picture;
  if (cols <= 0 || rows <= 0) return picture;
  // Half cells are square: the picture is 4:3 in half cells.
  int width = cols;
  int height = width * 3 / 4;
  if (height > rows * 2) {
    height = rows * 2;
    width = std::min(cols, height * 4 / 3);
  }
  height += height % 2;
  picture.cols = width;
  picture.rows = height / 2;
  picture.cells.resize(static_cast<std::size_t>(picture.cols * picture.rows));
  const bool two_colours = surface.colour_count() == 2;
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * surface.height() / height;
    const int y1 = std::max(y0 + 1, (ty + 1) * surface.height() / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * surface.width() / width;
      const int x1 = std::max(x0 + 1, (tx + 1) * surface.width() / width);
      std::array<int, 16> counts{};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[surface.pixel(x, y) & 15];
      std::uint8_t colour = 0;
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (counts[static_cast<std::size_t>(c)] > best) best = counts[static_cast<std::size_t>(c)], colour = static_cast<std::uint8_t>(c);
      if (two_colours && colour != 0) colour = 15;
      HalfBlock& cell = picture.cells[static_cast<std::size_t>((ty / 2) * picture.cols + tx)];
      (ty % 2 == 0 ? cell.upper : cell.lower) = colour;
    }
  }
  return picture;
}

int terminal_colour(int pc_colour, int colour_count) {
  // The PC's colour order is blue-green-red; the ANSI order red-green-blue.
  static constexpr std::array<int, 8> ANSI_ORDER = {0, 4, 2, 6, 1, 5, 3, 7};
  pc_colour &= 15;
  if (colour_count >= 256) {
    const Rgb wanted = EGA_PALETTE[static_cast<std::size_t>(pc_colour)];
    int best = 16;
    for (int i = 17; i < 256; ++i)
      if (distance(xterm_256_colour(i), wanted) < distance(xterm_256_colour(best), wanted)) best = i;
    return best;
  }
  const int base = ANSI_ORDER[static_cast<std::size_t>(pc_colour & 7)];
  if (colour_count >= 16) return base + (pc_colour & 8);
  return base;
}

}  // namespace tw::platform
