// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: any bytes as a user profile.  Crashes, sanitizer
// reports and broken profile properties all abort.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/profile_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string failure = tw::profile_property_failure(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "profile property broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
