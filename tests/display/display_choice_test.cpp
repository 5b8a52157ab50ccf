// SPDX-License-Identifier: GPL-2.0-or-later
// Which display the program takes, and how it refuses when it has none:
// with no terminal and no desktop display it must say so and end with
// exit code 2 instead of waiting for anything.  The same when a display's
// module is missing from beside the program or cannot be loaded, and for a
// display or graphics adapter it does not know.  Without the window's
// module (a package of its own), the automatic choice tells how to get it
// and takes the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "display_test_support.h"
#include "fake_terminal.h"

namespace tw::test {
namespace {

const std::string WINDOW_PACKAGE =
    "the window display needs the package tidewicker-window (apt install tidewicker-window)";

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

// --display before TIDEWICKER_DISPLAY; an unknown display or graphics
// adapter is refused in one line, before any display is opened.
TEST(DisplayChoice, TheOptionAndTheVariablesChooseOrRefuseInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* display;  // TIDEWICKER_DISPLAY ("" unset)
    const char* adapter;  // TIDEWICKER_ADAPTER ("" unset)
    int status;
    const char* said;  // all the program says
  };
  const Case cases[] = {
      {{"--display", "headless"}, "paper", "", 0, ""},
      {{"--display", "headless"}, "", "ega", 0, ""},
      {{"--display", "paper"}, "headless", "", 2,
       "tidewicker: --display paper: expected window, terminal or headless\n"},
      {{}, "headless", "xga", 2, "tidewicker: unknown TIDEWICKER_ADAPTER \"xga\" (use vga, ega, cga or none)\n"},
      {{"--display", "window"}, "", "VGA", 2,
       "tidewicker: unknown TIDEWICKER_ADAPTER \"VGA\" (use vga, ega, cga or none)\n"},
  };
  const std::string dir = make_temp_dir("tw-choice-");
  write_file(dir + "/quit.script", "Esc\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("TIDEWICKER_DISPLAY=") + c.display + " TIDEWICKER_ADAPTER=" + c.adapter);
    std::vector<std::string> argv{TIDEWICKER.path};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Process p(argv,
              child_environment({{"TIDEWICKER_DISPLAY", c.display}, {"TIDEWICKER_ADAPTER", c.adapter},
                                 {"TIDEWICKER_SCRIPT", dir + "/quit.script"}, {"DISPLAY", ""}}),
              dir + "/out", -1, dir);
    EXPECT_EQ(p.wait_for(RUN_DEADLINE), c.status);
    EXPECT_EQ(read_file(dir + "/out"), c.said);
  }
  std::filesystem::remove_all(dir);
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
      {"window", "",
       "tidewicker: cannot open a window: " + modules + "tidewicker-window.so is missing; " + WINDOW_PACKAGE + "\n", 2},
      {"terminal", "", "tidewicker: cannot use the terminal: " + modules + "tidewicker-terminal.so is missing\n", 2},
      {"", ":0", "no display: cannot open a window: " + modules + "tidewicker-window.so is missing; " + WINDOW_PACKAGE + ", and",
       2},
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

// The program in DIR/bin with the terminal's module and not the window's, as
// the package tidewicker installs it without tidewicker-window, started on a
// terminal where a desktop display is named: one line says how to get the
// window, and the program runs in the terminal.
TEST(DisplayChoice, WithoutTheWindowModuleTheProgramNamesItsPackageAndUsesTheTerminal) {
  namespace fs = std::filesystem;
  if (std::string_view(TIDEWICKER_TERMINAL_MODULE).empty()) GTEST_SKIP() << "this build has no terminal module";
  const std::string dir = fs::canonical(make_temp_dir("tw-no-window-")).string();
  fs::create_directories(dir + "/bin");
  fs::create_directories(dir + "/lib/tidewicker");
  fs::copy_file(TIDEWICKER.path, dir + "/bin/tidewicker");
  fs::copy_file(TIDEWICKER_TERMINAL_MODULE, dir + "/lib/tidewicker/tidewicker-terminal.so");
  write_file(dir + "/quit.script", "screen " + dir + "/shown.txt\nEsc\n");

  FakeTerminal terminal(false);
  ASSERT_TRUE(terminal.ok());
  Process program({dir + "/bin/tidewicker"},
                  child_environment({{"TIDEWICKER_DISPLAY", ""}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""},
                                     {"TIDEWICKER_SCRIPT", dir + "/quit.script"}, {"TERM", "xterm-256color"},
                                     {"TMUX", ""}, {"STY", ""}, {"TERM_PROGRAM", ""}, {"LC_TERMINAL", ""},
                                     {"TIDEWICKER_CHART", ""}, {"TIDEWICKER_SIXEL", ""}}),
                  terminal.device(), -1, dir, terminal.device());
  ASSERT_TRUE(program.started());
  EXPECT_TRUE(eventually(RUN_DEADLINE, [&] {
    terminal.pump();
    return !program.running();
  }));
  EXPECT_EQ(program.wait_for(RUN_DEADLINE), 0);
  terminal.pump();
  // The line comes first, alone, before the terminal's page is set up.
  const std::string& out = terminal.output();
  EXPECT_EQ(out.substr(0, out.find('\x1B')), "tidewicker: " + WINDOW_PACKAGE + "; using the terminal\r\n");
  EXPECT_NE(read_file(dir + "/shown.txt").find("Graphically display the predictions"), std::string::npos)
      << "the main menu was not shown on the terminal";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
