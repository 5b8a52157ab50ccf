// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a user meets it: the start screen, the main menu's keys and
// the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/broken_output.h"
#include "tests/e2e/harness.h"

namespace tw::e2e {
namespace {

constexpr int FIRST_ITEM_ROW = 8;  // the main menu's item A
constexpr int ITEM_COL = 19;
constexpr int BAR_ATTR = 0x4E;

// The main menu item under the bar in an attrs dump, or -1.
int bar_item(const std::string& attrs) {
  int found = -1;
  for (int item = 0; item < 8; ++item)
    if (attr_at(attrs, FIRST_ITEM_ROW + item, ITEM_COL) == BAR_ATTR) found = found == -1 ? item : -2;
  return found;
}

TEST(StartScreen, FramedHeadingsPrinterLineAndMenu) {
  ProgramRun run("today 01-15\nscreen start.txt\nattrs start.attrs\n", ScriptVia::standard_input);
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_EQ(run.out(), "");
  EXPECT_EQ(run.err(), "");
  EXPECT_TRUE(matches_golden(run, "start.txt", "start_screen.txt"));
  EXPECT_TRUE(matches_golden(run, "start.attrs", "start_screen.attrs"));
  const std::string screen = run.file("start.txt");
  EXPECT_NE(screen.find("Predictions for"), std::string::npos);
  EXPECT_NE(screen.find("Epson MX-80 » LPT1"), std::string::npos);
  EXPECT_EQ(bar_item(run.file("start.attrs")), 2) << "the bar on \"Graphically display the predictions\"";
  EXPECT_TRUE(run.file("userpro.fil").starts_with("A A A  46 LPT1 ")) << "the defaults, written at the exit";
}

TEST(InfoScreen, ShownUntilAKeyThenTheMenuAsItWas) {
  ProgramRun run("today 01-15\ntype g\nscreen info.txt\nEnter\nscreen back.txt\n");
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_TRUE(matches_golden(run, "info.txt", "info_screen.txt"));
  EXPECT_TRUE(matches_golden(run, "back.txt", "start_screen.txt"));
}

TEST(MainMenu, BarOffersTheUsualNextStep) {
  struct {
    std::string_view keys;
    int bar;
  } cases[] = {
      {"", 2},
      {"type A\nEsc", 1},             // after place: date
      {"type B\nEsc\nEsc", 2},        // after date: chart
      {"type c\nEsc", 0},             // after the chart (left with Esc): place
      {"Down\nEnter\nEsc", 2},        // after search: chart
      {"type E\nEsc", 0},             // after special places: place
      {"type F\nEsc", 2},             // after printer: chart
      {"type G\nEnter", 6},           // the information item keeps the bar
      {"Up\nUp\nEnter\nEsc", 1},       // chosen with the arrows
      {"Down", 3},                    // moved but not chosen
      {"type I\ntype z", 2},          // letters beyond H do nothing
      {"mouse move 0 40\nmouse move 0 40\nmouse release left\nEsc", 0},  // special places, by mouse
  };
  for (const auto& c : cases) {
    ProgramRun run("today 01-15\n" + std::string(c.keys) + "\nattrs a.txt\n");
    EXPECT_EQ(run.exit_code(), 0) << c.keys << ": " << run.err();
    EXPECT_EQ(bar_item(run.file("a.txt")), c.bar) << c.keys;
  }
}

TEST(MainMenu, EscapeQuitAndTheRightButtonEndTheProgram) {
  for (const std::string_view keys : {"Esc", "type H", "type h", "Down 5\nEnter", "mouse release right"}) {
    ProgramRun run(std::string(keys) + "\nscreen late.txt\n");
    EXPECT_EQ(run.exit_code(), 0) << keys;
    EXPECT_FALSE(run.has("late.txt")) << keys << ": the program ended before the dump";
    EXPECT_EQ(run.out(), "") << keys;
    EXPECT_EQ(run.err(), "") << keys;
  }
}

TEST(KeyScript, BadLineStopsAtOnceNamingIt) {
  ProgramRun run("today 01-15\nscreen s.txt\nfrobnicate 3\n");
  EXPECT_EQ(run.exit_code(), 2);
  EXPECT_NE(run.err().find("line 3"), std::string::npos) << run.err();
  EXPECT_NE(run.err().find("frobnicate"), std::string::npos) << run.err();
  EXPECT_FALSE(run.has("s.txt"));
}

// The year from the command line or the environment, else the clock's
// (here 2026: the harness's clock, or the year the script's `today`
// names); the clock's 29 February is kept only in a leap prediction year.
TEST(StartUp, TheChosenYear) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string today;  // the script's `today`, if any
    std::string heading;
  };
  const std::string NO_YEAR = "TIDEWICKER_YEAR=";
  const Case cases[] = {
      {{}, {}, "02-29", "on February 28, 1994"},  // the harness's TIDEWICKER_YEAR
      {{"--year", "2024"}, {}, "02-29", "on February 29, 2024"},
      {{"--year", "2026"}, {}, "02-29", "on February 28, 2026"},
      {{}, {"TIDEWICKER_YEAR=2100"}, "12-31", "on December 31, 2100"},
      {{"--year", "1900"}, {"TIDEWICKER_YEAR=2000"}, "06-21", "on June 21, 1900"},  // the option wins
      {{}, {NO_YEAR}, "", "on November 3, 2026"},
      {{}, {NO_YEAR}, "02-29", "on February 28, 2026"},
      {{}, {NO_YEAR}, "2024-02-29", "on February 29, 2024"},
      {{}, {NO_YEAR, "TIDEWICKER_NOW=2101-06-01T12:00Z"}, "", "on June 1, 2100"},  // held to 2100
      {{"--year", "1994"}, {NO_YEAR}, "", "on November 3, 1994"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.arguments = c.arguments;
    options.environment = c.environment;
    ProgramRun run((c.today.empty() ? "" : "today " + c.today + "\n") + "screen s.txt\n", options);
    EXPECT_EQ(run.exit_code(), 0) << c.heading << ": " << run.err();
    EXPECT_NE(run.file("s.txt").find(c.heading), std::string::npos) << c.heading;
  }
}

// A misspelt zone in TZ is said once before the screen, and the program
// runs on the United States Eastern rules.
TEST(StartUp, AMisspeltZoneIsSaidOnce) {
  RunOptions options;
  options.environment = {"TZ=America/New_Yrok"};
  ProgramRun run("today 06-21\nscreen s.txt\n", options);
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_EQ(run.err(), "tidewicker: warning: TZ=America/New_Yrok names no time zone of the system's zone data and "
                       "no rule; using the United States Eastern rules\n");
  EXPECT_TRUE(run.has("s.txt"));
}

// A bad year (or tide choice) ends the program before it shows anything,
// with one line.
TEST(StartUp, BadYearIsRefusedBeforeTheScreen) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string named;
  };
  const Case cases[] = {
      {{"--year", "1899"}, {}, "--year 1899"},
      {{"--year", "nineteen"}, {}, "--year nineteen"},
      {{"--year"}, {}, "--year"},
      {{}, {"TIDEWICKER_YEAR=3000"}, "TIDEWICKER_YEAR=3000"},
      {{}, {"TIDEWICKER_NOW=soon"}, "TIDEWICKER_NOW=soon"},
      {{"--colour"}, {}, "--colour"},
      {{"--tides", "noah"}, {}, "--tides noah"},
      {{}, {"TIDEWICKER_TIDES=1995"}, "TIDEWICKER_TIDES=1995"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.arguments = c.arguments;
    options.environment = c.environment;
    ProgramRun run("screen s.txt\n", options);
    EXPECT_EQ(run.exit_code(), 2) << c.named;
    EXPECT_FALSE(run.has("s.txt")) << c.named;
    EXPECT_FALSE(run.has("userpro.fil")) << c.named;
    EXPECT_EQ(std::count(run.err().begin(), run.err().end(), '\n'), 1) << run.err();
    EXPECT_NE(run.err().find(c.named), std::string::npos) << run.err();
  }
}

