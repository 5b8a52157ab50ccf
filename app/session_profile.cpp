// SPDX-License-Identifier: GPL-2.0-or-later
// The user profile of a session: the file functions of user_profile.h over
// the session's settings and special places, in the current directory.
#include "app/session_profile.h"
#include "app/user_profile.h"

namespace tw {

// What a run killed while writing the profile left goes first: temporaries
// beside it, a profile cut short in its rewrite in place.
void read_profile(Session& session) {
  remove_stale_profile_temporaries();
  restore_profile_after_crash();
  read_profile(session.settings, session.special_places);
}

bool profile_file_writable(Session&) { return profile_can_be_written(); }

bool write_profile(Session& session) { return write_profile(session.settings, session.special_places); }

}  // namespace tw
