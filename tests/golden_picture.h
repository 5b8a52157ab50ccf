// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures compared pixel for pixel with golden PNG files.  After an
// intended change of a drawing, run its tests once with
// TIDEWICKER_UPDATE_GOLDEN=1 to write new pictures, and look at them.
#pragma once

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics_surface.h"
#include "platform/screen_dump.h"

namespace tw::testing {

// The golden/ folder beside the running test's sources.
inline std::filesystem::path golden_dir(const char* test_folder) {
  const char* data = std::getenv("TIDEWICKER_TEST_DATA");
  return std::filesystem::path(data ? data : test_folder) / "golden";
}

inline bool updating_goldens() {
  const char* v = std::getenv("TIDEWICKER_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

// The picture as RGB bytes, or empty when it cannot be read.
inline std::vector<png_byte> read_png_rgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

// Compares the surface, as the screen shows it, with the golden file
// `dir`/`name`; with TIDEWICKER_UPDATE_GOLDEN=1 writes the file instead.  A
// picture that differs is written to the temporary folder for a look.
inline ::testing::AssertionResult matches_golden_file(const platform::GraphicsSurface& s,
                                                      const std::filesystem::path& dir, const std::string& name) {
  const auto path = dir / name;
  std::string error;
  if (updating_goldens()) {
    if (!platform::write_png(s, path.string(), error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  int width = 0, height = 0;
  const auto rgb = read_png_rgb(path, width, height);
  if (rgb.empty()) return ::testing::AssertionFailure() << "cannot read " << path;
  if (width != s.width() || height != s.height()) {
    return ::testing::AssertionFailure() << name << " is " << width << " x " << height;
  }
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const platform::Rgb shown = s.shown_colour(s.pixel(x, y));
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
      if (platform::Rgb{rgb[i], rgb[i + 1], rgb[i + 2]} == shown) continue;
      if (differing++ == 0) first_x = x, first_y = y;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const auto actual = std::filesystem::temp_directory_path() / ("actual_" + name);
  platform::write_png(s, actual.string(), error);
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at (" << first_x
                                       << ", " << first_y << "); the picture drawn is " << actual;
}

}  // namespace tw::testing
