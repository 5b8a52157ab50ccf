// SPDX-License-Identifier: GPL-2.0-or-later
// Where Tidewicker keeps what must outlive a run but is no document of the
// user's: the user's state directory of the XDG base directories.
#pragma once

#include <string>

namespace tw::platform {

// $XDG_STATE_HOME/tidewicker when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/tidewicker, ~ being HOME (or, without HOME, the home of
// the password database).  "" when there is no home to put it in.  Not
// made here: the writer that needs it makes it (mode 0700).
std::string user_state_directory();

}  // namespace tw::platform
