// SPDX-License-Identifier: GPL-2.0-or-later
// The output routine on what a user's path may name: a regular file, a new
// one, a device node, a FIFO with and without a reader, a reader that goes
// away, a symbolic link, a descriptor of ours, a read-only file, a file in a
// read-only directory, links and files of other users in a sticky
// directory, the longest names, and the leftovers of a killed writer.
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

constexpr const char* NO_NOBODY = "running as root and there is no user \"nobody\" to run as";

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (fs::path* made : {&dir_, &copies_}) {
      std::string pattern = (fs::temp_directory_path() / "tidewicker-output-XXXXXX").string();
      ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
      *made = pattern;
    }
    ::chmod(copies_.c_str(), 0777);  // the unprivileged user's copies of files rewritten in place
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
    fs::remove_all(copies_);
  }

  // Rules that rewrite a file in place where it cannot be replaced.
  OutputRules in_place() const {
    OutputRules rules;
    rules.rewrite_in_place = true;
    rules.in_place_copy_directory = (copies_ / "state").string();
    return rules;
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

  static ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  fs::path dir_;
  fs::path copies_;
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

// A writable file in a directory the user may not write: rewritten in
// place when the rules allow it (a copy of the old contents kept meanwhile,
// the file untouched until the commit), else refused with the file
// untouched; without a place for the copy it is refused too.
TEST_F(OutputFileTest, ReadOnlyDirectoryRewritesInPlaceOnlyWhenAllowed) {
  const std::string file = path("userpro.fil");
  write(file, "old contents, longer than the new");
  ::chmod(file.c_str(), 0666);
  ::chmod(dir_.c_str(), 0555);
  const ino_t inode = inode_of(file);
  const int refused = as_unprivileged_user([&] {
    if (check_output_file(file).empty()) return 1;
    return write_output_file(file, "new") == std::strerror(EACCES) ? 0 : 2;
  });
  if (refused == -1) GTEST_SKIP() << NO_NOBODY;
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(read(file), "old contents, longer than the new");

  OutputRules no_copy = in_place();
  no_copy.in_place_copy_directory = path("state");  // in the read-only directory
  const int uncopied = as_unprivileged_user([&] {
    const std::string expected = std::string("no copy of it can be kept in its directory: ") + std::strerror(EACCES);
    if (check_output_file(file, no_copy) != expected) return 1;
    if (!write_output_file(file, "new", no_copy).starts_with("no copy of it can be kept")) return 2;
    no_copy.in_place_copy_directory.clear();
    return check_output_file(file, no_copy).empty() || write_output_file(file, "new", no_copy).empty() ? 3 : 0;
  });
  EXPECT_EQ(uncopied, 0);
  EXPECT_EQ(read(file), "old contents, longer than the new");

  const int rewritten = as_unprivileged_user([&] {
    if (!check_output_file(file, in_place()).empty()) return 1;
    OutputFile out;
    if (!out.open(file, in_place()) || !out.write("new")) return 2;
    if (read(file) != "old contents, longer than the new") return 3;  // nothing changes before the commit
    return out.commit() ? 0 : 4;
  });
  EXPECT_EQ(rewritten, 0);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(inode_of(file), inode) << "the same file, rewritten where it is";
  EXPECT_EQ(entries(), std::vector<std::string>{"userpro.fil"});
  EXPECT_TRUE(fs::is_empty(copies_ / "state")) << "the copy of the old contents is gone";
}

// A file the user may not write (0444) is refused and left as it was, though
// its directory would take a temporary; root, who may write it, replaces it.
TEST_F(OutputFileTest, ReadOnlyFileIsRefusedNotReplaced) {
  ::chmod(dir_.c_str(), 0777);
  const std::string file = path("report.txt");
  write(file, "old");
  ::chmod(file.c_str(), 0444);
  const int refused = as_unprivileged_user([&] {
    const std::string denied = std::strerror(EACCES);
    if (check_output_file(file) != denied) return 1;
    if (write_output_file(file, "new") != denied) return 2;
    if (write_output_file(file, "new", in_place()) != denied) return 3;
    OutputFile out;
    return out.open(file) ? 4 : 0;
  });
  if (refused == -1) GTEST_SKIP() << NO_NOBODY;
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"report.txt"});
  if (::geteuid() == 0) {
    EXPECT_EQ(write_output_file(file, "root's"), "");
    EXPECT_EQ(read(file), "root's");
  }
}

