// SPDX-License-Identifier: GPL-2.0-or-later
// The session's hooks over the user profile file (app/user_profile.h).
#pragma once

#include "app/session.h"

namespace tw {

// The user profile "userpro.fil" in the current directory: read at start
// (setting and applying the place selection, the printer, the port and the
// special places); checked right after for whether it can be replaced at
// exit (the file itself is left as it is); written at exit, atomically, so
// that the old profile stays whole until the new one is complete.  False
// when the check or the write fails.
void read_profile(Session& session);
bool profile_file_writable(Session& session);
bool write_profile(Session& session);

}  // namespace tw
