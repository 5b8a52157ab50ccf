// SPDX-License-Identifier: GPL-2.0-or-later
// Fitting texts into fields: trimming, padding and centring.  Texts are
// code page 437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// The text without leading and trailing white space; empty for an empty or
// all-blank text.  Its length is what callers used to get back.
std::string_view trim_text(std::string_view text);

// The trimmed text followed by blanks up to `width` characters (a longer
// text is given whole).
std::string pad_text(std::string_view text, int width);

// The text with k / 2 blanks before it and k / 2 after it, plus one more
// after it when k is odd, where k = width - length (a longer text is given
// whole).  center_text("May", 22) is 9 blanks, "May", 10 blanks.
std::string center_text(std::string_view text, int width);

}  // namespace tw
