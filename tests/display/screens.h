// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the headless back end's dumps back, and comparing a window's
// photograph with the picture the shared renderer makes of them.
#pragma once

#include <optional>
#include <string>

#include "platform/screen_image.h"
#include "platform/text_screen.h"

namespace tw::test {

// The text screen from a `screen` dump and an `attrs` dump (the cursor is
// left off the screen: dumps do not record it).
std::optional<platform::TextScreen> text_screen_from_dumps(const std::string& screen_utf8, const std::string& attrs_hex);

// A PNG as pixels; the 200-line chart doubled as the window shows it.
std::optional<platform::ScreenImage> read_png_as_shown(const std::string& path);
bool write_png(const platform::ScreenImage& image, const std::string& path);

// The window's picture area, brought back to the picture's size: empty
// when the window's pixels are not whole multiples of picture pixels, or
// the border around the picture is not black.
std::optional<platform::ScreenImage> unscale_window(const platform::ScreenImage& window, int picture_width,
                                                    int picture_height, std::string& why);

// Whether a text-screen picture from a window shows `screen`: each cell as
// the renderer draws it in either blink phase, except for one cell at most
// that may carry the cursor (rows of one colour).  `why` tells the first fault.
bool shows_text_screen(const platform::ScreenImage& picture, const platform::TextScreen& screen, std::string& why);

// Pixel for pixel; `why` tells the first difference and how many there are.
bool same_picture(const platform::ScreenImage& a, const platform::ScreenImage& b, std::string& why);

}  // namespace tw::test
