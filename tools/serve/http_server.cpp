// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "tools/serve/access_log.h"

namespace tw::serve {

namespace {

using Clock = std::chrono::steady_clock;

// How long a connection that has been answered for the last time may take
// to close its side, while the server reads and drops what it still sends
// (closing at once could make the client's system throw the answer away).
constexpr std::chrono::milliseconds LINGER{2'000};
// How often the waiting connections' deadlines are looked at.
constexpr int SWEEP_MS = 100;
constexpr std::size_t READ_CHUNK = 16 * 1024;

struct Connection {
  int fd = -1;
  std::string remote_ip, local_ip;
  int remote_port = 0, local_port = 0;
  std::string input;  // received and not yet answered
  Clock::time_point deadline;
  bool request_started = false;  // the deadline is the request's, not the idle one
  bool awaiting_body = false;    // the request's head is whole, its body still coming
  bool closing = false;          // answered for the last time and shut for writing
  bool peer_closed = false;      // the client has shut its side after sending
  std::size_t served = 0;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

using ConnectionPtr = std::unique_ptr<Connection>;

// The bytes of one whole request for the HTTP library to read, and the
// answer it writes, kept to be sent at once.
class RequestStream final : public httplib::Stream {
 public:
  RequestStream(std::string_view request, const Connection& connection, std::string& answer)
      : request_(request), connection_(connection), answer_(answer) {}

  bool is_readable() const override { return position_ < request_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - position_);
    std::memcpy(ptr, request_.data() + position_, n);
    position_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    answer_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = connection_.remote_ip;
    port = connection_.remote_port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = connection_.local_ip;
    port = connection_.local_port;
  }
  socket_t socket() const override { return connection_.fd; }

 private:
  std::string_view request_;
  std::size_t position_ = 0;
  const Connection& connection_;
  std::string& answer_;
};

// What the HTTP library answered, for the log: its logger runs on the
// worker's thread at the end of each answer.
struct Answered {
  int status = 0;
  std::size_t body_bytes = 0;
};
thread_local Answered answered;

// The HTTP library as the parser of requests and the writer of answers.
class RequestProcessor final : public httplib::Server {
 public:
  bool process(httplib::Stream& stream, bool close_connection, bool& connection_closed) {
    return process_request(stream, close_connection, connection_closed, nullptr);
  }
};

const char* reason_phrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
  }
  return "Error";
}

// An answer of the server's own, before or instead of a request: a JSON
// error, and the connection closes after it.
std::string refusal(int status, std::string_view message, const HeaderList& headers) {
  const std::string body = nlohmann::json{{"error", message}}.dump() + "\n";
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n";
  if (status == 405) out += "Allow: GET, HEAD\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  return out + "\r\n" + body;
}

std::int64_t unix_now() { return static_cast<std::int64_t>(std::time(nullptr)); }

void log_answer(const Connection& c, std::string_view request_line, int status, std::size_t body_bytes) {
  write_log_line(log_line({c.remote_ip, unix_now(), request_line, status, body_bytes}));
}

// Sends all of `bytes` by `deadline`; false when the client does not take them.
bool send_all(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Sends what fits now, without waiting (the server's short refusals).
void send_now(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void numeric_address(const sockaddr_storage& address, std::string& ip, int& port) {
  char host[NI_MAXHOST] = "", service[NI_MAXSERV] = "";
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

}  // namespace

struct HttpServer::State {
  ServerLimits limits;
  Handler handler;
  HeaderList headers;
  RequestProcessor processor;
  int listen_fd = -1, epoll_fd = -1, wake_fd = -1;
  std::string url;
  std::atomic<bool> stop_asked{false};

  // The accepting thread's own: connections waiting for bytes.
  std::unordered_map<int, ConnectionPtr> waiting;
  bool stopping = false;
  bool accepting = true;
  std::size_t open = 0;  // connections open, waiting or with a worker

  // Shared with the workers, under `mutex`.
  std::mutex mutex;
  std::condition_variable work_ready;
  std::deque<ConnectionPtr> work;        // whole requests to answer
  std::vector<ConnectionPtr> returned;   // answered, back to wait for more
  std::size_t busy = 0;                  // workers answering
  bool workers_stop = false;
  std::atomic<bool> closing_all{false};  // answers close their connections
  std::vector<std::thread> workers;

  State(ServerLimits l, Handler h, HeaderList hs) : limits(l), handler(std::move(h)), headers(std::move(hs)) {}
  ~State() {
    for (int fd : {listen_fd, epoll_fd, wake_fd}) {
      if (fd >= 0) ::close(fd);
    }
  }

  void wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_fd, &one, sizeof one);
  }

  void watch(Connection& c) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = c.fd;
    ::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, c.fd, &e);
  }

