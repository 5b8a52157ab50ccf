// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <string>

namespace tw::platform {

// The Unicode code point a code page 437 byte shows as (the glyphs of the
// control range included: 1 is a smiling face, 4 a diamond, 16 a triangle).
char32_t cp437_to_unicode(std::uint8_t ch);

// The code page 437 byte that shows a code point, or `fallback` when none does.
std::uint8_t unicode_to_cp437(char32_t code_point, std::uint8_t fallback = '?');

// Appends a code point to a UTF-8 string.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace tw::platform
