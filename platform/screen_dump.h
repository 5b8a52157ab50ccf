// SPDX-License-Identifier: GPL-2.0-or-later
// Readable dumps of the text screen and PNG images of the graphics screen,
// for key scripts, tests and tools.
#pragma once

#include <string>

#include "platform/graphics_surface.h"
#include "platform/text_screen.h"

namespace tw::platform {

// 25 lines of 80 characters, code page 437 shown as Unicode, UTF-8, each line ended by '\n'.
std::string screen_text_utf8(const TextScreen& screen);

// 25 lines of 80 attribute bytes as two hex digits, separated by single blanks.
std::string screen_attributes_hex(const TextScreen& screen);

// Writes the surface as an indexed-colour PNG in the colours the screen
// shows, through the output routine (output_file.h); gives false and the
// reason in `error` when the file cannot be written.
bool write_png(const GraphicsSurface& surface, const std::string& path, std::string& error);

// The same image encoded into memory.
bool encode_png(const GraphicsSurface& surface, std::string& out, std::string& error);

}  // namespace tw::platform
