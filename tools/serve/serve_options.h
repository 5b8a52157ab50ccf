// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line options of tidewicker-serve.
#pragma once

#include <optional>
#include <string>

#include "tools/front_end/option_text.h"
#include "tools/serve/http_server.h"

namespace tw::serve {

inline constexpr unsigned MOST_WORKERS = 64;

struct ServeOptions {
  ListenAddress listen;                 // --listen; 127.0.0.1:8080
  std::optional<std::string> profile;   // --profile FILE: its special places, read once
  unsigned workers = 0;                 // --workers; 0: as many as the computer has cores, 2 to 16
};

struct ParsedCommandLine {
  std::optional<ServeOptions> options;
  int exit_code = 0;  // without options: 0 after --help or --version, 2 after a usage error
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// ADDR:PORT: a numeric IPv4 address, or an IPv6 one in brackets
// ("[::1]:8080"), and a port from 0 (any free one) to 65535.
front_end::Checked<ListenAddress> parse_listen(const std::string& text);

}  // namespace tw::serve