  void drop(int fd) {
    ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
    waiting.erase(fd);
    --open;
  }

  // Answered for the last time: shut for writing, then read and drop what
  // the client still sends until it closes (or LINGER is over).
  void linger(Connection& c) {
    ::shutdown(c.fd, SHUT_WR);
    c.closing = true;
    c.input.clear();
    c.deadline = Clock::now() + LINGER;
  }

  void refuse(Connection& c, int status, std::string_view message, std::string_view request_line) {
    send_now(c.fd, refusal(status, message, headers));
    log_answer(c, request_line, status, 0);
    linger(c);
  }

  bool worth_framing(const Connection& c, std::size_t before) const;
  void accept_all();
  void read_from(Connection& c);
  void take_returned();
  void sweep();
  void begin_stopping();
  void work_loop();
  ConnectionPtr answer(ConnectionPtr c);
};

HttpServer::HttpServer(ServerLimits limits, Handler handler, HeaderList headers)
    : state_(std::make_unique<State>(limits, std::move(handler), std::move(headers))) {
  State& s = *state_;
  s.processor.set_default_headers(httplib::Headers(s.headers.begin(), s.headers.end()));
  s.processor.set_keep_alive_max_count(s.limits.requests_per_connection);
  s.processor.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(s.limits.idle_timeout).count());
  s.processor.set_payload_max_length(s.limits.request.body_bytes);
  s.processor.set_pre_routing_handler([&s](const httplib::Request& request, httplib::Response& response) {
    s.handler(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  s.processor.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content(nlohmann::json{{"error", "the server failed to answer"}}.dump() + "\n", "application/json");
  });
  s.processor.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    answered.status = response.status;
    answered.body_bytes = request.method == "HEAD" ? 0 : response.body.size();
  });
}

HttpServer::~HttpServer() = default;

std::string HttpServer::listen(const ListenAddress& address) {
  State& s = *state_;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  if (const int e = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); e != 0) {
    return std::string("not an address: ") + ::gai_strerror(e);
  }
  const int family = found->ai_family;
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    ::freeaddrinfo(found);
    return std::strerror(errno);
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // [::] is IPv6 alone; 0.0.0.0 is the IPv4 network.
  if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  const bool bound = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0;
  ::freeaddrinfo(found);
  if (!bound) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    return why;
  }
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  std::string ip;
  int bound_port = 0;
  numeric_address(local, ip, bound_port);
  s.url = "http://" + (family == AF_INET6 ? "[" + ip + "]" : ip) + ":" + std::to_string(bound_port) + "/";
  s.listen_fd = fd;
  return {};
}

std::string HttpServer::url() const { return state_->url; }

void HttpServer::stop() {
  state_->stop_asked = true;
  if (state_->wake_fd >= 0) state_->wake();
}

void HttpServer::State::accept_all() {
  while (accepting) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(listen_fd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: stop accepting until the next sweep.
        ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, listen_fd, nullptr);
        accepting = false;
      }
      return;
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    numeric_address(address, c->remote_ip, c->remote_port);
    sockaddr_storage local{};
    socklen_t local_length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length);
    numeric_address(local, c->local_ip, c->local_port);
    if (open >= limits.connections) {
      send_now(fd, refusal(503, "too many connections; try again", headers));
      log_answer(*c, "", 503, 0);
      continue;  // closed with c
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    c->deadline = Clock::now() + limits.idle_timeout;
    ++open;
    watch(*c);
    waiting.emplace(fd, std::move(c));
  }
}

