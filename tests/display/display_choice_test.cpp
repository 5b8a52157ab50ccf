// Which display the program takes, and how it refuses when it has none:
// with no terminal and no desktop display it must say so and end with
// exit code 2 instead of waiting for anything.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tw::test