TEST(StartUp, HelpListsTheOptionsAndTheEnvironment) {
  RunOptions options;
  options.arguments = {"--help"};
  ProgramRun run("screen s.txt\n", options);
  EXPECT_EQ(run.exit_code(), 0);
  for (const char* text : {"--year", "--tides", "--version", "--help", "TIDEWICKER_YEAR", "TIDEWICKER_NOW",
                           "TIDEWICKER_TIDES", "TIDEWICKER_DISPLAY", "TZ"})
    EXPECT_NE(run.out().find(text), std::string::npos) << text;
  EXPECT_FALSE(run.has("s.txt"));
}

// What the program says on a standard output that takes nothing (a full
// disk, a closed pipe) is a failure it reports on standard error with exit
// status 1: --help and --version, and the line about a profile it cannot
// write, which goes to standard error instead.  Never death by SIGPIPE.
TEST(StartUp, AStandardOutputThatTakesNothing) {
  EXPECT_TRUE(testing::help_and_version_report_a_failed_output(TIDEWICKER_BINARY, "tidewicker"));

  RunDirectory dir;
  std::filesystem::create_directory(dir.path() / "userpro.fil");  // nothing can replace it
  std::ofstream(dir.path() / "keys.txt") << "today 02-05\ntype h\n";
  for (const auto output : {testing::BrokenOutput::full_disk, testing::BrokenOutput::closed_pipe}) {
    const auto run = testing::run_with_broken_output(
        TIDEWICKER_BINARY, {}, output,
        {"TIDEWICKER_DISPLAY=headless", "TIDEWICKER_SCRIPT=keys.txt", "XDG_STATE_HOME=" + dir.state_path().string()},
        dir.path().string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  }
}

}  // namespace
}  // namespace tw::e2e
