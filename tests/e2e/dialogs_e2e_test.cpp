// SPDX-License-Identifier: GPL-2.0-or-later
// The place, search, special places and date dialogs as a user meets them,
// and the profile that keeps their choices from one run to the next.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace tw::e2e {
namespace {

// A town through the three menus, Coney Island by name, a special place 10
// miles north of it, the 5th of February through the calendar, and quit.
constexpr std::string_view FIRST_RUN = R"(today 01-28
type A
screen menus.txt
attrs menus.attrs
Left
Left
Down
Right
Down 2
Right
Down
Enter
screen town.txt
type D
type Coney
Enter
screen search.txt
type A
type E
type a
type Hole North
Enter
type y
type 10
Enter
type n
Enter
type e
type n
screen editor.txt
type q
type B
Down
Right
screen calendar.txt
attrs calendar.attrs
Enter
screen done.txt
type H
)";

constexpr std::string_view FIRST_PROFILE =
    "H A A  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n"
    "Hole North           40,43  73,59  5\n";

bool line_has(const std::string& dump, int row, std::string_view text) {
  return screen_line(dump, row).find(text) != std::string::npos;
}

TEST(Dialogs, ChoicesOfOneRunAreThereInTheNext) {
  RunDirectory dir;
  {
    ProgramRun first(FIRST_RUN, in_directory(dir.path()));
    ASSERT_EQ(first.exit_code(), 0) << first.err();
    EXPECT_EQ(first.out(), "");
    EXPECT_TRUE(matches_golden(first, "menus.txt", "place_menus.txt"));
    EXPECT_TRUE(matches_golden(first, "menus.attrs", "place_menus.attrs"));
    EXPECT_TRUE(line_has(first.file("town.txt"), 2, "Predictions for Cinnaminson on January 28, 1994"));
    EXPECT_TRUE(line_has(first.file("town.txt"), 5, "Burlington C-D, New Jersey"));
    EXPECT_TRUE(matches_golden(first, "search.txt", "name_search.txt"));
    EXPECT_TRUE(matches_golden(first, "editor.txt", "special_places.txt"));
    EXPECT_TRUE(matches_golden(first, "calendar.txt", "date_calendar.txt"));
    EXPECT_TRUE(matches_golden(first, "calendar.attrs", "date_calendar.attrs"));
    EXPECT_TRUE(line_has(first.file("done.txt"), 2, "Predictions for Coney Island on February 5, 1994"));
    EXPECT_TRUE(line_has(first.file("done.txt"), 22, "Located 40\u00b034' N, 73\u00b059' W"));
  }
  EXPECT_EQ(dir.file("userpro.fil"), FIRST_PROFILE);

  ProgramRun second("today 02-05\nscreen start.txt\ntype E\nscreen editor.txt\ntype q\ntype h\n",
                    in_directory(dir.path()));
  EXPECT_EQ(second.exit_code(), 0) << second.err();
  EXPECT_TRUE(line_has(second.file("start.txt"), 2, "Predictions for Coney Island on February 5, 1994"));
  EXPECT_TRUE(line_has(second.file("start.txt"), 5, "New York & New Jersey, New Jersey"));
  EXPECT_TRUE(line_has(second.file("editor.txt"), 2, "A. Hole North")) << second.file("editor.txt");
  EXPECT_EQ(dir.file("userpro.fil"), FIRST_PROFILE) << "nothing changed, the same profile";
}

