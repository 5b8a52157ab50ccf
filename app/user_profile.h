// SPDX-License-Identifier: GPL-2.0-or-later
// The user profile file "userpro.fil" in the current directory: read once
// at start-up, written once at exit, through the output routine
// (platform/output_file.h).  The old file stays as it is until the new one
// is complete: the new text goes to a temporary file beside it
// ("userpro.fil.new-PID-N"), which is flushed to disk and then renamed over
// the old one, so a crash or a power cut at any moment leaves either the old
// profile or the new one.  A profile that is a symbolic link is written at
// the link's final target (the temporary beside the target), and the link
// stays.  Where the file may be written but not replaced (its directory is
// read-only, or it is another user's in a sticky directory such as /tmp), it
// is rewritten in place, with a copy of the old one kept meanwhile in the
// user's state directory ($XDG_STATE_HOME/tidewicker, or
// ~/.local/state/tidewicker), from which the next start puts it back if the
// rewrite was cut short.  None of these functions touches the screen.
#pragma once

#include <filesystem>

#include "places/special_places.h"
#include "settings/current_settings.h"

namespace tw {

inline constexpr const char* PROFILE_FILE_NAME = "userpro.fil";
inline constexpr const char* PROFILE_FILE_SHOWN_NAME = "USERPRO.FIL";  // the name the user is told

// Only this much of a profile is read; a valid one is under 1 KB.
inline constexpr std::size_t PROFILE_MAX_BYTES = 1 << 20;

// Reads the profile at `path` into `settings` (selection and place fields,
// printer model, output port) and `special_places`.  A missing, unreadable
// or damaged file gives the defaults: the first place, printer model 46,
// port "LPT1", no special places.  `special_places` must live for the whole
// run: `settings.place_name` may point into it.
void read_profile(CurrentSettings& settings, SpecialPlaces& special_places,
                  const std::filesystem::path& path = PROFILE_FILE_NAME);

// The start-up check: true when the profile at `path` can be written at
// exit (a new file can be created beside it, or an existing one is
// writable).  Changes nothing on disk.
bool profile_can_be_written(const std::filesystem::path& path = PROFILE_FILE_NAME);

// Removes the temporaries that runs killed while writing the profile left
// beside it (or beside the target of its link): regular files named
// "userpro.fil.new-PID-N" whose process no longer exists.  Gives how many.
int remove_stale_profile_temporaries(const std::filesystem::path& path = PROFILE_FILE_NAME);

// After a run killed while it rewrote the profile in place: puts the old
// profile back from the copy kept for it when the file holds neither it nor
// the complete new one, and removes the copy.  False when a copy is there
// but could not be put back (it is kept for the next start).
bool restore_profile_after_crash(const std::filesystem::path& path = PROFILE_FILE_NAME);

// Writes the profile for `settings` and `special_places` to `path`,
// atomically where its directory allows; a file that holds that text
// already is left as it is.  False when it could not be written; the old
// file is then unchanged and no temporary file is left behind.
bool write_profile(const CurrentSettings& settings, const SpecialPlaces& special_places,
                   const std::filesystem::path& path = PROFILE_FILE_NAME);

}  // namespace tw
