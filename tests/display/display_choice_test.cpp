// SPDX-License-Identifier: GPL-2.0-or-later
// Which display the program takes, and how it refuses when it has none:
// with no terminal and no desktop display it must say so and end with
// exit code 2 instead of waiting for anything.  The same when a display's
// module is missing from beside the program or cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "display_test_support.h"

namespace tw::test {
namespace {

struct Choice {
  const char* display;  // TIDEWICKER_DISPLAY ("" unset)
  const char* message;  // a part of what the program says
};

TEST(DisplayChoice, WithoutTerminalOrDesktopTheProgramRefusesWithExitCode2) {
  const Choice cases[] = {
      {"", "no display"},
      {"", "set TIDEWICKER_DISPLAY=headless"},
      {"terminal", "standard input and output to be a terminal"},
      {"paper", "unknown TIDEWICKER_DISPLAY \"paper\""},
  };
  const std::string dir = make_temp_dir("tw-choice-");
  for (const Choice& c : cases) {
    SCOPED_TRACE(std::string("TIDEWICKER_DISPLAY=") + c.display);
    Process p({TIDEWICKER.path},
              child_environment({{"TIDEWICKER_DISPLAY", c.display}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}),
              dir + "/out", -1, dir);
    EXPECT_EQ(p.wait_for(RUN_DEADLINE), 2);
    EXPECT_NE(read_file(dir + "/out").find(c.message), std::string::npos) << read_file(dir + "/out");
  }
}

// The program alone in DIR/bin, as if installed without its modules: the
// headless display needs none, and the others name the file they lack.
TEST(DisplayChoice, AMissingOrBrokenModuleIsNamedWithExitCode2) {
  namespace fs = std::filesystem;
  if (std::string_view(TIDEWICKER_WINDOW_MODULE).empty()) GTEST_SKIP() << "this build has no window module";
  const std::string dir = fs::canonical(make_temp_dir("tw-modules-")).string();
  fs::create_directories(dir + "/bin");
  const std::string program = dir + "/bin/tidewicker";
  fs::copy_file(TIDEWICKER.path, program);
  const std::string modules = dir + "/lib/tidewicker/";
  write_file(dir + "/quit.script", "Esc\n");

  struct Case {
    const char* display;  // TIDEWICKER_DISPLAY ("" unset)
    const char* x_display;
    std::string message;  // a part of what the program says
    int status;
  };
  const Case missing[] = {
      {"headless", "", "", 0},
      {"window", "", "tidewicker: cannot open a window: " + modules + "tidewicker-window.so is missing\n", 2},
      {"terminal", "", "tidewicker: cannot use the terminal: " + modules + "tidewicker-terminal.so is missing\n", 2},
      {"", ":0", "no display: cannot open a window: " + modules + "tidewicker-window.so is missing, and", 2},
  };
  const auto run = [&](const Case& c) {
    SCOPED_TRACE(std::string("TIDEWICKER_DISPLAY=") + c.display + " DISPLAY=" + c.x_display);
    Process p({program},
              child_environment({{"TIDEWICKER_DISPLAY", c.display}, {"TIDEWICKER_SCRIPT", dir + "/quit.script"},
                                 {"DISPLAY", c.x_display}, {"WAYLAND_DISPLAY", ""}}),
              dir + "/out", -1, dir);
    EXPECT_EQ(p.wait_for(RUN_DEADLINE), c.status);
    const std::string said = read_file(dir + "/out");
    if (c.message.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
  };
  for (const Case& c : missing) run(c);

  // Files the loader refuses: not a shared object; a shared object without the factory.
  fs::create_directories(modules);
  write_file(modules + "tidewicker-window.so", "not a module\n");
  run({"window", "", "tidewicker: cannot open a window: cannot load " + modules + "tidewicker-window.so: ", 2});
  fs::copy_file(TIDEWICKER_WINDOW_MODULE, modules + "tidewicker-terminal.so");
  run({"terminal", "",
       "tidewicker: cannot use the terminal: " + modules +
           "tidewicker-terminal.so has no entry point tidewicker_create_terminal_platform\n",
       2});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
