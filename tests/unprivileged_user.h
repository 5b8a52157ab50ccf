// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a piece of a test as a user whom file permissions bind: the tests'
// own user, or "nobody" when they run as root (whom permissions do not
// bind).  The piece runs in a child process, so the test keeps its rights.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tw::testing {

// `body`'s result as the child's exit code (0 to 124); 125 when the user
// could not be taken on; -1 when we are root and there is no "nobody".
// Directories the body uses must let that user in.
inline int as_unprivileged_user(const std::function<int()>& body) {
  uid_t uid = ::getuid();
  gid_t gid = ::getgid();
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr) return -1;
    uid = pw->pw_uid, gid = pw->pw_gid;
  }
  const pid_t child = ::fork();
  if (child < 0) return 125;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) _exit(125);
    _exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 125;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tw::testing
