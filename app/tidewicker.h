// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program on a given platform: start-up, main menu, exit.
#pragma once

#include "app/command_line.h"
#include "platform/platform.h"

namespace tw {

// Runs the program until the user quits; gives the process exit status.
int run_tidewicker(platform::Platform& platform, const StartOptions& options = {});

}  // namespace tw