// Whether the bytes that came since `before` can change what the request's
// frame says: only a line's end, a body's bytes, or a size limit passed
// can.  Framing again only then keeps a client that sends its head a byte
// at a time from making the server read the whole head again each time.
bool HttpServer::State::worth_framing(const Connection& c, std::size_t before) const {
  if (c.awaiting_body || c.peer_closed) return true;
  if (std::string_view(c.input).substr(before).find('\n') != std::string_view::npos) return true;
  const auto passed = [&](std::size_t limit) { return before <= limit && c.input.size() > limit; };
  return passed(limits.request.request_line_bytes + 1) || passed(limits.request.head_bytes);
}

void HttpServer::State::read_from(Connection& c) {
  // Enough for the largest request the limits allow, and blank lines before it.
  const std::size_t room = limits.request.head_bytes + limits.request.body_bytes + READ_CHUNK;
  char buffer[READ_CHUNK];
  const std::size_t before = c.input.size();
  std::size_t dropped = 0;
  for (;;) {
    const std::size_t wanted = c.closing ? sizeof buffer : std::min(sizeof buffer, room - c.input.size());
    // What a closing client still sends is dropped a little at a time: a
    // client that sends without end must not hold this thread.
    if (wanted == 0 || dropped > 4 * READ_CHUNK) break;
    const ssize_t n = ::recv(c.fd, buffer, wanted, 0);
    if (n > 0) {
      if (c.closing) {
        dropped += static_cast<std::size_t>(n);
      } else {
        c.input.append(buffer, static_cast<std::size_t>(n));
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    c.peer_closed = true;  // the end, or an error: nothing more will come
    break;
  }
  if (c.closing) {
    if (c.peer_closed) drop(c.fd);
    return;
  }
  if (!c.request_started && c.input.find_first_not_of("\r\n") != std::string::npos) {
    c.request_started = true;  // the request's first byte: its time runs from here
    c.deadline = Clock::now() + limits.request_timeout;
  }
  if (!worth_framing(c, before)) return;
  const RequestFrame frame = frame_request(c.input, limits.request);
  switch (frame.kind) {
    case RequestFrame::Kind::incomplete:
      if (c.peer_closed) {
        drop(c.fd);
      } else {
        c.awaiting_body = frame.head_complete;
      }
      return;
    case RequestFrame::Kind::refused:
      refuse(c, frame.status, frame.message, frame.request_line);
      if (c.peer_closed) drop(c.fd);
      return;
    case RequestFrame::Kind::complete: {
      c.awaiting_body = false;
      const int fd = c.fd;
      ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
      ConnectionPtr whole = std::move(waiting.at(fd));
      waiting.erase(fd);
      {
        std::lock_guard lock(mutex);
        work.push_back(std::move(whole));
      }
      work_ready.notify_one();
      return;
    }
  }
}

void HttpServer::State::take_returned() {
  std::vector<ConnectionPtr> back;
  {
    std::lock_guard lock(mutex);
    back.swap(returned);
  }
  for (ConnectionPtr& c : back) {
    if (c->fd < 0 || (stopping && !c->closing)) {
      --open;
      continue;
    }
    watch(*c);
    const int fd = c->fd;
    Connection& kept = *c;
    waiting.emplace(fd, std::move(c));
    // Bytes of the next request that came with the last one.
    if (!kept.closing && !kept.input.empty()) read_from(kept);
  }
}

void HttpServer::State::sweep() {
  if (!accepting && !stopping) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = listen_fd;
    accepting = ::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, listen_fd, &e) == 0;
  }
  const auto now = Clock::now();
  std::vector<int> expired;
  for (const auto& [fd, c] : waiting) {
    if (c->deadline <= now) expired.push_back(fd);
  }
  for (const int fd : expired) {
    Connection& c = *waiting.at(fd);
    if (c.request_started && !c.closing) {
      refuse(c, 408, "the request did not arrive in time", frame_request(c.input, limits.request).request_line);
    } else {
      drop(fd);
    }
  }
}

