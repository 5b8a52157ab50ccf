// SPDX-License-Identifier: GPL-2.0-or-later
// Where one request ends in the bytes a connection has received, and
// whether the server takes it.  The request line and the header fields are
// checked and bounded here, before anything else reads them, so that no
// request makes the server hold more than a few kilobytes, wait for a body
// it would not read, or pass on a line that the HTTP library would take
// differently than this check does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::serve {

struct RequestLimits {
  std::size_t request_line_bytes = 8 * 1024;  // a longer request line: 414
  std::size_t head_bytes = 16 * 1024;         // request line and header fields together; more: 431
  std::size_t header_fields = 64;             // more: 431
  std::size_t body_bytes = 1024;              // a longer Content-Length: 413
};

struct RequestFrame {
  enum class Kind { incomplete, complete, refused };
  Kind kind = Kind::incomplete;
  std::size_t length = 0;    // complete: the request's bytes (blank lines before it, head and body)
  int status = 0;            // refused: the status to answer with
  std::string message;       // refused: why, in one line
  std::string request_line;  // as far as it has come (for the log); at most the limit's bytes
  bool started = false;      // some byte of a request (not a blank line before it) has arrived
  bool head_complete = false;  // incomplete: the head is whole, the body is still to come
};

// Frames the first request of `received`.  Refused, with the status:
//   414  a request line longer than the limit;
//   431  request line and header fields longer than the limit, or more fields;
//   400  a line not ended by CR LF, a malformed request line, header field,
//        folded field or Content-Length, no Host (HTTP/1.1) or two, a target
//        that is not a path (origin form);
//   405  a method of HTTP other than GET and HEAD; 501 an unknown method;
//   505  a version other than HTTP/1.0 and HTTP/1.1;
//   411  a body sent without Content-Length (Transfer-Encoding);
//   413  a Content-Length over the body limit.
// Blank lines before a request line are skipped, as HTTP allows.
RequestFrame frame_request(std::string_view received, const RequestLimits& limits);

// A framed request as the HTTP library is to read it: without the blank
// lines before it, and without the header fields that would make the library do what this server does not offer.
// Accept-Encoding would have it compress answers (brotli at its slowest
// setting: more work than the answer itself), Range and If-Range cut an
// answer into parts (as many as a client lists, each a copy in memory).
// A server may ignore all three; the answers stay whole and plain.
std::string request_for_library(std::string_view request);

}  // namespace tw::serve
