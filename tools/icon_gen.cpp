// SPDX-License-Identifier: GPL-2.0-or-later
// tw-icon-gen: the program's icon, cut out of one of its own charts.
//
//   tw-icon-gen CHART.png X Y SIDE OUT.png SIZE
//
// Takes the square of SIDE pixels whose top left corner is (X, Y) in the
// chart picture, scales it to SIZE x SIZE pixels (SIDE must be a whole
// multiple of SIZE, or SIZE of SIDE: each icon pixel is the mean of a block
// of chart pixels, or a block of icon pixels repeats one chart pixel) and
// rounds the corners off, with anti-aliased edges, into a transparent
// background.  Writes an RGBA PNG.  Exit status 1 with a message when an
// argument or a file is wrong.
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top first

  std::uint8_t at(int x, int y, int channel) const {
    return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                static_cast<std::size_t>(channel)];
  }
};

bool read_png(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

std::optional<int> parse_count(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The share of an icon pixel that lies inside the square with rounded
// corners of radius `radius` filling the icon, from 4 x 4 samples.
double coverage(int x, int y, int size, double radius) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4.0;
      const double py = y + (sy + 0.5) / 4.0;
      const double cx = std::clamp(px, radius, size - radius);
      const double cy = std::clamp(py, radius, size - radius);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
    }
  }
  return inside / 16.0;
}

// The mean of the chart's pixels under the icon pixel (x, y), each chart
// pixel weighted by the area it shares with the icon pixel.
void scaled_pixel(const Picture& chart, int left, int top, double scale, int x, int y, std::uint8_t* out) {
  const double x0 = left + x * scale, x1 = x0 + scale;
  const double y0 = top + y * scale, y1 = y0 + scale;
  double sum[3] = {0, 0, 0};
  double total = 0;
  for (int cy = static_cast<int>(std::floor(y0)); cy < static_cast<int>(std::ceil(y1)); ++cy) {
    const double wy = std::min<double>(cy + 1, y1) - std::max<double>(cy, y0);
    for (int cx = static_cast<int>(std::floor(x0)); cx < static_cast<int>(std::ceil(x1)); ++cx) {
      const double w = wy * (std::min<double>(cx + 1, x1) - std::max<double>(cx, x0));
      for (int channel = 0; channel < 3; ++channel) sum[channel] += w * chart.at(cx, cy, channel);
      total += w;
    }
  }
  for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<std::uint8_t>(std::lround(sum[channel] / total));
}

Picture make_icon(const Picture& chart, int left, int top, int side, int size) {
  Picture icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  const double radius = size / 8.0;
  const double scale = static_cast<double>(side) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      scaled_pixel(chart, left, top, scale, x, y, out);
      out[3] = static_cast<std::uint8_t>(std::lround(255.0 * coverage(x, y, size, radius)));
    }
  }
  return icon;
}

int fail(const std::string& message) {
  std::cerr << "tw-icon-gen: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) return fail("usage: tw-icon-gen CHART.png X Y SIDE OUT.png SIZE");
  const auto left = parse_count(argv[2]);
  const auto top = parse_count(argv[3]);
  const auto side = parse_count(argv[4]);
  const auto size = parse_count(argv[6]);
  if (!left || !top || !side || !size || *side == 0 || *size == 0) return fail("X, Y, SIDE and SIZE are whole numbers");

  Picture chart;
  std::string error;
  if (!read_png(argv[1], chart, error)) return fail(std::string(argv[1]) + ": " + error);
  if (*left + *side > chart.width || *top + *side > chart.height) {
    return fail("the square lies outside the " + std::to_string(chart.width) + " x " + std::to_string(chart.height) +
                " picture");
  }
  const Picture icon = make_icon(chart, *left, *top, *side, *size);
  if (!write_png(argv[5], icon, error)) return fail(std::string(argv[5]) + ": " + error);
  return 0;
}
