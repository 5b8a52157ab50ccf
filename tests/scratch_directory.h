// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh directory under the system's temporary one for a test's files,
// removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tw::testing {

class ScratchDirectory {
 public:
  // `prefix` begins the directory's name; the path is empty when no
  // directory could be made.
  explicit ScratchDirectory(std::string_view prefix = "tidewicker-") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // The directory is made writable first: tests make it read-only.
  ~ScratchDirectory() {
    if (path_.empty()) return;
    ::chmod(path_.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tw::testing
