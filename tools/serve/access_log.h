// SPDX-License-Identifier: GPL-2.0-or-later
// The server's log: one line per answered request in the common log
// format on standard error, which is all the server ever writes.
//   127.0.0.1 - - [04/Jul/2026:13:55:36 +0000] "GET /api/report?place=Sandy+Hook HTTP/1.1" 200 2326
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::serve {

struct LogEntry {
  std::string_view remote_address;  // the client's address, as numbers
  std::int64_t unix_seconds = 0;    // when the answer was sent
  std::string_view request_line;    // as received; "" when none came
  int status = 0;
  std::size_t body_bytes = 0;       // written as "-" when 0
};

// The entry's line, ended by a line feed.  The request line is written
// between quotes with '"' and '\' escaped by a backslash and every byte
// outside printable ASCII as \xHH, so that a line of the log is always one
// line and holds no control character, whatever a client sent.
std::string log_line(const LogEntry& entry);

// Writes a whole line to standard error at once (one write, so that lines
// of requests answered at the same time never mix).
void write_log_line(std::string_view line);

}  // namespace tw::serve
