// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace tw::e2e {

namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path make_run_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tidewicker-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The user's state directory of the runs in `dir` (where a profile rewritten
// in place is copied meanwhile): beside it, of its own, so that no run
// touches the state of the user running the tests, and open to "nobody".
std::filesystem::path state_directory_for(const std::filesystem::path& dir) {
  std::filesystem::path state = dir.string() + "-state";
  if (::mkdir(state.c_str(), 0777) == 0) ::chmod(state.c_str(), 0777);
  return state;
}

// The test's environment without any TIDEWICKER_ variable, plus the run's
// own.  Every run has the year of the screens' edition, 1994, and a clock
// of its own (a script's `today` sets the month and day), unless the run
// names them itself: no run depends on the day the tests run.
std::vector<std::string> program_environment(const std::filesystem::path& dir, ScriptVia via,
                                             const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  env.insert(env.end(), extra.begin(), extra.end());  // first, so that they win
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "TIDEWICKER_", 11) != 0 && std::strncmp(*e, "XDG_STATE_HOME=", 15) != 0) env.emplace_back(*e);
  env.emplace_back("TIDEWICKER_DISPLAY=headless");
  if (via == ScriptVia::file) env.emplace_back("TIDEWICKER_SCRIPT=keys.txt");
  const auto named = [&](std::string_view name) {
    return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return e.starts_with(name); });
  };
  if (!named("TIDEWICKER_YEAR=")) env.emplace_back("TIDEWICKER_YEAR=1994");
  if (!named("TIDEWICKER_NOW=")) env.emplace_back("TIDEWICKER_NOW=2026-11-03T15:00Z");
  env.emplace_back("XDG_STATE_HOME=" + state_directory_for(dir).string());
  return env;
}

