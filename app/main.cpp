// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry point: the command line, then the display, then the program.
#include <csignal>
#include <iostream>

#include "app/command_line.h"
#include "app/tidewicker.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  // A reader of standard output or error that went away is a write error,
  // never the end of the program (nor of its profile).
  std::signal(SIGPIPE, SIG_IGN);
  const tw::ParsedStart start = tw::parse_start_options(argc, argv);
  if (!start.options) return start.exit_code;
  std::string error;
  auto platform = tw::platform::create_platform(start.options->display, error);
  if (!platform) {
    std::cerr << "tidewicker: " << error << '\n';
    return 2;
  }
  return tw::run_tidewicker(*platform, *start.options);
}
