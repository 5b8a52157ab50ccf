// SPDX-License-Identifier: GPL-2.0-or-later
// The environment that has kill-at-step.so (kill_at_step.c) preloaded into
// a program under test: killed just before its `step`th change to a file
// (none when `step` is 0), every such change counted into `log` when one is
// named; without `unnamed_files`, as on a file system that makes none.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace tw::testing {

inline std::vector<std::string> kill_at_step_environment(const std::string& library, long step,
                                                         const std::string& log = "", bool unnamed_files = true) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> environment = {
      "LD_PRELOAD=" + library,
      // The sanitizers' run time comes from the program, after the preloaded library.
      "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
  if (step > 0) environment.push_back("KILL_AT_STEP=" + std::to_string(step));
  if (!log.empty()) environment.push_back("KILL_STEP_LOG=" + log);
  if (!unnamed_files) environment.push_back("NO_UNNAMED_FILES=1");
  return environment;
}

}  // namespace tw::testing
