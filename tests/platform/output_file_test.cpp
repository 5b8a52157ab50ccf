// SPDX-License-Identifier: GPL-2.0-or-later
// The output routine on what a user's path may name: a regular file, a new
// one, a device node, a FIFO with and without a reader, a reader that goes
// away, a symbolic link, a file in a read-only directory, and the leftovers
// of a killed writer.
#include "platform/output_file.h"

#include "tests/unprivileged_user.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tidewicker-output-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t kind_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
  }

  fs::path dir_;
};

using tw::testing::as_unprivileged_user;

TEST_F(OutputFileTest, RegularFileIsReplacedOnlyWhenComplete) {
  const std::string file = path("chart.json");
  write(file, "old");
  ::chmod(file.c_str(), 0640);
  {
    OutputFile out;
    ASSERT_TRUE(out.open(file)) << out.error();
    EXPECT_FALSE(out.writes_directly());
    ASSERT_TRUE(out.write("new, "));
    EXPECT_EQ(read(file), "old") << "nothing changes before the commit";
    ASSERT_TRUE(out.write("longer"));
    ASSERT_TRUE(out.commit()) << out.error();
  }
  EXPECT_EQ(read(file), "new, longer");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions";
  {
    OutputFile abandoned;
    ASSERT_TRUE(abandoned.open(file));
    ASSERT_TRUE(abandoned.write("half"));
  }  // never committed
  EXPECT_EQ(read(file), "new, longer");
  EXPECT_EQ(entries(), std::vector<std::string>{"chart.json"}) << "no temporary is left";

  EXPECT_EQ(write_output_file(path("new.png"), "bytes"), "");
  EXPECT_EQ(read(path("new.png")), "bytes");
  EXPECT_NE(write_output_file(path("no-such-dir/x.png"), "bytes"), "");
  EXPECT_EQ(write_output_file(path("sub"), "x", OutputRules{.create = false}), "it does not exist");
  fs::create_directory(path("sub"));
  EXPECT_EQ(write_output_file(path("sub"), "x"), "it is a directory");
}

// A device node is written where it stands; a failure leaves it a device,
// never an ordinary file in its place.
TEST_F(OutputFileTest, DeviceNodeIsWrittenDirectlyAndNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may make device nodes (mknod)";
  const std::string full = path("full"), null = path("null");
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);  // as /dev/full
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);  // as /dev/null

  const std::string error = write_output_file(full, std::string(100000, 'x'));
  EXPECT_EQ(error, std::strerror(ENOSPC));
  EXPECT_EQ(kind_of(full), S_IFCHR) << "the device is still there";
  OutputFile out;
  ASSERT_TRUE(out.open(full));
  EXPECT_TRUE(out.writes_directly());
  EXPECT_FALSE(out.write("x"));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(kind_of(full), S_IFCHR);

  EXPECT_EQ(write_output_file(null, "anything"), "");
  EXPECT_EQ(kind_of(null), S_IFCHR);
  EXPECT_EQ(entries(), (std::vector<std::string>{"full", "null"}));

  EXPECT_EQ(write_output_file(null, "x", OutputRules{.special = OutputRules::Special::refuse}),
            "it is not a regular file");
}

TEST_F(OutputFileTest, FifoWithoutReaderIsReportedAndAClosedReaderIsAWriteError) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(write_output_file(fifo, "x"), "no process is reading the FIFO");
  EXPECT_EQ(kind_of(fifo), S_IFIFO);
  EXPECT_EQ(write_output_file(fifo, "x", OutputRules{.special = OutputRules::Special::character_devices_only}),
            "it is neither a device nor a regular file");

  // With a reader the bytes arrive; once it closes, the next write fails
  // with EPIPE, and its SIGPIPE (whose default kills) never arrives.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputFile out;
  ASSERT_TRUE(out.open(fifo)) << out.error();
  ASSERT_TRUE(out.write("hello"));
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "hello");
  ::close(reader);
  const auto old_handler = ::signal(SIGPIPE, SIG_DFL);
  EXPECT_FALSE(out.write("again"));
  ::signal(SIGPIPE, old_handler);
  EXPECT_EQ(out.error(), "the reader closed the pipe");
  EXPECT_FALSE(out.commit());
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_EQ(kind_of(fifo), S_IFIFO);
}