void HttpServer::State::begin_stopping() {
  stopping = true;
  ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, listen_fd, nullptr);
  ::close(listen_fd);
  listen_fd = -1;
  accepting = false;
  closing_all = true;
  // Connections between requests, or with a request not yet whole, go now;
  // the requests the workers hold are answered.
  std::vector<int> all;
  for (const auto& [fd, c] : waiting) all.push_back(fd);
  for (const int fd : all) drop(fd);
}

ConnectionPtr HttpServer::State::answer(ConnectionPtr c) {
  for (;;) {
    const RequestFrame frame = frame_request(c->input, limits.request);
    if (frame.kind == RequestFrame::Kind::incomplete) {
      c->request_started = frame.started;
      c->awaiting_body = frame.head_complete;
      c->deadline = Clock::now() + (frame.started ? limits.request_timeout : limits.idle_timeout);
      return c;
    }
    if (frame.kind == RequestFrame::Kind::refused) {
      send_all(c->fd, refusal(frame.status, frame.message, headers), Clock::now() + limits.write_timeout);
      log_answer(*c, frame.request_line, frame.status, 0);
      linger(*c);
      return c;
    }
    const bool last = closing_all || c->peer_closed || c->served + 1 >= limits.requests_per_connection;
    std::string out;
    const std::string request = request_for_library(std::string_view(c->input).substr(0, frame.length));
    RequestStream stream(request, *c, out);
    bool client_closes = false;
    answered = {};
    processor.process(stream, last, client_closes);
    const bool sent = send_all(c->fd, out, Clock::now() + limits.write_timeout);
    log_answer(*c, frame.request_line, answered.status, answered.body_bytes);
    c->input.erase(0, frame.length);
    ++c->served;
    if (!sent) {
      ::close(c->fd);
      c->fd = -1;
      return c;
    }
    if (last || client_closes) {
      linger(*c);
      return c;
    }
  }
}

void HttpServer::State::work_loop() {
  for (;;) {
    ConnectionPtr c;
    {
      std::unique_lock lock(mutex);
      work_ready.wait(lock, [&] { return !work.empty() || workers_stop; });
      if (work.empty()) return;
      c = std::move(work.front());
      work.pop_front();
      ++busy;
    }
    c = answer(std::move(c));
    {
      std::lock_guard lock(mutex);
      returned.push_back(std::move(c));
      --busy;
    }
    wake();
  }
}

void HttpServer::run() {
  State& s = *state_;
  s.epoll_fd = ::epoll_create1(EPOLL_CLOEXEC);
  s.wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  for (const int fd : {s.listen_fd, s.wake_fd}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    ::epoll_ctl(s.epoll_fd, EPOLL_CTL_ADD, fd, &e);
  }
  // The workers take no signals: they reach the thread that serves.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  for (unsigned i = 0; i < s.limits.workers; ++i) s.workers.emplace_back([&s] { s.work_loop(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (s.stop_asked) s.wake();

  std::vector<epoll_event> events(64);
  auto next_sweep = Clock::now();
  for (;;) {
    const int n = ::epoll_wait(s.epoll_fd, events.data(), static_cast<int>(events.size()), SWEEP_MS);
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<std::size_t>(i)].data.fd;
      if (fd == s.wake_fd) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = ::read(s.wake_fd, &count, sizeof count);
      } else if (fd == s.listen_fd) {
        s.accept_all();
      } else if (const auto found = s.waiting.find(fd); found != s.waiting.end()) {
        s.read_from(*found->second);
      }
    }
    s.take_returned();
    if (s.stop_asked && !s.stopping) s.begin_stopping();
    if (Clock::now() >= next_sweep) {
      s.sweep();
      next_sweep = Clock::now() + std::chrono::milliseconds(SWEEP_MS);
    }
    if (s.stopping) {
      std::lock_guard lock(s.mutex);
      if (s.work.empty() && s.busy == 0 && s.returned.empty()) break;
    }
  }
  {
    std::lock_guard lock(s.mutex);
    s.workers_stop = true;
  }
  s.work_ready.notify_all();
  for (std::thread& t : s.workers) t.join();
  s.workers.clear();
  s.waiting.clear();
}

}  // namespace tw::serve
