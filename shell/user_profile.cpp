#include "shell/user_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "places/place_selection.h"
#include "places/user_profile_text.h"

namespace tw {
namespace {

// The profile's text, or an empty text when there is no regular file to read.
std::string read_profile_text(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO someone put in the profile's place must not hang.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buffer[4096];
    while (text.size() < PROFILE_MAX_BYTES) {
      ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, PROFILE_MAX_BYTES - text.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

std::filesystem::path directory_of(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// Creates a new, empty file beside `path` that no other file is using.
int create_temporary_beside(const std::filesystem::path& path, std::filesystem::path& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path;
    temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_all(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a file system that cannot sync a
// directory still has the complete file, so failure here is not reported.
void sync_directory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces `path` with a file holding `text`, or leaves it untouched.  A
// symbolic link at `path` is replaced by the new file, never written through.
bool write_file_atomically(const std::filesystem::path& path, const std::string& text) {
  struct stat old {};
  bool keep_mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::filesystem::path temporary;
  int fd = create_temporary_beside(path, temporary);
  if (fd < 0) return false;
  bool written = write_all(fd, text) && (!keep_mode || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  sync_directory(directory_of(path));
  return true;
}

}  // namespace

void read_profile(CurrentSettings& settings, SpecialPlaces& special_places, const std::filesystem::path& path) {
  apply_profile(parse_profile_text(read_profile_text(path)), settings, special_places);
}

bool profile_can_be_written(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);  // no O_TRUNC: the file stays as it is
    if (fd < 0) return false;
    ::close(fd);
  } else if (errno != ENOENT) {
    return false;
  }
  std::filesystem::path probe;
  int fd = create_temporary_beside(path, probe);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool write_profile(const CurrentSettings& settings, const SpecialPlaces& special_places,
                   const std::filesystem::path& path) {
  std::string_view port(settings.output_port.data(),
                        ::strnlen(settings.output_port.data(), settings.output_port.size()));
  return write_file_atomically(
      path, format_profile_text(selection_of(settings), settings.printer_model, port, special_places));
}

}  // namespace tw
