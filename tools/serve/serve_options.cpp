// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/serve_options.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>

#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"

namespace tw::serve {

namespace {

// Reads the server's command line into ServeOptions, or into the exit code to end with. CLI11 only
// collects the option values as text; the functions here check them afterwards, so that each
// refusal names its option and says what was expected. An option that is not given leaves the
// default of ServeOptions in place.
constexpr std::string_view PROGRAM = "tidewicker-serve";
using front_end::refuse;

// 0 is refused here although ServeOptions uses it for the automatic choice; that choice is made by
// leaving the option out.
front_end::Checked<unsigned> parse_workers(const std::string& text) {
  const auto n = front_end::parse_int(text);
  if (!n || *n < 1 || *n > static_cast<int>(MOST_WORKERS)) {
    return refuse<unsigned>(batch::quoted("--workers", text) + "expected a number from 1 to " +
                            std::to_string(MOST_WORKERS));
  }
  return {static_cast<unsigned>(*n), {}};
}

}  // namespace

front_end::Checked<ListenAddress> parse_listen(const std::string& text) {
  const std::string where = batch::quoted("--listen", text);
  // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
  // splits into "[::1]" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return refuse<ListenAddress>(where + "expected ADDRESS:PORT");
  std::string host = text.substr(0, colon);
  // The size test comes first because front() and back() need a non-empty string, and the host is
  // empty in ":8080".
  const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
  if (bracketed) host = host.substr(1, host.size() - 2);
  unsigned char address[16];
  const bool v4 = !bracketed && inet_pton(AF_INET, host.c_str(), address) == 1;
  const bool v6 = bracketed && inet_pton(AF_INET6, host.c_str(), address) == 1;
  if (!v4 && !v6) {
    return refuse<ListenAddress>(where + "expected a numeric IPv4 address (127.0.0.1) or an IPv6 address in "
                                         "brackets ([::1]) before the port");
  }
  const std::string port_text = text.substr(colon + 1);
  const auto port = front_end::parse_int(port_text);
  // A leading minus is tested apart from the range, because "-0" has the value 0 and the range
  // alone would not tell it from "0".
  if (!port || *port < 0 || *port > 65535 || port_text.empty() || port_text[0] == '-') {
    return refuse<ListenAddress>(where + "expected a port from 0 (any free one) to 65535");
  }
  // The host is kept as text without its brackets.
  return {ListenAddress{host, *port}, {}};
}

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"A web page and web answers of Tidewicker for the browsers of this computer (or of a network "
               "with --listen): a place search, the chart, the day's table with its tides and best fishing "
               "periods, the ratings of seven days, and calendars to subscribe to.",
               std::string(PROGRAM)};
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  app.footer(R"(Environment:
  TIDEWICKER_NOW        the clock's time, as UT (2027-01-05T14:00Z): today for
                        a question without a date; unset: the system's clock
  TIDEWICKER_TIDES      the tides at tide stations when a question has no
                        tides: noaa or 1994
  TZ                    the local-time rule for daylight-saving time; unset
                        (or naming no zone): United States Eastern rules
  SOURCE_DATE_EPOCH     the Last-Modified of the answers and the DTSTAMP of the
                        calendars (seconds since 1970); unset: the start

Exit status: 0 stopped by SIGTERM or SIGINT, 1 the address cannot be listened
on, 2 a bad argument or setting or a profile that cannot be read.)");
  // CLI11 holds references to these strings and fills them when the command line is parsed, so
  // they must live until parse_or_exit returns.
  std::string listen_text, profile_path, workers_text;
  app.add_option("--listen", listen_text,
                 "where to listen: a numeric IPv4 address or an IPv6 address in brackets, and a port (0: any free "
                 "one); default 127.0.0.1:8080, this computer only")
      ->type_name("ADDR:PORT");
  app.add_option("--profile", profile_path,
                 "a user profile (userpro.fil) whose special places the search offers too; read once, never "
                 "written")
      ->type_name("FILE");
  app.add_option("--workers", workers_text,
                 "how many requests are answered at once, 1 to " + std::to_string(MOST_WORKERS) +
                     "; default the computer's cores, 2 to 16")
      ->type_name("N");
  // A value here means that the run is over, as after --help or a usage error, and the caller is
  // to exit with it.
  if (const std::optional<int> ended = front_end::parse_or_exit(app, argc, argv, PROGRAM)) return {std::nullopt, *ended};

  auto fail = [](const std::string& message) {
    batch::report(PROGRAM, message);
    return ParsedCommandLine{std::nullopt, batch::EXIT_USAGE_ERROR};
  };
  ServeOptions options;
  // Whether the option was given is asked of CLI11, not judged from the text. An empty value thus
  // reaches parse_listen and is refused for lack of a colon, where otherwise the default address
  // would quietly be used.
  if (app.count("--listen") > 0) {
    const auto listen = parse_listen(listen_text);
    if (!listen.value) return fail(listen.error);
    options.listen = *listen.value;
  }
  if (app.count("--profile") > 0) {
    // Only an empty name is refused at this point; the file itself is not opened here.
    if (profile_path.empty()) return fail("--profile: FILE must not be empty");
    options.profile = profile_path;
  }
  if (app.count("--workers") > 0) {
    const auto workers = parse_workers(workers_text);
    if (!workers.value) return fail(workers.error);
    options.workers = *workers.value;
  }
  return {options, 0};
}

}  // namespace tw::serve
