// SPDX-License-Identifier: GPL-2.0-or-later
// Running a batch program from a test: in a directory of the test's own,
// with TZ, TIDEWICKER_TIDES and TIDEWICKER_YEAR unset and the clock set to
// TOOL_TEST_NOW, so that no run depends on the day the tests run; its
// standard output and error kept.
#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::testing {

// The clock of every run (TIDEWICKER_NOW): Tuesday 3 November 2026, 10:00
// in New Jersey.  A test that gives no year gets 2026; one that means the
// 1994 edition says --year 1994.
inline constexpr const char* TOOL_TEST_NOW = "2026-11-03T15:00Z";

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh directory per test, removed after it.
class ToolTest : public ::testing::Test {
 protected:
  explicit ToolTest(std::string tool) : tool_(std::move(tool)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tool_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool with fixed arguments (quoted for the shell by the
  // caller), TZ, TIDEWICKER_TIDES and TIDEWICKER_YEAR unset and the clock
  // at TOOL_TEST_NOW.
  ToolRun run(const std::string& arguments) { return run_piped(arguments, ""); }
  // The same as another user (the words of as_unprivileged_user()).
  ToolRun run_as(const std::string& as_user, const std::string& arguments) { return run_piped(arguments, "", as_user); }

  // The same with variables of the environment set ("NAME=VALUE ...").
  ToolRun run_with(const std::string& environment, const std::string& arguments) {
    return run_piped(arguments, "", "", environment);
  }

  // The same with the tool's standard output piped into `reader` (a shell
  // command) when one is given; its exit status is the tool's, never the
  // reader's.  Every run ends within 60 s, so a tool that hangs fails the
  // test instead of holding it.
  ToolRun run_piped(const std::string& arguments, const std::string& reader, const std::string& as_user = "",
                    const std::string& environment = "") {
    namespace fs = std::filesystem;
    const fs::path out = dir_ / "stdout";
    const fs::path err = dir_ / "stderr";
    const fs::path status_file = dir_ / "status";
    const std::string tool = as_user + tool_environment() + environment + " timeout 60 '" + tool_ + "' " + arguments;
    const std::string command =
        "cd '" + dir_.string() + "' && " +
        (reader.empty() ? tool + " >'" + out.string() + "' 2>'" + err.string() + "'; echo $? >'" + status_file.string() + "'"
                        : "{ " + tool + " 2>'" + err.string() + "'; echo $? >'" + status_file.string() + "'; } | " +
                              reader + " >'" + out.string() + "'");
    std::system(command.c_str());
    ToolRun r;
    const std::string status = slurp(status_file);
    r.exit_code = status.empty() ? -1 : std::stoi(status);
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove(status_file);
    return r;
  }

  // Runs a bash script in the directory with TZ unset, the tool's path in
  // $TOOL: for what a shell does around it (`>> log`, `{ ...; } > file`).
  // The exit status is the script's.
  ToolRun run_script(const std::string& script) {
    namespace fs = std::filesystem;
    std::ofstream(dir_ / "script.sh") << script;
    const std::string command = "cd '" + dir_.string() + "' && " + tool_environment() + "TOOL='" + tool_ +
                                "' timeout 60 bash script.sh >stdout 2>stderr";
    const int status = std::system(command.c_str());
    ToolRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir_ / "stdout");
    r.err = slurp(dir_ / "stderr");
    fs::remove(dir_ / "script.sh");
    return r;
  }

  // The words that make a command run as a user whom file permissions bind:
  // none when the tests do not run as root, else setpriv to "nobody" (with
  // the directory opened to them); nothing when there is no such user or
  // the tool lies where they cannot reach it.
  std::optional<std::string> as_unprivileged_user() {
    if (::geteuid() != 0) return std::string();
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
    for (std::filesystem::path p = tool_; !p.empty(); p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return std::nullopt;
      if (p == p.root_path()) break;
    }
    ::chmod(dir_.c_str(), 0777);
    return "setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) +
           " --clear-groups ";
  }

  const std::string& tool() const { return tool_; }

  // True when the directory holds exactly these names (besides the tool's
  // stdout and stderr).
  ::testing::AssertionResult holds_only(std::vector<std::string> names) const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name != "stdout" && name != "stderr") found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    if (found == names) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the directory holds " << ::testing::PrintToString(found);
  }

  std::filesystem::path dir_;

 private:
  // The words that give a command the tools' test environment: TZ,
  // TIDEWICKER_TIDES and TIDEWICKER_YEAR unset, the clock at TOOL_TEST_NOW.
  static std::string tool_environment() {
    return std::string("env -u TZ -u TIDEWICKER_TIDES -u TIDEWICKER_YEAR TIDEWICKER_NOW=") + TOOL_TEST_NOW + " ";
  }

  std::string tool_;
};

}  // namespace tw::testing
