// SPDX-License-Identifier: GPL-2.0-or-later
// The server's connections: a listening socket, one thread that accepts
// connections and reads their requests without blocking, and a bounded
// pool of workers that answer whole requests.  The HTTP library
// (cpp-httplib) parses each request and writes its answer; everything
// before that is bounded here:
//   - a request must arrive whole, request line, header fields and body,
//     within `request_timeout` of its first byte, and within the sizes of
//     RequestLimits (request_frame.h); a slow client is answered 408 and
//     dropped, an oversized request 414, 431 or 413, and neither holds a
//     worker while it sends;
//   - a connection with no request under way is closed after
//     `idle_timeout`;
//   - at most `connections` are open at once (more are answered 503);
//   - `workers` threads answer requests, each one whole request at a time.
// stop() (safe in a signal handler) stops accepting, drops the connections
// that are waiting, answers the requests that have arrived whole, each
// with "Connection: close", and then run() returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

#include "tools/serve/request_frame.h"

namespace tw::serve {

struct ServerLimits {
  RequestLimits request;
  std::chrono::milliseconds request_timeout{10'000};  // a request's bytes, from the first to the last
  std::chrono::milliseconds idle_timeout{5'000};      // a connection between requests
  std::chrono::milliseconds write_timeout{10'000};    // to send one answer
  std::size_t connections = 512;                      // open at once
  std::size_t requests_per_connection = 1000;
  unsigned workers = 4;
};

// A numeric IPv4 or IPv6 address (without brackets) and a port, 0 for any free one.
struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 8080;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class HttpServer {
 public:
  // `handler` answers every request the framing lets through (GET and
  // HEAD); `headers` go on every answer, the server's own refusals too.
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  HttpServer(ServerLimits limits, Handler handler, HeaderList headers);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Opens the listening socket: "" or the reason it cannot be opened.
  std::string listen(const ListenAddress& address);
  // Where it listens: "http://127.0.0.1:8080/", the port the system chose for 0.
  std::string url() const;

  // Serves until stop(), then finishes as described above.
  void run();
  // From any thread or a signal handler.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tw::serve
