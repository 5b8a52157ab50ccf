// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz target's seed corpus, run through the same property check in
// every build, so the cases the fuzzer starts from are tested even where
// libFuzzer is not available.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/profile_property.h"

namespace tw {
namespace {

TEST(ProfileCorpus, EverySeedKeepsTheProfileProperties) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PROFILE_CORPUS_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(profile_property_failure(text.str()), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace tw
