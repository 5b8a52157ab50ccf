#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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

// The test's environment without any TIDEWICKER_ variable, plus the run's own.
std::vector<std::string> program_environment(ScriptVia via, const RunSetting& setting) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "TIDEWICKER_", 11) != 0) env.emplace_back(*e);
  env.emplace_back("TIDEWICKER_DISPLAY=headless");
  if (via == ScriptVia::file) env.emplace_back("TIDEWICKER_SCRIPT=keys.txt");
  env.insert(env.end(), setting.environment.begin(), setting.environment.end());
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

}  // namespace

ProgramRun::ProgramRun(std::string_view script, ScriptVia via, const RunSetting& setting) : dir_(make_run_dir()) {
  if (dir_.empty()) return;
  std::ofstream(dir_ / "keys.txt", std::ios::binary) << script;
  for (const auto& [name, contents] : setting.files) std::ofstream(dir_ / name, std::ios::binary) << contents;
  const std::vector<std::string> env_strings = program_environment(via, setting);
  std::vector<char*> env;
  for (const std::string& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  const std::string binary = TIDEWICKER_BINARY;
  const std::string dir = dir_.string();

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open(via == ScriptVia::standard_input ? "keys.txt" : "/dev/null", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execve(binary.c_str(), argv, env.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child)
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out_ = read_all(dir_ / ".stdout");
  err_ = read_all(dir_ / ".stderr");
}

ProgramRun::~ProgramRun() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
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

int attr_at(const std::string& attrs_dump, int row, int col) {
  const auto lines = lines_of(attrs_dump);
  if (row < 0 || row >= static_cast<int>(lines.size())) return -1;
  const std::size_t at = static_cast<std::size_t>(col) * 3;
  if (at + 2 > lines[static_cast<std::size_t>(row)].size()) return -1;
  return std::stoi(lines[static_cast<std::size_t>(row)].substr(at, 2), nullptr, 16);
}

}  // namespace tw::e2e
