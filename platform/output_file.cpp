// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed before a path counts as a loop (as the kernel's
// own limit).
constexpr int MAX_LINKS = 40;
constexpr std::string_view TEMPORARY_MARK = ".new-";

std::string reason_of(int error) {
  if (error == EPIPE) return "the reader closed the pipe";
  return std::strerror(error);
}

std::string directory_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// "NAME.new-PID-N": a name no other writer uses, beside the file it replaces.
int create_temporary_beside(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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

bool directory_refuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

std::string output_target(std::string_view path) {
  fs::path p(path);
  for (int i = 0; i < MAX_LINKS; ++i) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buffer[4096];
    const ssize_t n = ::readlink(p.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) break;
    const fs::path link(std::string(buffer, static_cast<std::size_t>(n)));
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p.string();
}

OutputFile::~OutputFile() { abandon(); }

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  abandon();
  fd_ = std::exchange(other.fd_, -1);
  mode_ = std::exchange(other.mode_, Mode::closed);
  target_ = std::move(other.target_);
  temporary_ = std::move(other.temporary_);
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
  target_ = rules.follow_links ? output_target(path) : std::string(path);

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

  fd_ = create_temporary_beside(target_, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    if (!(exists && rules.rewrite_in_place && directory_refuses(error))) return fail(reason_of(error));
    // No temporary may be made beside the file, but the file itself may be
    // written: rewrite it where it is.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fail(reason_of(errno));
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != existing.st_ino) {
      close_descriptor();
      return fail("it changed while it was being opened");
    }
    if (::ftruncate(fd_, 0) != 0) {
      const int truncate_error = errno;
      close_descriptor();
      return fail(reason_of(truncate_error));
    }
    clear_non_blocking(fd_);
    mode_ = Mode::in_place;
    return true;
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

bool OutputFile::write(const void* data, std::size_t size) {
  if (failed_) return false;
  if (fd_ < 0) return fail("the output is not open");
  const char* bytes = static_cast<const char*>(data);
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
      const bool synced = ::fsync(fd_) == 0 || fail(reason_of(errno));
      const bool closed = ::close(fd_) == 0 || fail(reason_of(errno));
      fd_ = -1;
      mode_ = Mode::closed;
      return synced && closed;
    }
    case Mode::replace: {
      if (::fsync(fd_) != 0) {
        fail(reason_of(errno));
      } else {
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0) fail(reason_of(errno));
      }
      // Something else put in the file's place meanwhile is not replaced.
      struct stat now {};
      if (!failed_ && ::lstat(target_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        fail("it was replaced by something that is not a regular file while being written");
      }
      if (!failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(reason_of(errno));
      if (failed_) {
        abandon();
        return false;
      }
      temporary_.clear();
      mode_ = Mode::closed;
      sync_directory(directory_of(target_));
      return true;
    }
    case Mode::closed: break;
  }
  return fail("the output is not open");
}

void OutputFile::close_descriptor() {
  if (fd_ >= 0 && mode_ != Mode::standard_output) ::close(fd_);
  fd_ = -1;
}

void OutputFile::abandon() {
  close_descriptor();
  if (mode_ == Mode::replace && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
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
  const std::string target = rules.follow_links ? output_target(path) : std::string(path);
  struct stat existing {};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return reason_of(errno);
  if (!exists && !rules.create) return "it does not exist";
  if (exists) {
    if (std::string refused = refusal_for(existing, rules); !refused.empty()) return refused;
    if (!S_ISREG(existing.st_mode)) return ::access(target.c_str(), W_OK) == 0 ? std::string() : reason_of(errno);
    // The file itself may be written (opened without truncating it)...
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return reason_of(errno);
    ::close(fd);
  }
  // ... and a temporary made beside it, or it rewritten in place.
  std::string probe;
  const int fd = create_temporary_beside(target, probe);
  if (fd < 0) {
    const int error = errno;
    return exists && rules.rewrite_in_place && directory_refuses(error) ? std::string() : reason_of(error);
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

int remove_stale_temporaries(std::string_view path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + std::string(TEMPORARY_MARK);
  const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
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

}  // namespace tw::platform