// A path that names one of our descriptors is written through it: at its
// offset, in its append mode, never reopened, truncated or replaced, and the
// descriptor stays open.
TEST_F(OutputFileTest, DescriptorPathsWriteThroughTheOpenDescriptor) {
  const std::string log = path("log.txt"), file = path("file.txt");
  write(log, "header\n");
  write(file, "0123456789");
  const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
  const int positioned = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(appending, 0);
  ASSERT_GE(positioned, 0);
  ASSERT_EQ(::lseek(positioned, 3, SEEK_SET), 3);
  const ino_t log_inode = inode_of(log);
  const std::string a = std::to_string(appending), p = std::to_string(positioned);
  fs::create_symlink("/dev/fd/" + a, path("link-to-fd"));

  for (const std::string& named : {"/dev/fd/" + a, "/proc/self/fd/" + a, "/proc/" + std::to_string(::getpid()) + "/fd/" + a,
                                   path("link-to-fd")}) {
    EXPECT_EQ(check_output_file(named), "") << named;
    EXPECT_EQ(write_output_file(named, "line\n"), "") << named;
  }
  EXPECT_EQ(read(log), "header\nline\nline\nline\nline\n") << "appended after what the shell wrote";
  EXPECT_EQ(inode_of(log), log_inode);
  EXPECT_EQ(write_output_file("/proc/self/fd/" + p, "abc"), "");
  EXPECT_EQ(read(file), "012abc6789") << "at the descriptor's offset, nothing cut";
  EXPECT_EQ(::lseek(positioned, 0, SEEK_CUR), 6) << "and the offset moves on";
  EXPECT_NE(::fcntl(appending, F_GETFD), -1) << "the descriptor stays open";
  EXPECT_EQ(entries(), (std::vector<std::string>{"file.txt", "link-to-fd", "log.txt"}));

  // Standard output and error into a pipe (a child, whose descriptors 1 and 2 are the pipe's).
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], 1), ::dup2(pipe_ends[1], 2);
    const bool written = write_output_file("/dev/stdout", "out ").empty() && write_output_file("/dev/stderr", "err").empty();
    _exit(written ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  ::close(pipe_ends[1]);
  char got[16] = {};
  EXPECT_EQ(::read(pipe_ends[0], got, sizeof got - 1), 7);
  EXPECT_STREQ(got, "out err");

  // What the descriptor cannot take is refused, as its kind would be.
  const int reading = ::open(log.c_str(), O_RDONLY);
  const int closed = ::dup(reading);
  ::close(closed);
  struct Refused {
    std::string path;
    OutputRules rules;
    std::string reason;
  };
  const std::vector<Refused> refusals = {
      {"/dev/fd/" + std::to_string(closed), {}, "descriptor " + std::to_string(closed) + " is not open"},
      {"/proc/self/fd/" + std::to_string(reading), {}, "descriptor " + std::to_string(reading) + " is not open for writing"},
      {"/dev/fd/" + std::to_string(pipe_ends[0]), {}, "descriptor " + std::to_string(pipe_ends[0]) + " is not open for writing"},
  };
  for (const Refused& r : refusals) {
    EXPECT_EQ(check_output_file(r.path, r.rules), r.reason) << r.path;
    EXPECT_EQ(write_output_file(r.path, "x", r.rules), r.reason) << r.path;
  }
  int second_pipe[2];
  ASSERT_EQ(::pipe(second_pipe), 0);
  const std::string writing_end = "/dev/fd/" + std::to_string(second_pipe[1]);
  EXPECT_EQ(write_output_file(writing_end, "x", OutputRules{.special = OutputRules::Special::character_devices_only}),
            "it is neither a device nor a regular file");
  EXPECT_EQ(write_output_file(writing_end, "x", OutputRules{.special = OutputRules::Special::refuse}),
            "it is not a regular file");
  EXPECT_EQ(read(log), "header\nline\nline\nline\nline\n");
  for (const int fd : {appending, positioned, reading, pipe_ends[0], second_pipe[0], second_pipe[1]}) ::close(fd);
}

