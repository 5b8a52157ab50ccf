// SPDX-License-Identifier: GPL-2.0-or-later
// The main program's command line: the prediction year, the tides, the
// display, --help and --version.
#pragma once

#include <optional>
#include <string>

#include "settings/current_settings.h"

namespace tw {

struct StartOptions {
  // --year, else TIDEWICKER_YEAR; nothing when neither is given, and the
  // program then predicts for the clock's year (clock_prediction_year).
  std::optional<int> prediction_year;
  TideChoice tides = TideChoice::by_year;
  std::string display;  // "headless", "terminal", "window", or "" for TIDEWICKER_DISPLAY's choice
};

// What the command line and the environment (TIDEWICKER_YEAR,
// TIDEWICKER_TIDES, and TIDEWICKER_NOW and TZ, which are checked here) ask
// for: options to start with, or an exit status (0 after --help or
// --version, 1 when they could not be written to standard output, 2 after
// a usage error or a malformed TIDEWICKER_NOW; the one-line message of
// either has been written to standard error).  A TZ that names no zone is
// warned of on standard error, once.  Nothing is shown on the screen.
struct ParsedStart {
  std::optional<StartOptions> options;
  int exit_code = 0;
};

ParsedStart parse_start_options(int argc, const char* const* argv);

}  // namespace tw
