// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/access_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace tw::serve {

namespace {

void append_escaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
}

}  // namespace

std::string log_line(const LogEntry& entry) {
  std::string line;
  line.reserve(96 + entry.request_line.size());
  append_escaped(line, entry.remote_address.empty() ? std::string_view("-") : entry.remote_address);
  const std::time_t seconds = static_cast<std::time_t>(entry.unix_seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char when[40];
  std::strftime(when, sizeof when, " - - [%d/%b/%Y:%H:%M:%S +0000] \"", &utc);
  line += when;
  append_escaped(line, entry.request_line);
  line += "\" " + std::to_string(entry.status) + " ";
  line += entry.body_bytes == 0 ? std::string("-") : std::to_string(entry.body_bytes);
  line += '\n';
  return line;
}

void write_log_line(std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to log to: the answers go on
    line.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace tw::serve