// In a sticky directory that others may write (/tmp), a link is followed
// only when its owner is the directory's or ours: the kernel's
// protected_symlinks rule, which a link the program resolves itself would
// escape.  A planted link is refused; what it points at stays as it was.
TEST_F(OutputFileTest, LinksPlantedInAStickyDirectoryAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs links of other users: only root can give one away (lchown)";
  constexpr uid_t OTHER = 4242, THIRD = 4343;
  const std::string victim = path("victim"), link = path("planted");
  fs::create_symlink(victim, link);
  struct Case {
    mode_t directory_mode;
    uid_t directory_owner, link_owner;
    bool followed;
  };
  for (const Case& c : {Case{01777, 0, OTHER, false}, Case{01777, OTHER, THIRD, false},
                        Case{01777, OTHER, OTHER, true},   // the directory owner's
                        Case{01777, OTHER, 0, true},       // ours
                        Case{0777, 0, OTHER, true},        // not sticky
                        Case{01755, OTHER, THIRD, true}}) {  // sticky, but others may not write there
    write(victim, "precious");
    ASSERT_EQ(::chown(dir_.c_str(), c.directory_owner, 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.directory_mode), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    const std::string refusal = c.followed ? "" : "it is a symbolic link that another user owns in a shared sticky directory";
    const std::string what = "directory " + std::to_string(c.directory_mode) + " of " + std::to_string(c.directory_owner) +
                             ", link of " + std::to_string(c.link_owner);
    EXPECT_EQ(check_output_file(link), refusal) << what;
    EXPECT_EQ(write_output_file(link, "written"), refusal) << what;
    EXPECT_EQ(read(victim), c.followed ? "written" : "precious") << what;
    EXPECT_EQ(kind_of(link), S_IFLNK) << what;
  }
}

// Another user's file in a sticky directory cannot be renamed over: refused
// at once (not after the whole output was made and the rename failed), or
// rewritten in place where the rules allow it.
TEST_F(OutputFileTest, AnotherUsersFileInAStickyDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user: only root can make one for the test";
  ::chmod(dir_.c_str(), 01777);
  const std::string file = path("shared.txt");
  write(file, "root's old contents");
  ::chmod(file.c_str(), 0666);
  const ino_t inode = inode_of(file);
  const int result = as_unprivileged_user([&] {
    const std::string refusal = "it is another user's file in a sticky directory, which only its owner may replace";
    if (check_output_file(file) != refusal || write_output_file(file, "new") != refusal) return 1;
    if (!check_output_file(file, in_place()).empty()) return 2;
    return write_output_file(file, "new", in_place()).empty() ? 0 : 3;
  });
  if (result == -1) GTEST_SKIP() << NO_NOBODY;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(inode_of(file), inode);
  EXPECT_EQ(entries(), std::vector<std::string>{"shared.txt"});
}

// Names up to the longest a directory takes (255 bytes) are written, new and
// over an old file, with nothing left beside them: the temporary has no
// name, or a short one to be renamed over the old file.
TEST_F(OutputFileTest, LongestNamesAreWritten) {
  for (const std::size_t length : {245u, 250u, 255u}) {
    const std::string file = path(std::string(length - 5, 'n') + ".json");
    EXPECT_EQ(check_output_file(file), "") << length;
    EXPECT_EQ(write_output_file(file, "first"), "") << length;
    EXPECT_EQ(write_output_file(file, "second"), "") << length;
    EXPECT_EQ(read(file), "second") << length;
  }
  EXPECT_EQ(entries().size(), 3u);
}

// A writer killed before its commit leaves the old file whole and nothing
// beside it.
TEST_F(OutputFileTest, AWriterKilledBeforeItsCommitLeavesNothing) {
  const std::string file = path("chart.png");
  write(file, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    OutputFile out;
    if (out.open(file) && out.write("half of the new")) ::raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"chart.png"});
}

TEST_F(OutputFileTest, StaleTemporariesOfDeadWritersAreRemoved) {
  const pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead), me = std::to_string(::getpid());
  const std::vector<std::string> stale = {"userpro.fil.new-" + d + "-0", "userpro.fil.new-" + d + "-17",
                                          ".tidewicker.new-" + d + "-4"};  // a name too long for the pattern's
  const std::vector<std::string> kept = {
      "userpro.fil",
      "userpro.fil.new-" + me + "-3",       // its writer runs
      ".tidewicker.new-" + me + "-5",       //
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

  EXPECT_EQ(remove_stale_temporaries(path("userpro.fil")), 3);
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
