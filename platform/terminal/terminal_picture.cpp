// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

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

bool environment_is(const char* name, std::initializer_list<std::string_view> values) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  return std::find(values.begin(), values.end(), std::string_view(value)) != values.end();
}

// Inside tmux or screen the variables name the terminal outside, which the
// multiplexer stands between.
bool inside_multiplexer() {
  const char* term = std::getenv("TERM");
  const std::string_view t = term == nullptr ? "" : term;
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr || t.starts_with("screen") ||
         t.starts_with("tmux");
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

bool iterm2_images_by_name() {
  if (inside_multiplexer()) return false;
  return environment_is("TERM_PROGRAM", {"iTerm.app", "WezTerm", "mintty"}) || environment_is("LC_TERMINAL", {"iTerm2"});
}

bool chart_request_from_environment(ChartRequest& request, std::string& error) {
  const char* chart = std::getenv("TIDEWICKER_CHART");
  const std::string_view name = chart == nullptr ? "" : chart;
  if (name.empty()) {
    // The older switch: 1 for sixel images, 0 for characters.
    const char* sixel = std::getenv("TIDEWICKER_SIXEL");
    if (sixel == nullptr || *sixel == '\0') request = ChartRequest::automatic;
    else request = std::string_view(sixel) == "0" ? ChartRequest::text : ChartRequest::sixel;
    return true;
  }
  static constexpr std::pair<std::string_view, ChartRequest> NAMES[] = {
      {"text", ChartRequest::text},   {"image", ChartRequest::image},   {"sixel", ChartRequest::sixel},
      {"kitty", ChartRequest::kitty}, {"iterm2", ChartRequest::iterm2},
  };
  for (const auto& [word, value] : NAMES) {
    if (name == word) {
      request = value;
      return true;
    }
  }
  error = "unknown TIDEWICKER_CHART \"" + std::string(name) + "\" (use text, image, sixel, kitty or iterm2)";
  return false;
}

ChartPicture choose_chart_picture(ChartRequest request, const TerminalAnswers& answers, bool iterm2_by_name) {
  switch (request) {
    case ChartRequest::text: return ChartPicture::cells;
    case ChartRequest::sixel: return ChartPicture::sixel;
    case ChartRequest::kitty: return ChartPicture::kitty;
    case ChartRequest::iterm2: return ChartPicture::iterm2;
    case ChartRequest::automatic:
    case ChartRequest::image: break;
  }
  if (answers.kitty_images) return ChartPicture::kitty;
  if (iterm2_by_name) return ChartPicture::iterm2;
  if (answers.sixel) return ChartPicture::sixel;
  return request == ChartRequest::image ? ChartPicture::sixel : ChartPicture::cells;
}

ImagePlacement fit_image(int cols, int rows, int width_pixels, int height_pixels, int picture_width,
                         int picture_height, int spare_rows) {
  const int usable_rows = std::max(1, rows - std::max(0, spare_rows));
  double cell_width = 1, cell_height = 2;
  if (width_pixels > 0 && height_pixels > 0 && cols > 0 && rows > 0) {
    cell_width = static_cast<double>(width_pixels) / cols;
    cell_height = static_cast<double>(height_pixels) / rows;
  }
  // Cells across per cell down that keep the picture's shape.
  const double across_per_down = picture_width * cell_height / (picture_height * cell_width);
  ImagePlacement p;
  p.rows = usable_rows;
  p.cols = static_cast<int>(std::lround(p.rows * across_per_down));
  if (p.cols > cols) {
    p.cols = std::max(1, cols);
    p.rows = std::clamp(static_cast<int>(std::lround(p.cols / across_per_down)), 1, usable_rows);
  }
  p.cols = std::max(1, p.cols);
  p.col = std::max(0, (cols - p.cols) / 2);
  p.row = std::max(0, (usable_rows - p.rows) / 2);
  return p;
}

std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? DIGITS[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string kitty_image(std::string_view png, int cols, int rows, int image_id) {
  static constexpr std::size_t CHUNK = 4096;
  const std::string data = base64(png);
  std::string out;
  out.reserve(data.size() + data.size() / CHUNK * 16 + 96);
  for (std::size_t at = 0; at == 0 || at < data.size(); at += CHUNK) {
    const bool more = at + CHUNK < data.size();
    out += "\x1B_G";
    if (at == 0) {
      out += "a=T,f=100,t=d,q=2,C=1,i=" + std::to_string(image_id) + ",p=1,c=" + std::to_string(cols) +
             ",r=" + std::to_string(rows) + ',';
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, CHUNK);
    out += "\x1B\\";
  }
  return out;
}

std::string kitty_delete(int image_id) { return "\x1B_Ga=d,d=I,q=2,i=" + std::to_string(image_id) + "\x1B\\"; }

std::string iterm2_image(std::string_view png, int cols, int rows) {
  return "\x1B]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(cols) +
         ";height=" + std::to_string(rows) + ";preserveAspectRatio=0:" + base64(png) + '\a';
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
