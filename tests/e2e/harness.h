// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the real program headless with a key script in a fresh directory and
// gives back its exit code, its output and the files its dumps wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::e2e {

enum class ScriptVia { file, standard_input };

// A directory of its own for runs that share it (one run after another in
// the same working directory, as a user starts the program again).
class RunDirectory {
 public:
  RunDirectory();
  ~RunDirectory();
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The XDG_STATE_HOME of its runs, beside it.
  std::filesystem::path state_path() const;
  std::string file(const std::string& name) const;  // empty when missing
  bool has(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct RunOptions {
  ScriptVia via = ScriptVia::file;
  // The working directory; empty: a fresh one, removed with the run.
  std::filesystem::path dir;
  // The program finds its directory read-only: the directory loses its
  // write permission for the run, and when the tests run as root (whom
  // permissions do not bind) the program runs as the user "nobody".
  bool read_only_dir = false;
  // The program runs as a user whom permissions bind (the tests' own, or
  // "nobody" when they run as root), in its directory opened to that user
  // (mode 0777), or made a shared sticky directory (mode 01777, as /tmp).
  bool unprivileged = false;
  bool sticky_dir = false;
  // Environment variables ("NAME=value") the program gets besides the
  // headless display and its script, and instead of the year 1994 and the
  // fixed clock every run has (TIDEWICKER_YEAR, TIDEWICKER_NOW; an empty
  // value counts as unset).
  std::vector<std::string> environment;
  // Files written into the directory before the program starts (name, contents).
  std::vector<std::pair<std::string, std::string>> files;
  // The program's command-line arguments.
  std::vector<std::string> arguments;
};

// Options of a run in a given directory.
inline RunOptions in_directory(const std::filesystem::path& dir, bool read_only = false) {
  RunOptions options;
  options.dir = dir;
  options.read_only_dir = read_only;
  return options;
}

// True when a run with read_only_dir (or unprivileged, or sticky_dir) can be
// made here: not as root, or as root with a user "nobody" who may run the
// program where it lies.
bool read_only_runs_possible();

// Why such runs cannot be made here, for the message of a test that skips.
inline constexpr const char* NO_UNPRIVILEGED_RUNS =
    "running as root, and no user \"nobody\" who may run the program here (the user is missing, or a folder above "
    "the build tree is closed to others): permissions do not bind root";

// The names in `dir` that begin with the profile's ("userpro"): the
// profile, and whatever a writer of it left beside it.
std::vector<std::string> profile_files(const std::filesystem::path& dir);

class ProgramRun {
 public:
  // Runs the program to its end.  The script goes into the run's directory,
  // which is the program's working directory.
  explicit ProgramRun(std::string_view script, ScriptVia via = ScriptVia::file);
  ProgramRun(std::string_view script, const RunOptions& options);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  int exit_code() const { return exit_code_; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  const std::filesystem::path& dir() const { return dir_; }
  bool has(const std::string& name) const;
  std::string file(const std::string& name) const;  // empty when missing

 private:
  std::filesystem::path dir_;
  bool own_dir_ = false;
  int exit_code_ = -1;
  std::string out_, err_;
};

// The program started in `dir` and left running, for tests that stop it
// from outside.  A script can hold it at a point of its choosing: a dump
// to a FIFO that nobody reads blocks the program there for good.
class StartedProgram {
 public:
  StartedProgram(std::string_view script, const std::filesystem::path& dir);
  ~StartedProgram();  // kills it if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // Waits until the regular file `name` in the directory holds a whole
  // screen dump; false when the program ended first or `limit` passed.
  bool wait_for_dump(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(60));
  // SIGKILL, and the wait for its end; gives the signal that ended it, or
  // 0 when it had ended by itself.
  int kill_now();
  bool running();

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int status_ = 0;
};

// The run's file `dump` compared with golden/<golden>.  With
// TIDEWICKER_UPDATE_GOLDEN=1 the golden file is rewritten from the dump instead.
::testing::AssertionResult matches_golden(const ProgramRun& run, const std::string& dump, const std::string& golden);

// The attribute of one cell in an `attrs` dump.
int attr_at(const std::string& attrs_dump, int row, int col);

// One row of a `screen` dump (UTF-8), without its line feed.
std::string screen_line(const std::string& screen_dump, int row);

}  // namespace tw::e2e