// A run killed at any moment after its start leaves the profile of the run
// before it as it was, byte for byte: the file is only ever replaced whole.
TEST(Dialogs, KilledRunLeavesTheProfileOfTheRunBefore) {
  RunDirectory dir;
  {
    ProgramRun first(FIRST_RUN, in_directory(dir.path()));
    ASSERT_EQ(first.exit_code(), 0) << first.err();
  }
  ASSERT_EQ(dir.file("userpro.fil"), FIRST_PROFILE);

  // The second run deletes the special place and picks another town, then
  // dumps its screen and blocks on a dump into a FIFO nobody reads.
  ASSERT_EQ(::mkfifo((dir.path() / "hold").c_str(), 0600), 0);
  {
    StartedProgram second(
        "today 02-05\nscreen start.txt\ntype E\ntype d\nEnter\ntype q\ntype A\nLeft\nLeft\nUp 7\nRight\nEnter\n"
        "Enter\nscreen ready.txt\nscreen hold\n",
        dir.path());
    ASSERT_TRUE(second.wait_for_dump("ready.txt")) << dir.file(".stderr");
    EXPECT_TRUE(line_has(dir.file("start.txt"), 2, "Predictions for Coney Island on February 5, 1994"));
    EXPECT_TRUE(line_has(dir.file("ready.txt"), 2, "Predictions for Absecon on February 5, 1994"))
        << "the run changed the place before it was killed";
    EXPECT_EQ(second.kill_now(), SIGKILL);
  }
  EXPECT_EQ(dir.file("userpro.fil"), FIRST_PROFILE);
  EXPECT_EQ(profile_files(dir.path()), std::vector<std::string>{"userpro.fil"}) << "no half-written profile beside it";

  // And the next start finds the place and the special place of the first run.
  ProgramRun third("today 02-05\nscreen start.txt\ntype E\nscreen editor.txt\ntype q\nEsc\n",
                   in_directory(dir.path()));
  EXPECT_TRUE(line_has(third.file("start.txt"), 2, "Predictions for Coney Island on February 5, 1994"));
  EXPECT_TRUE(line_has(third.file("editor.txt"), 2, "A. Hole North"));
}

// The profile of the first run, in a directory the next runs find read-only.
class ReadOnlyDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!read_only_runs_possible()) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
    ProgramRun first(FIRST_RUN, in_directory(dir.path()));
    ASSERT_EQ(first.exit_code(), 0) << first.err();
  }
  RunDirectory dir;
};

TEST_F(ReadOnlyDirectory, GivesTheSorryLineAndKeepsTheOldProfile) {
  ::chmod((dir.path() / "userpro.fil").c_str(), 0444);  // nor may the profile itself be written
  ProgramRun refused("today 02-05\ntype A\nEnter\nscreen never.txt\ntype h\n",
                     in_directory(dir.path(), true));
  EXPECT_EQ(refused.exit_code(), 1) << "a script can tell; " << refused.err();
  EXPECT_EQ(refused.out(), "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  EXPECT_EQ(refused.err(), "");
  EXPECT_FALSE(dir.has("never.txt")) << "the menu is drawn but never run";
  EXPECT_EQ(dir.file("userpro.fil"), FIRST_PROFILE);
  EXPECT_EQ(profile_files(dir.path()), std::vector<std::string>{"userpro.fil"});
}

// A profile the user may write in a directory the user may not (shared or
// managed): the program runs, and the choices of the run are kept in it.
TEST_F(ReadOnlyDirectory, AWritableProfileKeepsTheRunsChoices) {
  ::chmod((dir.path() / "userpro.fil").c_str(), 0666);
  // The first model of the first page, on LPT2.
  ProgramRun shared("today 02-05\ntype F\ntype A\ntype B\ntype h\n",
                    in_directory(dir.path(), true));
  EXPECT_EQ(shared.exit_code(), 0) << shared.err();
  EXPECT_EQ(shared.out(), "");
  EXPECT_EQ(shared.err(), "");
  const std::string profile = dir.file("userpro.fil");
  EXPECT_EQ(profile.substr(0, 22), "H A A   0 LPT2        ") << profile;
  EXPECT_NE(profile.find("Hole North"), std::string::npos) << profile;
  EXPECT_EQ(profile_files(dir.path()), std::vector<std::string>{"userpro.fil"});
}

// A run killed while it wrote the profile left its temporary file; the next
// start removes it, and only it: a temporary whose process still runs, and
// names of another form, stay.
TEST(Dialogs, LeftoversOfAKilledRunAreRemovedAtStart) {
  RunDirectory dir;
  const pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string stale = "userpro.fil.new-" + std::to_string(dead) + "-0";
  const std::string live = "userpro.fil.new-" + std::to_string(::getpid()) + "-0";
  const std::string other = "userpro.fil.new-" + std::to_string(dead) + "-0.keep";
  for (const std::string& name : {stale, live, other}) std::ofstream(dir.path() / name) << "H A A  46";
  ProgramRun run("today 02-05\ntype h\n", in_directory(dir.path()));
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_FALSE(dir.has(stale));
  EXPECT_TRUE(dir.has(live));
  EXPECT_TRUE(dir.has(other));
  EXPECT_TRUE(dir.has("userpro.fil"));
}

}  // namespace
}  // namespace tw::e2e
