// SPDX-License-Identifier: GPL-2.0-or-later
// A vector picture (vector_picture.h) drawn by cairo: an image at any whole
// scale, antialiased, and its PNG.  Pure and re-entrant: each call makes its
// own cairo surface and shares nothing with any other (cairo's font faces
// and caches are made for use from many threads).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/vector_picture.h"

namespace tw {

// The largest picture scale a PNG may have.
inline constexpr int MAX_PICTURE_SCALE = 4;

// The picture at `scale` (1 to MAX_PICTURE_SCALE) times its pixel size.
// False, with the reason in `error`, when cairo fails.
struct PictureImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
};
bool chart_image(const VectorPicture& picture, int scale, VectorPalette palette, PictureImage& image,
                 std::string& error);

// The same image as an 8-bit RGB PNG.
bool chart_png(const VectorPicture& picture, int scale, VectorPalette palette, std::string& out, std::string& error);

}  // namespace tw
