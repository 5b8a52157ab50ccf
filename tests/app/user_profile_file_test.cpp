// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#include "app/user_profile.h"
#include "places/place_selection.h"
#include "places/user_profile_text.h"
#include "tests/places/special_place_fixture.h"
#include "tests/unprivileged_user.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A fresh directory for each test, removed afterwards.
// The user's state directory is a scratch one of the test's own, open to
// the unprivileged user, so that no test touches the state of the user
// running the tests.
class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (fs::path* made : {&dir_, &state_}) {
      std::string pattern = (fs::temp_directory_path() / "tidewicker-profile-XXXXXX").string();
      ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
      *made = pattern;
    }
    ::chmod(state_.c_str(), 0777);
    path_ = dir_ / "userpro.fil";
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_state_home_ = old;
    ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  void TearDown() override {
    if (old_state_home_) ::setenv("XDG_STATE_HOME", old_state_home_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
    fs::remove_all(state_);
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  fs::path path_;
  fs::path state_;
  std::optional<std::string> old_state_home_;
};

const std::string OLD_PROFILE = "D M C 123 COM2        LAT    LON  TimeZone\n";

CurrentSettings settings_for(PlaceSelection s, std::int16_t model, const char* port, const SpecialPlaces& places) {
  CurrentSettings settings;
  set_selection(settings, s);
  settings.printer_model = model;
  settings.output_port = output_port_from_text(port);
  apply_place_selection(settings, places);
  return settings;
}

SpecialPlaces two_places() {
  SpecialPlaces places;
  for (auto [name, lat, lon, zone] :
       {std::tuple{"Fishing Hole", 4034, 7359, 5}, std::tuple{"Back Bay", 3921, 7425, 6}}) {
    add_special_place(places, tw::testing::special_place(name, static_cast<std::int16_t>(lat),
                                                         static_cast<std::int16_t>(lon), static_cast<std::int16_t>(zone)));
  }
  return places;
}

TEST_F(ProfileFile, MissingFileGivesTheDefaults) {
  CurrentSettings settings;
  SpecialPlaces places;
  read_profile(settings, places, path_);
  EXPECT_EQ(selection_of(settings), (PlaceSelection{0, 0, 0}));
  EXPECT_STREQ(settings.place_name, "Absecon");
  EXPECT_EQ(settings.printer_model, 46);
  EXPECT_STREQ(settings.output_port.data(), "LPT1");
  EXPECT_EQ(places.special_place_count, 0);
  EXPECT_TRUE(entries().empty());  // reading creates nothing
}

TEST_F(ProfileFile, WrittenProfileReadsBack) {
  const SpecialPlaces places = two_places();
  const CurrentSettings written = settings_for({7, 15, 1}, 12, "F0704.DAT", places);
  ASSERT_TRUE(write_profile(written, places, path_));
  EXPECT_EQ(read(path_), format_profile_text({7, 15, 1}, 12, "F0704.DAT", places));
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});

  CurrentSettings settings;
  SpecialPlaces read_places;
  read_profile(settings, read_places, path_);
  EXPECT_EQ(selection_of(settings), (PlaceSelection{7, 15, 1}));
  EXPECT_STREQ(settings.place_name, "Back Bay");
  EXPECT_EQ(settings.printer_model, 12);
  EXPECT_STREQ(settings.output_port.data(), "F0704.DAT");
  ASSERT_EQ(read_places.special_place_count, 2);
  EXPECT_EQ(read_places.slots[0].name_text(), "Fishing Hole");
  EXPECT_EQ(read_places.slots[1].latitude, 3921);
}

TEST_F(ProfileFile, ReplacingKeepsTheOldFilesPermissions) {
  write(path_, OLD_PROFILE);
  ::chmod(path_.c_str(), 0640);
  ASSERT_TRUE(write_profile(CurrentSettings{}, SpecialPlaces{}, path_));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_NE(read(path_), OLD_PROFILE);
}

