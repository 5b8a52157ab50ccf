// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/html.h"

#include <cstdio>

namespace tw::serve {

// Escapes text one byte at a time for two destinations: markup, where five special characters
// become references, and link queries, where bytes outside a small set become %XX.
std::string html_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string query_value(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A negative char would print as FFFFFFC3 and be cut to %FF; unsigned, the UTF-8 bytes of é
    // give %C3%A9.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace tw::serve
