// SPDX-License-Identifier: GPL-2.0-or-later
// Running a batch program from a test: in a directory of the test's own,
// with TZ and TIDEWICKER_YEAR unset and the clock set to TOOL_TEST_NOW, so
// that no run depends on the day the tests run; its standard output and
// error kept.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  // caller) and TZ unset; `environment` ("NAME=value ...", quoted as
  // needed) is set for it besides.
  ToolRun run(const std::string& arguments, const std::string& environment = "") {
    return run_piped(arguments, "", environment);
  }

  // The same with the tool's standard output piped into `reader` (a shell
  // command) when one is given; its exit status is the tool's, never the
  // reader's.  Every run ends within 60 s, so a tool that hangs fails the
  // test instead of holding it.
  ToolRun run_piped(const std::string& arguments, const std::string& reader, const std::string& environment = "") {
    namespace fs = std::filesystem;
    const fs::path out = dir_ / "stdout";
    const fs::path err = dir_ / "stderr";
    const fs::path status_file = dir_ / "status";
    const std::string tool = std::string("env -u TZ -u TIDEWICKER_YEAR TIDEWICKER_NOW=") + TOOL_TEST_NOW + " " +
                             environment + " timeout 60 '" + tool_ + "' " + arguments;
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
  std::string tool_;
};

}  // namespace tw::testing
