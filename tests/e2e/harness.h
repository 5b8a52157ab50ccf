// Runs the real program headless with a key script in a fresh directory and
// gives back its exit code, its output and the files its dumps wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::e2e {

enum class ScriptVia { file, standard_input };

// What a run finds besides its script: environment variables ("NAME=value")
// and files written into its directory before it starts.
struct RunSetting {
  std::vector<std::string> environment;
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

class ProgramRun {
 public:
  // Runs the program to its end.  The script goes into the run's directory,
  // which is the program's working directory.
  explicit ProgramRun(std::string_view script, ScriptVia via = ScriptVia::file, const RunSetting& setting = {});
  ProgramRun(std::string_view script, const RunSetting& setting) : ProgramRun(script, ScriptVia::file, setting) {}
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
  int exit_code_ = -1;
  std::string out_, err_;
};

// The run's file `dump` compared with golden/<golden>.  With
// TIDEWICKER_UPDATE_GOLDEN=1 the golden file is rewritten from the dump instead.
::testing::AssertionResult matches_golden(const ProgramRun& run, const std::string& dump, const std::string& golden);

// The attribute of one cell in an `attrs` dump.
int attr_at(const std::string& attrs_dump, int row, int col);

}  // namespace tw::e2e
