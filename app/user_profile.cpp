// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/user_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "places/place_selection.h"
#include "places/user_profile_text.h"
#include "platform/output_file.h"
#include "platform/state_directory.h"

namespace tw {
namespace {

using platform::OutputRules;
using platform::check_output_file;
using platform::recover_in_place_rewrite;
using platform::remove_stale_output_temporaries;
using platform::write_output_file;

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

// A profile is a regular file (or a link to one), created where none is.
// Where it may be written but not replaced (its directory is read-only, or
// it is another user's in a sticky directory) it is rewritten in place, with
// a copy of the old one kept in the user's state directory meanwhile.
OutputRules profile_rules() {
  OutputRules rules;
  rules.special = OutputRules::Special::refuse;
  rules.rewrite_in_place = true;
  rules.in_place_copy_directory = platform::user_state_directory();
  return rules;
}

}  // namespace

void read_profile(CurrentSettings& settings, SpecialPlaces& special_places, const std::filesystem::path& path) {
  apply_profile(parse_profile_text(read_profile_text(path)), settings, special_places);
}

bool profile_can_be_written(const std::filesystem::path& path) {
  return check_output_file(path.string(), profile_rules()).empty();
}

int remove_stale_profile_temporaries(const std::filesystem::path& path) {
  return remove_stale_output_temporaries(path.string());
}

bool restore_profile_after_crash(const std::filesystem::path& path) {
  return recover_in_place_rewrite(path.string(), profile_rules()).empty();
}

bool write_profile(const CurrentSettings& settings, const SpecialPlaces& special_places,
                   const std::filesystem::path& path) {
  std::string_view port(settings.output_port.data(),
                        ::strnlen(settings.output_port.data(), settings.output_port.size()));
  const std::string text =
      format_profile_text(selection_of(settings), settings.printer_model, port, special_places, system_printer_of(settings));
  // A profile that already holds this text is left as it is: a run that
  // changed nothing flushes nothing to disk.
  if (read_profile_text(path) == text) return true;
  return write_output_file(path.string(), text, profile_rules()).empty();
}

}  // namespace tw
