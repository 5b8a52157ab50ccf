// SPDX-License-Identifier: GPL-2.0-or-later
// Golden files: what a test made, compared with the file kept beside the
// test.  After an intended change, run the test once with
// TIDEWICKER_UPDATE_GOLDEN=1: each comparison then writes its golden file
// from what the test made and fails, naming the file, so that a rewrite is
// never taken for a pass.  Look at the new files, run the tests again
// without the variable, and commit them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tw::testing {

inline bool updating_goldens() {
  const char* value = std::getenv("TIDEWICKER_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// The failure a rewrite of the golden file `path` ends in.
inline ::testing::AssertionResult golden_rewritten(const std::filesystem::path& path) {
  return ::testing::AssertionFailure() << "rewrote " << path
                                       << " (TIDEWICKER_UPDATE_GOLDEN=1); look at it, then run the test without it";
}

// `actual`, the text of `what`, against the golden text file `path`: a
// failure lists the lines that differ.  With TIDEWICKER_UPDATE_GOLDEN=1 the
// file is written from `actual` instead, and the comparison fails.
inline ::testing::AssertionResult matches_golden_text(const std::string& actual, const std::filesystem::path& path,
                                                      const std::string& what) {
  if (updating_goldens()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    out.close();
    if (!out) return ::testing::AssertionFailure() << "cannot write " << path;
    return golden_rewritten(path);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << path << " (TIDEWICKER_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream text;
  text << in.rdbuf();
  const std::string expected = text.str();
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto lines_of = [](const std::string& all) {
    std::vector<std::string> lines;
    std::istringstream stream(all);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  };
  const auto want = lines_of(expected), got = lines_of(actual);
  auto failure = ::testing::AssertionFailure() << what << " differs from " << path.filename() << ":\n";
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)", g = i < got.size() ? got[i] : "(none)";
    if (w != g) failure << "line " << i + 1 << "\n  expected: " << w << "\n  actual:   " << g << '\n';
  }
  return failure;
}

}  // namespace tw::testing
