// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a build-time generator's output: beside its place and renamed over
// it when complete, so that a failed or broken run never leaves half a table
// that looks current.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace tw::generators {

// True when `text` is in `path`; on failure nothing is left at `path`'s
// temporary name and `path` is as it was.
inline bool write_generated_file(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace tw::generators
