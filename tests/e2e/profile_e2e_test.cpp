// SPDX-License-Identifier: GPL-2.0-or-later
// The profile against what the world does to it: a kill at every step of
// its writing, a shared sticky directory where it is another user's, and a
// link planted there by another user.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/e2e/harness.h"
#include "tests/support/kill_at_step.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view OLD_PROFILE =
    "H A A  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n"
    "Hole North           40,43  73,59  5\n";

// A run that chooses the first printer model on LPT2, and quits.
constexpr std::string_view CHANGING_RUN = "today 02-05\ntype F\ntype A\ntype B\ntype h\n";
constexpr std::string_view NEW_FIRST_LINE = "H A A   0 LPT2        LAT    LON  TimeZone \n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> killing_at(long step, const fs::path& log = {}) {
  return testing::kill_at_step_environment(TIDEWICKER_KILL_AT_STEP, step, log.string());
}

// The writing of the profile at the end of a run, killed just before each
// of its steps in turn (every creating open, write, flush, truncation,
// link, rename and unlink, by the preloaded library): the next start must
// find either the profile of the run before or the profile of the killed
// run, whole, and nothing left over, never the defaults.  Once in a
// writable directory (the profile replaced through a temporary), once in a
// read-only one (rewritten in place, a copy kept in the state directory).
class KilledWhileWritingTheProfile : public ::testing::TestWithParam<bool> {};

TEST_P(KilledWhileWritingTheProfile, TheNextStartFindsTheOldOrTheNewProfile) {
  const bool in_place = GetParam();
  if (in_place && !read_only_runs_possible()) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
  RunDirectory dir;
  const fs::path profile = dir.path() / "userpro.fil";
  const fs::path copies = dir.state_path() / "tidewicker";
  const auto put_old_profile = [&] {
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << OLD_PROFILE;
    ::chmod(profile.c_str(), 0666);
  };
  const auto run = [&](std::string_view script, std::vector<std::string> environment) {
    RunOptions options = in_directory(dir.path(), in_place);
    options.environment = std::move(environment);
    return std::make_unique<ProgramRun>(script, options);
  };

  // The whole run, its steps counted.
  put_old_profile();
  const fs::path log = dir.state_path() / "steps.log";
  const auto whole = run(CHANGING_RUN, killing_at(0, log));
  ASSERT_EQ(whole->exit_code(), 0) << whole->err();
  const std::string new_profile = dir.file("userpro.fil");
  ASSERT_EQ(new_profile, std::string(NEW_FIRST_LINE) + std::string(OLD_PROFILE.substr(OLD_PROFILE.find('\n') + 1)));
  const std::vector<std::string> steps = lines_of(read_file(log));
  ASSERT_GE(steps.size(), 3u) << "the steps of the writing were counted";

  int found_old = 0, found_new = 0;
  for (std::size_t step = 1; step <= steps.size(); ++step) {
    const std::string at = "killed before step " + steps[step - 1];
    put_old_profile();
    const auto killed = run(CHANGING_RUN, killing_at(static_cast<long>(step)));
    ASSERT_EQ(killed->exit_code(), 128 + SIGKILL) << at << "; " << killed->err();

    const auto next = run("today 02-05\ntype h\n", {});
    ASSERT_EQ(next->exit_code(), 0) << at << "; " << next->out() << next->err();
    const std::string found = dir.file("userpro.fil");
    EXPECT_TRUE(found == OLD_PROFILE || found == new_profile) << at << ", the next start found:\n" << found;
    found_old += found == OLD_PROFILE;
    found_new += found == new_profile;
    EXPECT_EQ(profile_files(dir.path()), std::vector<std::string>{"userpro.fil"}) << at;
    EXPECT_TRUE(!fs::exists(copies) || fs::is_empty(copies)) << at << ": no copy of the old profile is left";
  }
  EXPECT_GT(found_old, 0) << "some kills came before the new profile was whole";
  EXPECT_GT(found_new, 0) << "and some after";
}

INSTANTIATE_TEST_SUITE_P(Profile, KilledWhileWritingTheProfile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InPlace" : "Replaced"; });

// A profile of another user in a shared sticky directory (as /tmp) may be
// written but not replaced (only its owner may rename over it): the run's
// choices are kept all the same, rewritten in place, and the file stays
// that user's.
TEST(Profile, AnotherUsersProfileInAStickyDirectoryKeepsTheRunsChoices) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a profile of another user: only root can make one for the test";
  if (!read_only_runs_possible()) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
  RunDirectory dir;
  const fs::path profile = dir.path() / "userpro.fil";
  std::ofstream(profile, std::ios::binary) << OLD_PROFILE;
  ::chmod(profile.c_str(), 0666);
  struct stat before {};
  ASSERT_EQ(::stat(profile.c_str(), &before), 0);

  RunOptions shared = in_directory(dir.path());
  shared.sticky_dir = true;
  ProgramRun run(CHANGING_RUN, shared);
  EXPECT_EQ(run.exit_code(), 0) << run.out() << run.err();
  EXPECT_EQ(run.out(), "");
  const std::string written = dir.file("userpro.fil");
  EXPECT_TRUE(written.starts_with(NEW_FIRST_LINE)) << written;
  EXPECT_NE(written.find("Hole North"), std::string::npos) << written;
  struct stat after {};
  ASSERT_EQ(::stat(profile.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten where it is";
  EXPECT_EQ(after.st_uid, 0u) << "and still its owner's";
  EXPECT_EQ(profile_files(dir.path()), std::vector<std::string>{"userpro.fil"});
}

// A profile that is a link another user planted in a shared sticky
// directory, pointing at a file of ours, is not followed: the program says
// it cannot write its profile, and the file the link points at stays.
TEST(Profile, ALinkPlantedInAStickyDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user: only root can give one away (lchown)";
  if (!read_only_runs_possible()) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
  RunDirectory dir, elsewhere;
  const fs::path victim = elsewhere.path() / "notes.txt";
  std::ofstream(victim) << "precious\n";
  ::chmod(victim.c_str(), 0666);
  ::chmod(elsewhere.path().c_str(), 0777);
  const fs::path link = dir.path() / "userpro.fil";
  fs::create_symlink(victim, link);
  ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);

  RunOptions shared = in_directory(dir.path());
  shared.sticky_dir = true;
  ProgramRun run("today 02-05\ntype F\ntype A\ntype B\ntype h\n", shared);
  EXPECT_EQ(run.exit_code(), 1) << run.err();
  EXPECT_EQ(run.out(), "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  EXPECT_EQ(elsewhere.file("notes.txt"), "precious\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace tw::e2e
