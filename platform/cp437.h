// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::platform {

// The Unicode code point a code page 437 byte shows as (the glyphs of the
// control range included: 1 is a smiling face, 4 a diamond, 16 a triangle).
char32_t cp437_to_unicode(std::uint8_t ch);

// The code page 437 byte that shows a code point, or `fallback` when none does.
std::uint8_t unicode_to_cp437(char32_t code_point, std::uint8_t fallback = '?');

// Appends a code point to a UTF-8 string.
void append_utf8(std::string& out, char32_t code_point);

// A code page 437 text in UTF-8 for files and terminals: ASCII (line ends
// included) as it is, the upper half as the characters it shows.
std::string utf8_from_cp437(std::string_view text);

// A UTF-8 text (a printer queue's name) for the text screen: each character
// as the code page 437 byte that shows it, `fallback` for any it has no
// byte for and for bytes that are not UTF-8.
std::string cp437_from_utf8(std::string_view text, std::uint8_t fallback = '?');

}  // namespace tw::platform
