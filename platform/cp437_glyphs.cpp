// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437_glyphs.h"

#include "cp437_glyph_tables.h"

namespace tw::platform {

const std::array<Glyph8x8, 256>& cp437_glyphs_8x8() { return generated::CP437_GLYPHS_8X8; }

const std::array<Glyph8x16, 256>& cp437_glyphs_8x16() { return generated::CP437_GLYPHS_8X16; }

}  // namespace tw::platform
