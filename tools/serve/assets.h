// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own files (style sheet, script, icon), built into the program
// from tools/serve/assets/ at build time: the server reads no file to
// serve them, so nothing outside them can ever be served.
#pragma once

#include <string_view>

namespace tw::serve {

struct Asset {
  std::string_view path;          // "/style.css"
  std::string_view content_type;  // "text/css; charset=utf-8"
  std::string_view bytes;
};

// The asset served at `path`, or nullptr.
const Asset* find_asset(std::string_view path);

}  // namespace tw::serve
