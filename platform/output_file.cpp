// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed before a path counts as a loop (as the kernel's
// own limit).
constexpr int MAX_LINKS = 40;
constexpr std::string_view TEMPORARY_MARK = ".new-";
// What a temporary is named after when "NAME.new-PID-N" would be longer
// than a file name may be.
constexpr std::string_view SHORT_TEMPORARY_STEM = ".tidewicker";
// The first word of a copy kept for a rewrite in place.
constexpr std::string_view COPY_MAGIC = "tidewicker-in-place-copy-1";

// How long a rewrite in place waits for another writer's lock on the file: 2 s.
constexpr int LOCK_TRIES = 200;
constexpr useconds_t LOCK_RETRY_US = 10000;

constexpr std::string_view PLANTED_LINK = "it is a symbolic link that another user owns in a shared sticky directory";
constexpr std::string_view NOT_OURS_TO_REPLACE =
    "it is another user's file in a sticky directory, which only its owner may replace";

std::string reason_of(int error) {
  if (error == EPIPE) return "the reader closed the pipe";
  return std::strerror(error);
}

std::string directory_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool directory_refuses(int error) { return error == EACCES || error == EPERM; }

// --- Paths that name a descriptor ---------------------------------------------

// The descriptor of ours that `path` names: /dev/stdin, /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N and
// /proc/PID/fd/N with our own PID.  Opening such a path would open the file
// anew, at offset 0 and without the append mode the shell gave it.
std::optional<int> named_descriptor(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  std::string_view number;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                        std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
    if (path.starts_with(prefix)) {
      number = path.substr(prefix.size());
      break;
    }
  }
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int fd = -1;
  const auto [end, parsed] = std::from_chars(number.data(), number.data() + number.size(), fd);
  if (parsed != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return fd;
}

// Why the kind of thing at a path is not written under `rules`, or "".
std::string refusal_for(const struct stat& st, const OutputRules& rules) {
  if (S_ISLNK(st.st_mode)) return rules.follow_links ? reason_of(ELOOP) : "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (S_ISREG(st.st_mode)) return {};
  switch (rules.special) {
    case OutputRules::Special::write_directly: return {};
    case OutputRules::Special::character_devices_only:
      return S_ISCHR(st.st_mode) ? std::string() : "it is neither a device nor a regular file";
    case OutputRules::Special::refuse: break;
  }
  return "it is not a regular file";
}

// Why descriptor `fd` is not written under `rules`, or "".  A regular file
// behind it is written where the descriptor stands, like a device.
std::string descriptor_refusal(int fd, const OutputRules& rules) {
  const std::string which = "descriptor " + std::to_string(fd);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return which + " is not open";
  if ((flags & O_PATH) != 0 || (flags & O_ACCMODE) == O_RDONLY) return which + " is not open for writing";
  struct stat st {};
  if (::fstat(fd, &st) != 0) return reason_of(errno);
  return S_ISREG(st.st_mode) ? std::string() : refusal_for(st, rules);
}

// --- Symbolic links -------------------------------------------------------------

