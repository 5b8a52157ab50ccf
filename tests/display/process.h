// SPDX-License-Identifier: GPL-2.0-or-later
// Child processes for the end-to-end tests: started with their own
// environment, standard input from /dev/null, output to files, and never
// waited for without a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

class Process {
 public:
  // Starts `argv` with the test's environment changed by `environment`
  // (an empty value removes the variable); stdout and stderr go to `output`.
  // With `pass_fd`, the child gets that descriptor as its descriptor 3;
  // with `directory`, it runs there (where the program keeps its profile);
  // `input` is what its standard input reads (a terminal's device, say).
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
          const std::string& output = "/dev/null", int pass_fd = -1, const std::string& directory = "",
          const std::string& input = "/dev/null");
  ~Process();  // kills a child still running
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status (or 128 + signal), or nothing if the deadline passed first.
  std::optional<int> wait_for(std::chrono::milliseconds deadline);
  bool running();
  void signal(int sig);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Whether a program is found on PATH.
bool on_path(const std::string& program);

// Polls `done` every 20 ms until it holds or the deadline passes.
template <typename Fn>
bool eventually(std::chrono::milliseconds deadline, Fn&& done) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    struct timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
  }
}

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);
// A fresh directory under the system's temporary directory.
std::string make_temp_dir(const std::string& prefix);

}  // namespace tw::test
