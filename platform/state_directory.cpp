// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/state_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tw::platform {

// Tries the environment first and the password database last, taking a relative path at any step
// as missing, and appends the program's subdirectory to what it finds.
std::string user_state_directory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    return std::string(state) + "/tidewicker";
  }
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
    home = variable;
  } else if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                               entry->pw_dir[0] == '/') {
    home = entry->pw_dir;
  }
  if (home.empty()) return {};
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  // A home of "/" adds nothing, giving "/.local/state/tidewicker" rather than a path with two
  // leading slashes.
  return (home == "/" ? std::string() : home) + "/.local/state/tidewicker";
}

}  // namespace tw::platform
