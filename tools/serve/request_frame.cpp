// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/request_frame.h"

#include <array>
#include <optional>

namespace tw::serve {

namespace {

using Kind = RequestFrame::Kind;

// Blank lines a client may send before a request line (some send one after a body).
constexpr std::size_t MOST_BLANK_LINES = 4;

// The characters of a token (method, header field name): RFC 9110, 5.6.2.
constexpr bool is_token_char(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 turns 'A' to 'Z' into 'a' to 'z', so one range covers both cases. No other
  // character is moved into that range: '@' becomes 0x60 and '[' becomes 0x7B, just outside either
  // end.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!is_token_char(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A field value: visible characters, blanks, tabs and bytes beyond ASCII;
// no control character.
bool is_field_value(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The comparison is on the unsigned value; as a signed char, a byte beyond ASCII would be
    // negative and fail as a control character.
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// `lower_case` must already be in lower case, since only `name` is folded. Only ASCII letters are,
// whatever the locale.
bool same_name(std::string_view name, std::string_view lower_case) {
  if (name.size() != lower_case.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_case[i]) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The frame is passed through so that the refusal keeps what was gathered so far, such as the
// request line for the log.
RequestFrame refused(RequestFrame frame, int status, std::string message) {
  frame.kind = Kind::refused;
  frame.status = status;
  frame.message = std::move(message);
  return frame;
}

// The methods HTTP defines (RFC 9110, 9.1; PATCH, RFC 5789): those the
// server does not serve are 405, anything else 501.
bool is_http_method(std::string_view method) {
  // GET and HEAD are absent because check_request_line asks only after ruling them out.
  static constexpr std::array<std::string_view, 8> others = {"POST",    "PUT",   "DELETE", "CONNECT",
                                                            "OPTIONS", "TRACE", "PATCH",  "PRI"};
  for (const std::string_view m : others) {
    if (m == method) return true;
  }
  return false;
}

// The request line "METHOD SP TARGET SP HTTP/x.y": 0 when it is served,
// else the status refusing it (with its message).
int check_request_line(std::string_view line, std::string& message) {
  const std::size_t first = line.find(' ');
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  // Exactly two spaces are allowed. "GET /" has one and "GET  / HTTP/1.1" has three, and both are
  // malformed.
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
    message = "malformed request line (expected METHOD TARGET HTTP/1.1)";
    return 400;
  }
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, second - first - 1);
  const std::string_view version = line.substr(second + 1);
  if (!is_token(method) || target.empty()) {
    message = "malformed request line (expected METHOD TARGET HTTP/1.1)";
    return 400;
  }
  for (const char ch : target) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) {
      message = "the request target holds a character that must be percent-encoded";
      return 400;
    }
  }
  // The length is tested first, which keeps the indexing in range. "HTTP/2.0" has the right form
  // and goes on to the 505 below, while "HTTP/2" is a malformed line and gets 400.
  const bool http_version = version.size() == 8 && version.starts_with("HTTP/") && version[5] >= '0' &&
                            version[5] <= '9' && version[6] == '.' && version[7] >= '0' && version[7] <= '9';
  if (!http_version) {
    message = "malformed request line (expected METHOD TARGET HTTP/1.1)";
    return 400;
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    message = "only HTTP/1.0 and HTTP/1.1 are served";
    return 505;
  }
  // The method is judged before the form of the target, so "OPTIONS * HTTP/1.1" is answered 405
  // and not 400 for its "*".
  if (method != "GET" && method != "HEAD") {
    message = is_http_method(method) ? "only GET and HEAD are served" : "unknown method";
    return is_http_method(method) ? 405 : 501;
  }
  if (target.front() != '/') {
    message = "the request target must be a path beginning with /";
    return 400;
  }
  return 0;
}

// A Content-Length value: digits only, at most 18 of them.
std::optional<std::size_t> content_length(std::string_view value) {
  // Eighteen digits stay below 10^18, which a 64-bit size cannot overflow. Signs, inner blanks and
  // lists such as "5, 5" fail the digit test below.
  if (value.empty() || value.size() > 18) return std::nullopt;
  std::size_t n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

// No state is kept between calls: each one scans `received` from its first byte. A return without
// a refusal or a complete request leaves the kind at incomplete, meaning that more bytes are
// needed.
RequestFrame frame_request(std::string_view received, const RequestLimits& limits) {
  RequestFrame frame;
  std::size_t start = 0;
  while (received.substr(start, 2) == "\r\n") {
    // Each blank line is 2 bytes, so four of them bring `start` to 8 and pass; the fifth makes it
    // 10 and is refused.
    if ((start += 2) > 2 * MOST_BLANK_LINES) return refused(std::move(frame), 400, "blank lines instead of a request");
  }
  // A lone CR may be the first half of another blank line, so the request does not count as
  // started yet.
  if (received.size() == start || received.substr(start) == "\r") return frame;
  frame.started = true;

  const std::size_t line_end = received.find('\n', start);
  const std::size_t line_bytes = (line_end == std::string_view::npos ? received.size() : line_end) - start;
  frame.request_line = std::string(received.substr(start, std::min(line_bytes, limits.request_line_bytes)));
  // `line_bytes` leaves out the LF but counts the CR, hence the extra 1. The test also applies
  // while no LF has come, so an endless line is refused as soon as it passes the limit.
  if (line_bytes > limits.request_line_bytes + 1) {
    return refused(std::move(frame), 414,
                   "the request line is longer than " + std::to_string(limits.request_line_bytes) + " bytes");
  }
  if (line_end == std::string_view::npos) return frame;
  // The first condition also keeps the index valid: an LF at offset 0 has no byte before it.
  if (line_end == start || received[line_end - 1] != '\r') {
    return refused(std::move(frame), 400, "the lines of a request must end in CR LF");
  }
  // This drops the CR and never lengthens the string. A line of exactly 8192 bytes under the
  // default limit has line_bytes 8193; 8192 were copied, and 8192 remain.
  frame.request_line.resize(line_bytes - 1);
  std::string message;
  if (const int status = check_request_line(frame.request_line, message); status != 0) {
    return refused(std::move(frame), status, std::move(message));
  }
  const bool http_1_1 = frame.request_line.ends_with("HTTP/1.1");

  const std::string too_long = "the request's header fields are longer than " + std::to_string(limits.head_bytes) +
                               " bytes with the request line";
  std::size_t position = line_end + 1;
  std::size_t fields = 0, hosts = 0;
  std::optional<std::size_t> body;
  bool transfer_coding = false;
  for (;;) {
    const std::size_t end = received.find('\n', position);
    if (end == std::string_view::npos) {
      // The size is tested even without a line end, so one unfinished header field cannot make the
      // buffer grow without bound.
      if (received.size() - start > limits.head_bytes) return refused(std::move(frame), 431, too_long);
      return frame;
    }
    if (end + 1 - start > limits.head_bytes) return refused(std::move(frame), 431, too_long);
    if (received[end - 1] != '\r' || end == position) {
      return refused(std::move(frame), 400, "the lines of a request must end in CR LF");
    }
    const std::string_view field = received.substr(position, end - 1 - position);
    position = end + 1;
    // The blank line ends the head. `position` has already moved past it and stands at the first
    // byte of the body.
    if (field.empty()) break;
    // The blank line has left the loop by now and is not counted: with the default limit, 64
    // fields pass and the 65th is refused.
    if (++fields > limits.header_fields) {
      return refused(std::move(frame), 431,
                     "more than " + std::to_string(limits.header_fields) + " header fields");
    }
    if (field.front() == ' ' || field.front() == '\t') {
      return refused(std::move(frame), 400, "a header field is folded over two lines");
    }
    const std::size_t colon = field.find(':');
    const std::string_view name = field.substr(0, colon);
    // A blank is not a token character, so "Host : x" is refused as well as a line without a colon
    // or with nothing before it.
    if (colon == std::string_view::npos || !is_token(name)) {
      return refused(std::move(frame), 400, "malformed header field (expected NAME: VALUE)");
    }
    const std::string_view value = trimmed(field.substr(colon + 1));
    if (!is_field_value(value)) {
      return refused(std::move(frame), 400, "a header field's value holds a control character");
    }
    if (same_name(name, "host")) ++hosts;
    if (same_name(name, "transfer-encoding")) transfer_coding = true;
    if (same_name(name, "content-length")) {
      const auto length = content_length(value);
      // A repeated Content-Length is accepted if it gives the same number; two different ones
      // would leave the end of the body in doubt.
      if (!length || (body && *body != *length)) {
        return refused(std::move(frame), 400, "malformed Content-Length");
      }
      body = length;
    }
  }
  // HTTP/1.0 requests may come without Host, but two Host fields are refused in either version.
  if (hosts > 1 || (http_1_1 && hosts == 0)) {
    return refused(std::move(frame), 400, hosts > 1 ? "more than one Host header field" : "no Host header field");
  }
  // Transfer-Encoding is refused even beside a Content-Length, so from here on the body's length
  // depends on that one number, 0 when it is not given.
  if (transfer_coding) {
    return refused(std::move(frame), 411, "a request body must come with a Content-Length (no Transfer-Encoding)");
  }
  const std::size_t body_bytes = body.value_or(0);
  // This comes before the wait for the body, so an oversized one is refused on its announced
  // length alone.
  if (body_bytes > limits.body_bytes) {
    return refused(std::move(frame), 413,
                   "the request body is longer than " + std::to_string(limits.body_bytes) + " bytes");
  }
  if (received.size() - position < body_bytes) {
    frame.head_complete = true;
    return frame;
  }
  frame.kind = Kind::complete;
  // The length counts from the start of `received`, leading blank lines included: "\r\nGET /
  // HTTP/1.0\r\n\r\n" gives 2 + 16 + 2 = 20. Bytes after it belong to the next request.
  frame.length = position + body_bytes;
  return frame;
}

// `request` must be one that frame_request found complete: the loop relies on a blank line ending
// the head, and on each line of it ending in CR LF.
std::string request_for_library(std::string_view request) {
  std::size_t position = 0;
  while (request.substr(position, 2) == "\r\n") position += 2;  // the blank lines before it
  // The search starts after the leading blank lines, as two of those in a row would look like the
  // end of the head.
  const std::size_t head_end = request.find("\r\n\r\n", position);
  std::string out;
  out.reserve(request.size());
  while (position < head_end) {
    const std::size_t end = request.find("\r\n", position);
    const std::string_view line = request.substr(position, end + 2 - position);
    const std::string_view name = line.substr(0, line.find(':'));
    // The request line passes through this test too, but its part before any colon holds a space
    // and so matches none of the names.
    if (!same_name(name, "accept-encoding") && !same_name(name, "range") && !same_name(name, "if-range")) out += line;
    position = end + 2;
  }
  // The loop stops just past the last header line, so this adds the blank line that ends the head
  // and then the body.
  out += request.substr(position);
  return out;
}

}  // namespace tw::serve