// The kernel's protected_symlinks rule, which a link we resolve ourselves
// escapes: in a sticky directory that others may write, a link is followed
// only when its owner is the directory's owner or we are.
bool may_follow(const fs::path& link, const struct stat& link_stat) {
  struct stat dir {};
  const fs::path parent = link.parent_path().empty() ? fs::path(".") : link.parent_path();
  if (::stat(parent.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link_stat.st_uid == dir.st_uid || link_stat.st_uid == ::geteuid();
}

struct Resolution {
  std::string path;               // where the output lands
  std::optional<int> descriptor;  // the path names this descriptor of ours
  std::string refusal;            // a link on the way may not be followed
};

Resolution resolve(std::string_view path, bool follow_links) {
  Resolution where;
  fs::path p(path);
  for (int links = 0;; ++links) {
    if (const auto fd = named_descriptor(p.native())) {
      where.descriptor = fd;
      break;
    }
    struct stat st {};
    if (!follow_links || links == MAX_LINKS || ::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (!may_follow(p, st)) {
      where.refusal = PLANTED_LINK;
      break;
    }
    char buffer[4096];
    const ssize_t n = ::readlink(p.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) break;
    const fs::path link(std::string(buffer, static_cast<std::size_t>(n)));
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  where.path = p.string();
  return where;
}

// --- What may be written, and how -------------------------------------------

// "" when we may write the file at `path` itself (as the shell would open
// it for `>`), else why not.  Root may write a read-only file.
std::string write_refusal(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? std::string() : reason_of(errno);
}

// True when the regular file at `path` (lstat'ed as `st`) lies in a sticky
// directory where we may not rename over it: it is another user's and so is
// the directory.  (Root may.)
bool sticky_directory_keeps(const std::string& path, const struct stat& st) {
  const uid_t me = ::geteuid();
  if (me == 0 || st.st_uid == me) return false;
  struct stat dir {};
  return ::stat(directory_of(path).c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && dir.st_uid != me;
}

// "" when a file at `path` may be rewritten in place under `rules`: we may
// read it (for the copy) and keep a copy in the rules' directory.
std::string in_place_refusal(const std::string& path, const OutputRules& rules) {
  if (rules.in_place_copy_directory.empty()) {
    return "it cannot be replaced here, and no copy of it can be kept to rewrite it in place";
  }
  if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0) return reason_of(errno);
  // The copy's directory, or the nearest one above it that exists, must take it.
  fs::path dir = fs::path(rules.in_place_copy_directory);
  struct stat st {};
  while (::stat(dir.c_str(), &st) != 0) {
    const int error = errno;
    fs::path parent = dir.parent_path();
    if (parent.empty()) parent = ".";
    if (error != ENOENT || parent == dir) return "no copy of it can be kept in its directory: " + reason_of(error);
    dir = parent;
  }
  if (!S_ISDIR(st.st_mode)) return "no copy of it can be kept in its directory: " + reason_of(ENOTDIR);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return "no copy of it can be kept in its directory: " + reason_of(errno);
  return {};
}

// --- Temporaries ------------------------------------------------------------------

std::atomic<unsigned> temporary_counter{0};

// A name no other writer uses, beside `target`: "NAME.new-PID-N", or
// ".tidewicker.new-PID-N" where that would be longer than a name may be.
std::string temporary_name(const std::string& target) {
  const std::string suffix =
      std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" + std::to_string(temporary_counter++);
  const std::string directory = directory_of(target);
  long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  if (fs::path(target).filename().native().size() + suffix.size() <= static_cast<std::size_t>(longest))
    return target + suffix;
  return (fs::path(directory) / SHORT_TEMPORARY_STEM).string() + suffix;
}

// An unnamed file is given its name through /proc; without /proc it could
// never be named.
bool unnamed_files_can_be_linked() {
  static const bool yes = ::access("/proc/self/fd", X_OK) == 0;
  return yes;
}

// Opens a temporary for `target`: an unnamed file (O_TMPFILE) in its
// directory, so that a writer killed before its commit leaves nothing;
// where the file system makes none, a named one beside it (`temporary`,
// which is "" for an unnamed one).
int create_temporary(const std::string& target, std::string& temporary) {
  temporary.clear();
  if (unnamed_files_can_be_linked()) {
    const int fd = ::open(directory_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporary_name(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temporary.clear();
  errno = error;
  return -1;
}

// Gives the unnamed file open at `fd` the name `name`; false (errno EEXIST
// when the name is taken) when it cannot.
bool name_unnamed_file(int fd, const std::string& name) {
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Makes a rename durable.  A file system that cannot flush a directory
// still has the complete file, so a failure here is not reported.
void sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void clear_non_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// write(2) with the SIGPIPE of a closed reader held back and taken, so that
// it reaches neither the process nor its handler: the caller sees EPIPE.  A
// SIGPIPE that was already pending from elsewhere is left as it was.
ssize_t write_holding_sigpipe(int fd, const void* data, std::size_t size) {
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t old_mask;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, data, size);
  const int error = errno;
  if (n < 0 && error == EPIPE && !already_pending) {
    const timespec no_wait{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = error;
  return n;
}

// --- Rewriting in place with a copy kept -----------------------------------------

// The whole contents of the regular file open at `fd`, from its start.
bool read_whole(int fd, std::string& text) {
  text.clear();
  char buffer[8192];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// Makes `bytes` the whole contents of the file open at `fd`, flushed to disk.
bool write_whole(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// FNV-1a, 64 bits: tells the complete new contents from a part of them.
std::uint64_t fingerprint(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}

// The file's own path, every link and "." resolved: the same file reached
// through another path to its directory has the same one.
std::string identity_path(const std::string& path) {
  std::error_code ignored;
  return fs::weakly_canonical(fs::absolute(path, ignored), ignored).string();
}

// A copy of the old contents of a file being rewritten in place, named by
// the file's device and inode.  It holds one line,
//   COPY_MAGIC DEVICE INODE OLD_SIZE NEW_SIZE NEW_FINGERPRINT PATH_SIZE
// then the file's path, a line feed, and its old contents.
struct KeptCopy {
  std::uint64_t device = 0, inode = 0, new_fingerprint = 0;
  std::size_t new_size = 0;
  std::string path, old;
};

std::string copy_path(const std::string& directory, const struct stat& st) {
  return (fs::path(directory) / ("in-place-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino))).string();
}

std::string copy_text(const struct stat& st, const std::string& path, std::string_view old, std::string_view next) {
  char fingerprint_hex[17];
  const auto end = std::to_chars(fingerprint_hex, fingerprint_hex + 16, fingerprint(next), 16).ptr;
  std::string text(COPY_MAGIC);
  for (const std::string& field :
       {std::to_string(st.st_dev), std::to_string(st.st_ino), std::to_string(old.size()), std::to_string(next.size()),
        std::string(fingerprint_hex, end), std::to_string(path.size())}) {
    text += ' ';
    text += field;
  }
  text += '\n';
  text += path;
  text += '\n';
  text += old;
  return text;
}

bool parse_copy(std::string_view text, KeptCopy& copy) {
  const std::size_t line_end = text.find('\n');
  if (line_end == std::string_view::npos) return false;
  std::vector<std::string_view> fields;
  for (std::string_view line = text.substr(0, line_end); !line.empty();) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  if (fields.size() != 7 || fields[0] != COPY_MAGIC) return false;
  const auto number = [](std::string_view field, auto& value, int base = 10) {
    const auto [end, parsed] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    return parsed == std::errc() && end == field.data() + field.size();
  };
  std::size_t old_size = 0, path_size = 0;
  if (!number(fields[1], copy.device) || !number(fields[2], copy.inode) || !number(fields[3], old_size) ||
      !number(fields[4], copy.new_size) || !number(fields[5], copy.new_fingerprint, 16) ||
      !number(fields[6], path_size)) {
    return false;
  }
  const std::string_view rest = text.substr(line_end + 1);
  if (rest.size() != path_size + 1 + old_size || rest[path_size] != '\n') return false;
  copy.path = rest.substr(0, path_size);
  copy.old = rest.substr(path_size + 1);
  return true;
}

// Makes `directory` and the ones above it that are missing, for the user alone.
bool make_private_directories(const std::string& directory) {
  fs::path made;
  for (const fs::path& part : fs::path(directory)) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// With the regular file `path` open at `fd` (and locked): when a copy kept
// for it is there and the file holds neither its old contents nor the
// complete new ones, puts the old ones back; then removes the copy.  "" or
// why the old contents could not be put back.
std::string settle_kept_copy(int fd, const struct stat& st, const std::string& path, const std::string& directory) {
  const std::string kept_at = copy_path(directory, st);
  const int copy_fd = ::open(kept_at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (copy_fd < 0) return errno == ENOENT ? std::string() : reason_of(errno);
  std::string text;
  const bool read = read_whole(copy_fd, text);
  ::close(copy_fd);
  if (!read) return reason_of(errno);
  KeptCopy copy;
  if (!parse_copy(text, copy) || copy.device != st.st_dev || copy.inode != st.st_ino ||
      copy.path != identity_path(path)) {
    // Not a copy of this file: another's, whose inode this one has taken over.
    ::unlink(kept_at.c_str());
    return {};
  }
  std::string now;
  if (!read_whole(fd, now)) return reason_of(errno);
  const bool complete = now.size() == copy.new_size && fingerprint(now) == copy.new_fingerprint;
  if (!complete && now != copy.old && !write_whole(fd, copy.old)) return reason_of(errno);
  ::unlink(kept_at.c_str());
  sync_directory(directory);
  return {};
}

// --- Stale temporaries --------------------------------------------------------

// Removes the regular files "PREFIX.new-PID-N" in `directory` whose process
// PID no longer exists.
int remove_stale_named(const fs::path& directory, const std::string& stem) {
  const std::string prefix = stem + std::string(TEMPORARY_MARK);
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    // PID-N: two runs of digits joined by one '-', and nothing else.
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) continue;
    const std::string_view pid_text = rest.substr(0, dash), count_text = rest.substr(dash + 1);
    const auto all_digits = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!all_digits(pid_text) || !all_digits(count_text)) continue;
    pid_t pid = 0;
    const auto [end, parsed] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (parsed != std::errc() || end != pid_text.data() + pid_text.size() || pid <= 0) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its writer may still be at work
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace

std::string output_target(std::string_view path) { return resolve(path, true).path; }

OutputFile::~OutputFile() { abandon(); }

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  abandon();
  fd_ = std::exchange(other.fd_, -1);
  mode_ = std::exchange(other.mode_, Mode::closed);
  target_ = std::move(other.target_);
  temporary_ = std::move(other.temporary_);
  held_ = std::move(other.held_);
  copy_directory_ = std::move(other.copy_directory_);
  error_ = std::move(other.error_);
  failed_ = std::exchange(other.failed_, false);
  return *this;
}

bool OutputFile::fail(std::string reason) {
  if (!failed_) error_ = std::move(reason);
  failed_ = true;
  return false;
}

bool OutputFile::open(std::string_view path, const OutputRules& rules) {
  abandon();
  error_.clear();
  failed_ = false;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    mode_ = Mode::standard_output;
    return true;
  }
  if (path.empty()) return fail("no file name given");
  const Resolution where = resolve(path, rules.follow_links);
  if (!where.refusal.empty()) return fail(where.refusal);
  target_ = where.path;

  if (where.descriptor) {
    // Written through a copy of the descriptor, which shares its offset and
    // its append mode (and its non-blocking mode, which is left as it is).
    if (std::string refused = descriptor_refusal(*where.descriptor, rules); !refused.empty()) return fail(refused);
    fd_ = ::fcntl(*where.descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) return fail(reason_of(errno));
    mode_ = Mode::direct;
    return true;
  }

  struct stat existing {};
  const bool exists = ::lstat(target_.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return fail(reason_of(errno));
  if (!exists && !rules.create) return fail("it does not exist");
  if (exists) {
    if (std::string refused = refusal_for(existing, rules); !refused.empty()) return fail(std::move(refused));
  }

  if (exists && !S_ISREG(existing.st_mode)) {
    // Written where it stands.  Opened without waiting: a FIFO without a
    // reader fails at once, a serial line does not wait for its carrier.
    const bool wait = S_ISFIFO(existing.st_mode) && rules.wait_for_fifo_reader;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK));
    if (fd_ < 0) {
      if (errno == ENXIO && S_ISFIFO(existing.st_mode)) return fail("no process is reading the FIFO");
      return fail(reason_of(errno));
    }
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0 || (opened.st_mode & S_IFMT) != (existing.st_mode & S_IFMT)) {
      close_descriptor();
      return fail("it changed while it was being opened");
    }
    clear_non_blocking(fd_);
    mode_ = Mode::direct;
    return true;
  }

  if (exists) {
    // A file we may not write is not ours to replace either (root may).
    if (std::string refused = write_refusal(target_); !refused.empty()) return fail(std::move(refused));
    // Nor may we rename over another user's file in a sticky directory.
    if (sticky_directory_keeps(target_, existing)) {
      if (!rules.rewrite_in_place) return fail(std::string(NOT_OURS_TO_REPLACE));
      return open_in_place(rules, existing.st_ino);
    }
  }
  fd_ = create_temporary(target_, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    // No temporary may be made beside the file, but the file itself may be
    // written: rewrite it where it is.
    if (exists && rules.rewrite_in_place && directory_refuses(error)) return open_in_place(rules, existing.st_ino);
    return fail(reason_of(error));
  }
  mode_ = Mode::replace;
  if (exists) {
    // The new file takes the old one's owner (where we may give it) and permissions.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, existing.st_uid, existing.st_gid);
    }
    if (::fchmod(fd_, existing.st_mode & 07777) != 0) {
      const int error = errno;
      abandon();
      return fail(reason_of(error));
    }
  }
  return true;
}

bool OutputFile::open_in_place(const OutputRules& rules, unsigned long inode) {
  if (std::string refused = in_place_refusal(target_, rules); !refused.empty()) return fail(std::move(refused));
  fd_ = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return fail(reason_of(errno));
  struct stat opened {};
  if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != inode) {
    close_descriptor();
    return fail("it changed while it was being opened");
  }
  clear_non_blocking(fd_);
  copy_directory_ = rules.in_place_copy_directory;
  held_.clear();
  mode_ = Mode::in_place;
  return true;
}

bool OutputFile::write(const void* data, std::size_t size) {
  if (failed_) return false;
  if (fd_ < 0) return fail("the output is not open");
  const char* bytes = static_cast<const char*>(data);
  if (mode_ == Mode::in_place) {
    held_.append(bytes, size);
    return true;
  }
  const bool direct = writes_directly();
  while (size > 0) {
    const ssize_t n = direct ? write_holding_sigpipe(fd_, bytes, size) : ::write(fd_, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A standard output left non-blocking by whoever started us.
      pollfd ready{fd_, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    return fail(n < 0 ? reason_of(errno) : "the output took no more bytes");
  }
  return true;
}

bool OutputFile::commit() {
  if (failed_ || fd_ < 0) {
    if (!failed_) fail("the output is not open");
    abandon();
    return false;
  }
  switch (mode_) {
    case Mode::standard_output:
      fd_ = -1;
      mode_ = Mode::closed;
      return true;
    case Mode::direct: {
      const int result = ::close(fd_);
      fd_ = -1;
      mode_ = Mode::closed;
      return result == 0 || errno == EINTR || fail(reason_of(errno));
    }
    case Mode::in_place: {
      const bool done = commit_in_place();
      abandon();
      return done;
    }
    case Mode::replace: {
      if (!commit_replace()) {
        abandon();
        return false;
      }
      close_descriptor();
      temporary_.clear();
      mode_ = Mode::closed;
      sync_directory(directory_of(target_));
      return true;
    }
    case Mode::closed: break;
  }
  return fail("the output is not open");
}

// The temporary, flushed, takes the target's place.
bool OutputFile::commit_replace() {
  if (::fsync(fd_) != 0) return fail(reason_of(errno));
  if (!temporary_.empty()) {
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) return fail(reason_of(errno));
  }
  // Something else put in the file's place meanwhile is not replaced.
  struct stat now {};
  const bool exists = ::lstat(target_.c_str(), &now) == 0;
  if (exists && !S_ISREG(now.st_mode)) {
    return fail("it was replaced by something that is not a regular file while being written");
  }
  if (temporary_.empty()) {
    // An unnamed file takes the path itself where nothing stands there yet;
    // else a name beside it, to be renamed over the old file.
    if (!exists) {
      if (name_unnamed_file(fd_, target_)) return true;
      if (errno != EEXIST) return fail(reason_of(errno));
    }
    for (int attempt = 0; temporary_.empty(); ++attempt) {
      const std::string name = temporary_name(target_);
      if (name_unnamed_file(fd_, name)) temporary_ = name;
      else if (errno != EEXIST || attempt == 100) return fail(reason_of(errno));
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(reason_of(errno));
  temporary_.clear();
  return true;
}

// A copy of the old contents goes to the copy directory, then the file is
// rewritten and flushed, then the copy goes: a crash at any point leaves
// either the old contents, or the new ones, or a copy from which the next
// recover_in_place_rewrite() puts the old ones back.
bool OutputFile::commit_in_place() {
  // One writer at a time, and no recovery while a writer is at work.  A
  // lock that some other program holds for good does not hold the exit up:
  // after a while the file is rewritten all the same.
  for (int tries = 0; tries < LOCK_TRIES && ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; ++tries) {
    ::usleep(LOCK_RETRY_US);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(reason_of(errno));
  // What a crash of an earlier writer left is settled first: the copy must
  // be of contents that were whole.
  if (std::string unsettled = settle_kept_copy(fd_, st, target_, copy_directory_); !unsettled.empty()) {
    return fail(std::move(unsettled));
  }
  std::string old;
  if (!read_whole(fd_, old)) return fail(reason_of(errno));
  if (!make_private_directories(copy_directory_)) return fail("no copy of it can be kept: " + reason_of(errno));
  const std::string kept_at = copy_path(copy_directory_, st);
  OutputRules copy_rules;
  copy_rules.special = OutputRules::Special::refuse;
  copy_rules.follow_links = false;
  if (std::string failed = write_output_file(kept_at, copy_text(st, identity_path(target_), old, held_), copy_rules);
      !failed.empty()) {
    return fail("no copy of it can be kept: " + failed);
  }
  if (!write_whole(fd_, held_)) {
    const int error = errno;
    if (write_whole(fd_, old)) ::unlink(kept_at.c_str());  // else the next start puts it back
    return fail(reason_of(error));
  }
  ::unlink(kept_at.c_str());
  sync_directory(copy_directory_);
  return true;
}

void OutputFile::close_descriptor() {
  if (fd_ >= 0 && mode_ != Mode::standard_output) ::close(fd_);
  fd_ = -1;
}

void OutputFile::abandon() {
  close_descriptor();
  if (mode_ == Mode::replace && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  held_.clear();
  mode_ = Mode::closed;
}

std::string write_output_file(std::string_view path, std::string_view bytes, const OutputRules& rules) {
  OutputFile output;
  if (output.open(path, rules) && output.write(bytes) && output.commit()) return {};
  return output.error();
}

std::string check_output_file(std::string_view path, const OutputRules& rules) {
  if (path == "-") return {};
  if (path.empty()) return "no file name given";
  const Resolution where = resolve(path, rules.follow_links);
  if (!where.refusal.empty()) return where.refusal;
  if (where.descriptor) return descriptor_refusal(*where.descriptor, rules);
  const std::string& target = where.path;
  struct stat existing {};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return reason_of(errno);
  if (!exists && !rules.create) return "it does not exist";
  if (exists) {
    if (std::string refused = refusal_for(existing, rules); !refused.empty()) return refused;
    if (!S_ISREG(existing.st_mode)) return ::access(target.c_str(), W_OK) == 0 ? std::string() : reason_of(errno);
    if (std::string refused = write_refusal(target); !refused.empty()) return refused;
    if (sticky_directory_keeps(target, existing))
      return rules.rewrite_in_place ? in_place_refusal(target, rules) : std::string(NOT_OURS_TO_REPLACE);
  }
  // A temporary can be made beside it, or it can be rewritten in place.
  std::string probe;
  const int fd = create_temporary(target, probe);
  if (fd < 0) {
    const int error = errno;
    if (exists && rules.rewrite_in_place && directory_refuses(error)) return in_place_refusal(target, rules);
    return reason_of(error);
  }
  ::close(fd);
  if (!probe.empty()) ::unlink(probe.c_str());
  return {};
}

int remove_stale_temporaries(std::string_view path) {
  const fs::path file(path);
  const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  return remove_stale_named(directory, file.filename().string()) +
         remove_stale_named(directory, std::string(SHORT_TEMPORARY_STEM));
}

int remove_stale_output_temporaries(std::string_view path) {
  if (path.empty() || path == "-") return 0;
  const Resolution where = resolve(path, true);
  if (where.descriptor) return 0;
  int removed = remove_stale_temporaries(where.path);
  if (where.path != path) removed += remove_stale_temporaries(path);
  return removed;
}

std::string recover_in_place_rewrite(std::string_view path, const OutputRules& rules) {
  if (!rules.rewrite_in_place || rules.in_place_copy_directory.empty()) return {};
  const Resolution where = resolve(path, rules.follow_links);
  if (where.descriptor || !where.refusal.empty()) return {};
  // Most starts find no copy, and open nothing for writing.
  struct stat st {};
  if (::stat(where.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (::access(copy_path(rules.in_place_copy_directory, st).c_str(), F_OK) != 0) return {};
  const int fd = ::open(where.path.c_str(), O_RDWR | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return reason_of(errno);
  std::string result;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == st.st_ino) {
    // A writer at work holds the lock; it settles the copy itself.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
      result = settle_kept_copy(fd, opened, where.path, rules.in_place_copy_directory);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace tw::platform