TEST_F(OutputFileTest, SymbolicLinkKeepsPointingAtItsUpdatedTarget) {
  fs::create_directory(path("dotfiles"));
  const std::string target = path("dotfiles/profile");
  write(target, "old");
  ::chmod(target.c_str(), 0600);
  fs::create_symlink("dotfiles/profile", path("link"));
  fs::create_symlink("link", path("link-to-link"));

  EXPECT_EQ(output_target(path("link-to-link")), path("dotfiles/profile"));
  EXPECT_EQ(write_output_file(path("link-to-link"), "new"), "");
  EXPECT_EQ(kind_of(path("link")), S_IFLNK);
  EXPECT_EQ(kind_of(path("link-to-link")), S_IFLNK);
  EXPECT_EQ(read(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"dotfiles", "link", "link-to-link"}));

  fs::create_symlink("dotfiles/not-yet", path("dangling"));
  EXPECT_EQ(write_output_file(path("dangling"), "made"), "");
  EXPECT_EQ(read(path("dotfiles/not-yet")), "made");
  EXPECT_EQ(kind_of(path("dangling")), S_IFLNK);

  EXPECT_EQ(write_output_file(path("link"), "x", OutputRules{.follow_links = false}), "it is a symbolic link");
  EXPECT_EQ(read(target), "new");
}

// A writable file in a directory the user may not write: replaced in place
// when the rules allow it, else refused with the file untouched.
TEST_F(OutputFileTest, ReadOnlyDirectoryRewritesInPlaceOnlyWhenAllowed) {
  const std::string file = path("userpro.fil");
  write(file, "old contents, longer than the new");
  ::chmod(file.c_str(), 0666);
  ::chmod(dir_.c_str(), 0555);
  const OutputRules in_place{.rewrite_in_place = true};
  const int refused = as_unprivileged_user([&] {
    if (check_output_file(file).empty()) return 1;
    return write_output_file(file, "new") == std::strerror(EACCES) ? 0 : 2;
  });
  if (refused == -1) GTEST_SKIP() << "running as root and there is no user \"nobody\" to run as";
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(read(file), "old contents, longer than the new");
  const int rewritten = as_unprivileged_user([&] {
    if (!check_output_file(file, in_place).empty()) return 1;
    return write_output_file(file, "new", in_place).empty() ? 0 : 2;
  });
  EXPECT_EQ(rewritten, 0);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});
}

TEST_F(OutputFileTest, StaleTemporariesOfDeadWritersAreRemoved) {
  const pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead), me = std::to_string(::getpid());
  const std::vector<std::string> stale = {"userpro.fil.new-" + d + "-0", "userpro.fil.new-" + d + "-17"};
  const std::vector<std::string> kept = {
      "userpro.fil",
      "userpro.fil.new-" + me + "-3",       // its writer runs
      "userpro.fil.new-" + d + "-x",        // not the pattern
      "userpro.fil.new-" + d + "-",         //
      "userpro.fil.new-" + d,               //
      "userpro.fil.new--1",                 //
      "userpro.fil.old-" + d + "-1",        //
      "other.fil.new-" + d + "-1",          // another file's
      "userpro.fil.new-" + d + "-2-3",      //
  };
  for (const auto& name : stale) write(path(name), "partial");
  for (const auto& name : kept) write(path(name), "keep");
  fs::create_directory(path("userpro.fil.new-" + d + "-5"));  // not a regular file
  fs::create_symlink("userpro.fil", path("userpro.fil.new-" + d + "-6"));

  EXPECT_EQ(remove_stale_temporaries(path("userpro.fil")), 2);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(path(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(path(name))) << name;
  EXPECT_TRUE(fs::is_directory(path("userpro.fil.new-" + d + "-5")));
  EXPECT_TRUE(fs::is_symlink(path("userpro.fil.new-" + d + "-6")));
}

TEST_F(OutputFileTest, CheckChangesNothing) {
  const std::string file = path("userpro.fil");
  write(file, "old");
  EXPECT_EQ(check_output_file(file), "");
  EXPECT_EQ(check_output_file(path("new")), "");
  EXPECT_NE(check_output_file(path("no-such-dir/new")), "");
  const std::string fifo = path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(check_output_file(fifo), "") << "a FIFO is not opened by the check";
  EXPECT_EQ(check_output_file(fifo, OutputRules{.special = OutputRules::Special::refuse}), "it is not a regular file");
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "userpro.fil"}));
}

}  // namespace
}  // namespace tw::platform