bool updating_goldens() {
  const char* value = std::getenv("TIDEWICKER_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The user a run in a read-only directory is made as, when the tests run as
// root: permissions do not bind root.
struct RunAs {
  bool drop = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

bool nobody(RunAs& as) {
  const passwd* pw = ::getpwnam("nobody");
  if (pw == nullptr) return false;
  as = {true, pw->pw_uid, pw->pw_gid};
  return true;
}

// Starts the program in `dir` with keys.txt as its script; its output goes
// to .stdout and .stderr there, which are made before the program starts so
// that even a program in a read-only directory can write them.
pid_t spawn_program(const std::filesystem::path& dir, ScriptVia via, const RunAs& as,
                    const std::vector<std::string>& environment = {}, const std::vector<std::string>& arguments = {}) {
  const std::vector<std::string> env_strings = program_environment(dir, via, environment);
  std::vector<char*> env;
  for (const std::string& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  const std::string binary = TIDEWICKER_BINARY;
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string dir_text = dir.string();
  for (const char* name : {".stdout", ".stderr"}) std::ofstream(dir / name, std::ios::trunc);
  if (as.drop) {
    for (const char* name : {".stdout", ".stderr"}) ::chown((dir / name).c_str(), as.uid, as.gid);
  }

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir_text.c_str()) != 0) _exit(126);
    const int in = open(via == ScriptVia::standard_input ? "keys.txt" : "/dev/null", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_TRUNC);
    const int err = open(".stderr", O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    if (as.drop && (setgroups(0, nullptr) != 0 || setgid(as.gid) != 0 || setuid(as.uid) != 0)) _exit(126);
    execve(binary.c_str(), argv.data(), env.data());
    _exit(127);
  }
  return child;
}

RunOptions with_script_via(ScriptVia via) {
  RunOptions options;
  options.via = via;
  return options;
}

int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

RunDirectory::RunDirectory() : path_(make_run_dir()) {}

RunDirectory::~RunDirectory() {
  std::error_code ignored;
  if (path_.empty()) return;
  ::chmod(path_.c_str(), 0700);
  std::filesystem::remove_all(path_, ignored);
  std::filesystem::remove_all(path_.string() + "-state", ignored);
}

std::filesystem::path RunDirectory::state_path() const { return path_.string() + "-state"; }

bool RunDirectory::has(const std::string& name) const { return std::filesystem::exists(path_ / name); }

std::string RunDirectory::file(const std::string& name) const { return has(name) ? read_all(path_ / name) : ""; }

// True when another user may run `program`: it and every folder above it
// let others in (a checkout in a private temporary folder does not).
bool others_may_run(const std::filesystem::path& program) {
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  for (auto dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (dir == dir.root_path()) break;
  }
  return true;
}

std::vector<std::string> profile_files(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("userpro")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool read_only_runs_possible() {
  RunAs as;
  return ::geteuid() != 0 || (nobody(as) && others_may_run(TIDEWICKER_BINARY));
}

ProgramRun::ProgramRun(std::string_view script, ScriptVia via) : ProgramRun(script, with_script_via(via)) {}

ProgramRun::ProgramRun(std::string_view script, const RunOptions& options)
    : dir_(options.dir.empty() ? make_run_dir() : options.dir), own_dir_(options.dir.empty()) {
  if (dir_.empty()) return;
  std::ofstream(dir_ / "keys.txt", std::ios::binary) << script;
  for (const auto& [name, contents] : options.files) std::ofstream(dir_ / name, std::ios::binary) << contents;
  RunAs as;
  const bool unprivileged = options.read_only_dir || options.unprivileged || options.sticky_dir;
  if (unprivileged) {
    if (::geteuid() == 0 && !nobody(as)) return;
    ::chmod(dir_.c_str(), options.read_only_dir ? 0555 : options.sticky_dir ? 01777 : 0777);
  }
  const pid_t child = spawn_program(dir_, options.via, as, options.environment, options.arguments);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child) exit_code_ = exit_code_of(status);
  if (unprivileged) ::chmod(dir_.c_str(), 0700);
  out_ = read_all(dir_ / ".stdout");
  err_ = read_all(dir_ / ".stderr");
}

ProgramRun::~ProgramRun() {
  std::error_code ignored;
  if (!own_dir_ || dir_.empty()) return;
  std::filesystem::remove_all(dir_, ignored);
  std::filesystem::remove_all(dir_.string() + "-state", ignored);
}

StartedProgram::StartedProgram(std::string_view script, const std::filesystem::path& dir) : dir_(dir) {
  std::ofstream(dir_ / "keys.txt", std::ios::binary) << script;
  pid_ = spawn_program(dir_, ScriptVia::file, RunAs{});
}

StartedProgram::~StartedProgram() {
  if (running()) kill_now();
}

bool StartedProgram::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

bool StartedProgram::wait_for_dump(const std::string& name, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string dump = read_all(dir_ / name);
    if (lines_of(dump).size() == 25 && dump.back() == '\n') return true;
    if (!running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int StartedProgram::kill_now() {
  if (!running()) return 0;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  pid_ = -1;
  return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

bool ProgramRun::has(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

std::string ProgramRun::file(const std::string& name) const { return has(name) ? read_all(dir_ / name) : ""; }

::testing::AssertionResult matches_golden(const ProgramRun& run, const std::string& dump, const std::string& golden) {
  if (!run.has(dump)) return ::testing::AssertionFailure() << "the run wrote no " << dump;
  const std::string actual = run.file(dump);
  const std::filesystem::path golden_path = std::filesystem::path(TIDEWICKER_GOLDEN_DIR) / golden;
  if (updating_goldens()) {
    std::ofstream(golden_path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << golden_path;
  }
  if (!std::filesystem::exists(golden_path))
    return ::testing::AssertionFailure() << "no golden file " << golden_path << " (TIDEWICKER_UPDATE_GOLDEN=1 writes it)";
  const std::string expected = read_all(golden_path);
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto want = lines_of(expected), got = lines_of(actual);
  auto failure = ::testing::AssertionFailure() << dump << " differs from " << golden << ":\n";
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)", g = i < got.size() ? got[i] : "(none)";
    if (w != g) failure << "line " << i + 1 << "\n  expected: " << w << "\n  actual:   " << g << '\n';
  }
  return failure;
}

std::string screen_line(const std::string& screen_dump, int row) {
  const auto lines = lines_of(screen_dump);
  return row >= 0 && row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : std::string();
}

int attr_at(const std::string& attrs_dump, int row, int col) {
  const auto lines = lines_of(attrs_dump);
  if (row < 0 || row >= static_cast<int>(lines.size())) return -1;
  const std::size_t at = static_cast<std::size_t>(col) * 3;
  if (at + 2 > lines[static_cast<std::size_t>(row)].size()) return -1;
  return std::stoi(lines[static_cast<std::size_t>(row)].substr(at, 2), nullptr, 16);
}

}  // namespace tw::e2e