// A run that changed nothing leaves the file alone (no new file renamed
// over it, no flush); a changed profile is written as ever.
TEST_F(ProfileFile, UnchangedProfileIsNotRewritten) {
  const SpecialPlaces places = two_places();
  const CurrentSettings settings = settings_for({7, 15, 1}, 12, "F0704.DAT", places);
  ASSERT_TRUE(write_profile(settings, places, path_));
  const timespec long_ago[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), long_ago, 0), 0);
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);

  ASSERT_TRUE(write_profile(settings, places, path_));
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, 1000000);

  const CurrentSettings changed = settings_for({7, 15, 1}, 13, "F0704.DAT", places);
  ASSERT_TRUE(write_profile(changed, places, path_));
  EXPECT_EQ(read(path_), format_profile_text({7, 15, 1}, 13, "F0704.DAT", places));
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});
}

// The start-up check leaves the old profile as it is: a crash between
// start and exit must not cost the user's places.
TEST_F(ProfileFile, StartUpCheckChangesNothing) {
  write(path_, OLD_PROFILE);
  EXPECT_TRUE(profile_can_be_written(path_));
  EXPECT_EQ(read(path_), OLD_PROFILE);
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});

  fs::remove(path_);
  EXPECT_TRUE(profile_can_be_written(path_));
  EXPECT_TRUE(entries().empty());
}

TEST_F(ProfileFile, StartUpCheckFailsWhereNoProfileCanBeWritten) {
  EXPECT_FALSE(profile_can_be_written(dir_ / "no such directory" / "userpro.fil"));
  fs::create_directory(path_);
  EXPECT_FALSE(profile_can_be_written(path_));  // a directory in the profile's place
}

// A profile the user may write in a directory the user may not (a shared or
// managed directory): the start-up check passes and the profile is
// rewritten in place; a profile the user may not write there fails the
// check and stays as it was.  Run as an unprivileged user, whom the
// permissions bind.
TEST_F(ProfileFile, ReadOnlyDirectory) {
  const SpecialPlaces places = two_places();
  const CurrentSettings settings = settings_for({7, 15, 1}, 12, "COM1", places);
  write(path_, OLD_PROFILE);
  ::chmod(path_.c_str(), 0666);
  ::chmod(dir_.c_str(), 0555);
  const int writable = tw::testing::as_unprivileged_user([&] {
    if (!profile_can_be_written(path_)) return 1;
    return write_profile(settings, places, path_) ? 0 : 2;
  });
  if (writable == -1) GTEST_SKIP() << "running as root and there is no user \"nobody\" to run as";
  EXPECT_EQ(writable, 0);
  EXPECT_EQ(read(path_), format_profile_text({7, 15, 1}, 12, "COM1", places));
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});

  ::chmod(path_.c_str(), 0444);  // no longer writable
  const std::string before = read(path_);
  const int refused = tw::testing::as_unprivileged_user([&] {
    if (profile_can_be_written(path_)) return 1;
    return write_profile(CurrentSettings{}, SpecialPlaces{}, path_) ? 2 : 0;
  });
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(read(path_), before);

  // No profile yet, and none can be created there.
  ::chmod(dir_.c_str(), 0755);
  fs::remove(path_);
  ::chmod(dir_.c_str(), 0555);
  EXPECT_EQ(tw::testing::as_unprivileged_user([&] { return profile_can_be_written(path_) ? 1 : 0; }), 0);
}

TEST_F(ProfileFile, ReadOnlyFileFailsTheStartUpCheck) {
  write(path_, OLD_PROFILE);
  ::chmod(path_.c_str(), 0444);
  ::chmod(dir_.c_str(), 0755);
  const int result = tw::testing::as_unprivileged_user([&] { return profile_can_be_written(path_) ? 1 : 0; });
  if (result == -1) GTEST_SKIP() << "running as root and there is no user \"nobody\" to run as";
  EXPECT_EQ(result, 0);
}

