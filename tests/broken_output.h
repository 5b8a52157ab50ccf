// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a program with a standard output that takes nothing: a full disk
// (/dev/full) or a pipe whose reader is already gone.  The program gets
// SIGPIPE's default action, which would end it, so that a test can tell it
// takes the write error instead.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tw::testing {

enum class BrokenOutput { full_disk, closed_pipe };

struct BrokenOutputRun {
  int exit_code = -1;  // 128 + N when signal N ended it
  std::string err;
};

// The program runs with `environment` ("NAME=value") added to the test's,
// in `directory` when one is named.
inline BrokenOutputRun run_with_broken_output(const std::string& program, std::vector<std::string> arguments,
                                              BrokenOutput output, const std::vector<std::string>& environment = {},
                                              const std::string& directory = "") {
  BrokenOutputRun run;
  int out = -1;
  if (output == BrokenOutput::full_disk) {
    out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return run;
    ::close(ends[0]);  // nobody will ever read
    out = ends[1];
  }
  int err[2];
  if (out < 0 || ::pipe2(err, O_CLOEXEC) != 0) return run;
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(out, 1);
    ::dup2(err[1], 2);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    for (std::string& v : variables) ::putenv(v.data());
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) _exit(126);
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  ::close(out);
  ::close(err[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child)
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// --help and --version of `program` (`name` in its messages) on each
// standard output that takes nothing: success when every run ends with
// exit status 1 and the one line "NAME: standard output: REASON" on
// standard error (never 0, never death by SIGPIPE).
inline ::testing::AssertionResult help_and_version_report_a_failed_output(const std::string& program,
                                                                         const std::string& name) {
  for (const char* option : {"--help", "--version"}) {
    for (const auto& [output, reason] : {std::pair{BrokenOutput::full_disk, "No space left on device"},
                                         std::pair{BrokenOutput::closed_pipe, "the reader closed the pipe"}}) {
      const BrokenOutputRun r = run_with_broken_output(program, {option}, output);
      const std::string expected = name + ": standard output: " + reason + "\n";
      if (r.exit_code != 1 || r.err != expected) {
        return ::testing::AssertionFailure() << option << " into " << (output == BrokenOutput::full_disk ? "/dev/full" : "a closed pipe")
                                             << ": exit status " << r.exit_code << ", standard error \"" << r.err << "\"";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tw::testing
