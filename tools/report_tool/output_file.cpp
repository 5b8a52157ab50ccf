#include "tools/report_tool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tw::report_tool {

namespace {

std::string failure(const std::string& path, int error) {
  return "cannot write " + (path == "-" ? std::string("standard output") : path) + ": " + std::strerror(error);
}

// All of `bytes` to an open descriptor; 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string replace_file(const std::string& path, std::string_view bytes, const struct stat* existing) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = dir + "/." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return failure(path, errno);
  mode_t mode = 0666;
  if (existing != nullptr) {
    mode = existing->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (error == 0) error = write_all(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(name.data());
    return failure(path, error);
  }
  return {};
}

}  // namespace

std::string write_output(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    const int error = write_all(STDOUT_FILENO, bytes);
    return error == 0 ? std::string() : failure(path, error);
  }
  std::string target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  }
  if (::stat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return failure(path, errno);
    return replace_file(target, bytes, nullptr);
  }
  if (S_ISDIR(info.st_mode)) return failure(path, EISDIR);
  if (S_ISREG(info.st_mode)) return replace_file(target, bytes, &info);
  // A device, a FIFO, a socket: written as it is.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY);
  if (fd < 0) return failure(path, errno);
  int error = write_all(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : failure(path, error);
}

}  // namespace tw::report_tool