// userpro.fil -> dotfiles/profile: the target is updated, the link stays.
TEST_F(ProfileFile, SymbolicLinkIsWrittenThrough) {
  fs::create_directory(dir_ / "dotfiles");
  write(dir_ / "dotfiles" / "profile", OLD_PROFILE);
  fs::create_symlink("dotfiles/profile", path_);
  const SpecialPlaces places = two_places();
  EXPECT_TRUE(profile_can_be_written(path_));
  ASSERT_TRUE(write_profile(settings_for({7, 15, 1}, 12, "LPT2", places), places, path_));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(read(dir_ / "dotfiles" / "profile"), format_profile_text({7, 15, 1}, 12, "LPT2", places));
  EXPECT_EQ(entries(), (std::vector<std::string>{"dotfiles", "userpro.fil"}));
  CurrentSettings settings;
  SpecialPlaces read_places;
  read_profile(settings, read_places, path_);
  EXPECT_STREQ(settings.output_port.data(), "LPT2");
  EXPECT_EQ(read_places.special_place_count, 2);
}

// Temporaries of killed runs go at the start, beside the profile and
// beside the target of its link; those of a run still going stay.
TEST_F(ProfileFile, StaleTemporariesOfKilledRunsAreRemoved) {
  const pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  fs::create_directory(dir_ / "dotfiles");
  write(dir_ / "dotfiles" / "profile", OLD_PROFILE);
  fs::create_symlink("dotfiles/profile", path_);
  const std::string killed = ".new-" + std::to_string(dead) + "-0";
  const std::string running = ".new-" + std::to_string(::getpid()) + "-0";
  for (const fs::path& file : {dir_ / ("userpro.fil" + killed), dir_ / "dotfiles" / ("profile" + killed),
                               dir_ / ("userpro.fil" + running)}) {
    write(file, "H P A  4");
  }
  EXPECT_EQ(remove_stale_profile_temporaries(path_), 2);
  EXPECT_EQ(entries(), (std::vector<std::string>{"dotfiles", "userpro.fil", "userpro.fil" + running}));
  EXPECT_FALSE(fs::exists(dir_ / "dotfiles" / ("profile" + killed)));
}

// A write that fails half-way (here the file size limit, as a full disk
// would) leaves the old profile whole and no temporary file behind.
TEST_F(ProfileFile, FailedWriteLeavesTheOldFileIntact) {
  write(path_, OLD_PROFILE);
  SpecialPlaces places = two_places();
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 50;  // less than the new profile
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = write_profile(settings_for({0, 0, 0}, 46, "LPT1", places), places, path_);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(read(path_), OLD_PROFILE);
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});
}

TEST_F(ProfileFile, FailedRenameLeavesNoTemporary) {
  fs::create_directory(path_);
  write(path_ / "inside", "x");
  EXPECT_FALSE(write_profile(CurrentSettings{}, SpecialPlaces{}, path_));
  EXPECT_EQ(read(path_ / "inside"), "x");
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});
}

TEST_F(ProfileFile, ThingsThatAreNotProfilesGiveTheDefaults) {
  // A directory, a FIFO (must not hang) and a file far larger than any profile.
  fs::create_directory(dir_ / "directory");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::string huge = "H P A 12 COM2\n" + std::string(3 << 20, 'x');
  write(dir_ / "huge", huge);
  for (const char* name : {"directory", "fifo"}) {
    CurrentSettings settings;
    SpecialPlaces places;
    read_profile(settings, places, dir_ / name);
    EXPECT_EQ(selection_of(settings), (PlaceSelection{0, 0, 0})) << name;
    EXPECT_EQ(settings.printer_model, 46) << name;
  }
  CurrentSettings settings;
  SpecialPlaces places;
  read_profile(settings, places, dir_ / "huge");
  EXPECT_EQ(settings.printer_model, 12);
  EXPECT_STREQ(settings.output_port.data(), "COM2");
}

TEST_F(ProfileFile, DefaultPathIsTheCurrentDirectory) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  SpecialPlaces places = two_places();
  bool checked = profile_can_be_written();
  bool written = write_profile(settings_for({0, 0, 2}, 46, "LPT2", places), places);
  CurrentSettings settings;
  SpecialPlaces read_places;
  read_profile(settings, read_places);
  fs::current_path(previous);

  EXPECT_TRUE(checked);
  EXPECT_TRUE(written);
  EXPECT_TRUE(fs::exists(dir_ / "userpro.fil"));
  EXPECT_STREQ(settings.place_name, "Atlantic City");
  EXPECT_STREQ(settings.output_port.data(), "LPT2");
}

}  // namespace
}  // namespace tw
