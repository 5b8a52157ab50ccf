// SPDX-License-Identifier: GPL-2.0-or-later
// What the end-to-end display tests share: the programs under test, the
// headless reference run, and the environment every child gets.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include <ostream>
#include <sstream>

#include "process.h"

namespace tw::test {

struct ProgramUnderTest {
  const char* name;
  const char* path;
  friend void PrintTo(const ProgramUnderTest& p, std::ostream* os) { *os << p.name; }
};

// The program itself (while it is still a placeholder its screens are
// blank, and its chart cases skip) and the display demonstration.
inline const ProgramUnderTest TIDEWICKER{"tidewicker", TIDEWICKER_PROGRAM};
inline const ProgramUnderTest DEMO{"demo", TIDEWICKER_DEMO_PROGRAM};

inline constexpr auto RUN_DEADLINE = std::chrono::seconds(30);
inline constexpr auto SHOW_DEADLINE = std::chrono::seconds(15);

// The variables every child gets: sanitizer leak suppressions for the host
// libraries, a clock of its own (so that a run and its headless reference
// see the same day, whenever the tests run), and nothing that would make it
// wait for a person.
inline std::map<std::string, std::string> child_environment(std::map<std::string, std::string> extra) {
  extra.emplace("LSAN_OPTIONS", "suppressions=" TIDEWICKER_LSAN_SUPPRESSIONS ":print_suppressions=0");
  extra.emplace("TIDEWICKER_NOW", "2026-11-03T15:00Z");
  return extra;
}

// Runs the program headless with a key script in `dir` (its profile too:
// tests that run at the same time never share one); gives its exit status.
inline std::optional<int> run_headless(const ProgramUnderTest& program, const std::string& dir, const std::string& script) {
  write_file(dir + "/headless.script", script);
  Process p({program.path}, child_environment({{"TIDEWICKER_DISPLAY", "headless"},
                                               {"TIDEWICKER_SCRIPT", dir + "/headless.script"}}),
            dir + "/headless.out", -1, dir);
  return p.wait_for(RUN_DEADLINE);
}

// What the display demo logged of the mouse: the motion added up, and every
// condition bit seen ("mouse CONDITION DX DY" lines; the demo merges the
// events that arrive between two of its polls).
struct MouseLog {
  int dx = 0, dy = 0;
  unsigned conditions = 0;
};
inline MouseLog mouse_log(const std::string& log) {
  MouseLog total;
  std::istringstream in(log);
  for (std::string word; in >> word;) {
    if (word != "mouse") continue;
    unsigned condition = 0;
    int dx = 0, dy = 0;
    in >> condition >> dx >> dy;
    total.conditions |= condition;
    total.dx += dx;
    total.dy += dy;
  }
  return total;
}

inline bool file_exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace tw::test
