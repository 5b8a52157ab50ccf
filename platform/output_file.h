// SPDX-License-Identifier: GPL-2.0-or-later
// The one way the programs write a file: chart pictures and documents,
// printer streams, key-script dumps, the user profile, reports.
//
// What stands at the path decides how it is written:
// - a regular file, or nothing yet: the bytes go to a temporary file in its
//   directory, which is flushed to disk and takes the path's place (renamed
//   over the old file) only when the output is committed; the old file
//   keeps its place and its contents until then, and the new one gets its
//   permissions.  An output that fails or is abandoned removes its
//   temporary and leaves what was there as it was;
// - anything else that exists (a character device, a FIFO, a terminal, a
//   socket): written directly, never unlinked, renamed over or truncated.
//   A FIFO is opened without waiting, so one that no process reads is
//   reported at once;
// - a symbolic link: its final target is written as above (a regular target
//   is replaced beside itself), and the link stays.  A link in a sticky
//   directory that others may write (/tmp) is followed only when its owner
//   is the directory's or ours, as the kernel's protected_symlinks rule has
//   it: a link another user planted there is refused;
// - "-": standard output, written directly;
// - a path that names one of our open descriptors ("/dev/stdout",
//   "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N"): written through that
//   descriptor, at its offset and in its append mode, as the shell's
//   redirection left it; never reopened, truncated or replaced.
// A regular file we may not write (0444) is refused, never replaced, and so
// is another user's file in a sticky directory, which we could not rename
// over.  The temporary is an unnamed file (O_TMPFILE) where the file system
// makes them, so that a writer killed before its commit leaves nothing; it
// gets a name ("NAME.new-PID-N", or ".tidewicker.new-PID-N" where that
// would be too long a name) only to be renamed over the old file, and is
// named so from the start where unnamed files cannot be made.
// A reader that closed its end (a pipe into `head`) is a write error like
// any other: the SIGPIPE it raises is held back and taken, so the program
// is not killed by it, whatever its signal settings.
//
// Errors come back as text (false from the call, the reason in error()),
// never as exceptions.  The reason does not repeat the path: the caller
// says which output it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::platform {

// Where an output may write, beyond the rules above.
struct OutputRules {
  // What to do with something other than a regular file found at the path.
  enum class Special {
    write_directly,          // devices, FIFOs, terminals, sockets alike
    character_devices_only,  // a printer port: a device or a terminal; FIFOs and sockets are refused
    refuse,                  // only regular files
  };
  Special special = Special::write_directly;
  // False: a symbolic link at the path is refused rather than followed.
  bool follow_links = true;
  // False: a path where nothing stands is refused rather than created.
  bool create = true;
  // True: a FIFO waits until a reader opens it instead of being refused.
  bool wait_for_fifo_reader = false;
  // True: a regular file that may be written but not replaced (its
  // directory is read-only, or it is another user's in a sticky directory)
  // is rewritten in place instead.  The new contents are held until the
  // commit; then a copy of the old ones is put in in_place_copy_directory,
  // the file is rewritten and flushed, and the copy removed.  A crash in
  // between leaves the copy, from which recover_in_place_rewrite() puts the
  // old contents back.  Without a copy directory nothing is rewritten in place.
  bool rewrite_in_place = false;
  // Where those copies are kept (the user's own state directory,
  // state_directory.h); made, mode 0700, when first needed.
  std::string in_place_copy_directory{};
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // abandons an output that was not committed
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing under `rules`; false (the reason in error())
  // when it cannot be.  Nothing at the path changes before commit().
  bool open(std::string_view path, const OutputRules& rules = {});
  // Writes all `size` bytes; false at the first failure, after which the
  // output takes nothing more.
  bool write(const void* data, std::size_t size);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Completes the output: a temporary is flushed and renamed over the path
  // (and the directory flushed), a file is rewritten in place and flushed,
  // a device or descriptor is closed.  False, with the reason, when that
  // fails or an earlier write failed; what stood at the path is then
  // unchanged (but for a device or descriptor, which has what was written).
  bool commit();
  // Gives up: a temporary is removed, a device closed.
  void abandon();

  bool is_open() const { return fd_ >= 0; }
  // The open descriptor (for a terminal's modes), -1 when none.
  int descriptor() const { return fd_; }
  // True when the output goes straight to what stands at the path (a
  // device, a FIFO, a descriptor, standard output), without a temporary.
  bool writes_directly() const { return mode_ == Mode::direct || mode_ == Mode::standard_output; }
  const std::string& error() const { return error_; }

 private:
  enum class Mode { closed, replace, in_place, direct, standard_output };
  void close_descriptor();
  bool fail(std::string reason);
  bool open_in_place(const OutputRules& rules, unsigned long inode);
  bool commit_replace();
  bool commit_in_place();

  int fd_ = -1;
  Mode mode_ = Mode::closed;
  std::string target_;     // the final path the output lands at
  std::string temporary_;  // Mode::replace with a named temporary
  std::string held_;       // Mode::in_place: the new contents, written at the commit
  std::string copy_directory_;  // Mode::in_place
  std::string error_;
  bool failed_ = false;
};

// Writes `bytes` whole to `path`; "" when done, else the reason it failed
// (what stood at the path is then as it was).
std::string write_output_file(std::string_view path, std::string_view bytes, const OutputRules& rules = {});

// Whether `path` could be written under `rules`: "" when it could, else the
// reason.  Nothing on disk changes (a temporary made to try is removed),
// and no FIFO or device is opened.
std::string check_output_file(std::string_view path, const OutputRules& rules = {});

// The path a write of `path` lands at: the final target of its symbolic
// links (the path itself when it is none; a dangling link gives the path
// it points to, which the write would create).  A descriptor path is its
// own target, and so is a link that may not be followed (another user's in
// a sticky directory).
std::string output_target(std::string_view path);

// Removes what writers killed before they could commit left beside `path`:
// regular files of the exact temporary name pattern "NAME.new-PID-N" in its
// directory whose process PID no longer exists, and the short-named
// temporaries of names too long for that pattern (".tidewicker.new-PID-N")
// of such processes.  Gives how many it removed.
int remove_stale_temporaries(std::string_view path);

// The same beside `path` and beside the target of its links, where an
// output to `path` would have put its temporary.  Nothing for "-" and
// descriptor paths.
int remove_stale_output_temporaries(std::string_view path);

// After a crash in the middle of a rewrite in place (OutputRules::
// rewrite_in_place): when the copy of the old contents kept for the file at
// `path` is there and the file holds neither the complete new contents nor
// the old ones, the old ones are put back; then the copy is removed.  Gives
// "" when nothing had to be done or it was done, else why the old contents
// could not be put back (the copy is then kept for the next try).
std::string recover_in_place_rewrite(std::string_view path, const OutputRules& rules);

}  // namespace tw::platform
