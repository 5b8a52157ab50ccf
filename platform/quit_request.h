// SPDX-License-Identifier: GPL-2.0-or-later
// A request from outside to end the program: the window's close button, a
// terminal's Ctrl+C outside the chart, SIGTERM or SIGHUP.  The program has
// no "quit now" entry, so from then on every key read gets Esc, which
// leaves any dialog and, in the main menu, quits the way the user's own Esc
// does (the profile is written).  A program that still runs after
// ESCAPE_LIMIT such keys or GRACE_MS has its back end give up.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace tw::platform {

class QuitRequest {
 public:
  static constexpr int ESCAPE_LIMIT = 200;
  static constexpr std::int64_t GRACE_MS = 10000;

  void request(std::int64_t now_ms) {
    if (!requested_) requested_at_ms_ = now_ms;
    requested_ = true;
  }
  bool requested() const { return requested_; }

  // The key for a read after the request; false when the limit is used up.
  bool take_escape(KeyStroke& key) {
    key = plain_key(key::ESC);
    return ++escapes_ <= ESCAPE_LIMIT;
  }
  // Whether the grace period has run out.
  bool overdue(std::int64_t now_ms) const { return requested_ && now_ms - requested_at_ms_ > GRACE_MS; }

 private:
  bool requested_ = false;
  std::int64_t requested_at_ms_ = 0;
  int escapes_ = 0;
};

}  // namespace tw::platform
