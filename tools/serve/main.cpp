// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-serve: Tidewicker's page and answers over HTTP, on the same
// engines and the same front end as tidewicker-report and tidewicker-chart.
// It listens on 127.0.0.1:8080 unless --listen says otherwise, says where
// on one line, logs every request in the common log format on standard
// error and writes nothing else.  SIGTERM and SIGINT stop it once the
// requests in hand are answered.
//
// Exit status (tools/front_end/batch_front.h): 0 after a stop, 1 when it cannot
// listen, 2 for a bad argument or setting (TIDEWICKER_NOW, TIDEWICKER_TIDES)
// or a profile that cannot be read.
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "places/user_profile_text.h"
#include "platform/clock.h"
#include "settings/prediction_date.h"
#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/report_answer.h"
#include "tools/serve/http_server.h"
#include "tools/serve/respond.h"
#include "tools/serve/serve_options.h"

namespace {

constexpr const char* PROGRAM = "tidewicker-serve";
// A profile is under a kilobyte; only this much of a file is read.
constexpr std::size_t PROFILE_BYTES_READ = 1 << 20;

tw::serve::HttpServer* running_server = nullptr;

extern "C" void stop_serving(int) {
  if (running_server != nullptr) running_server->stop();
}

// The special places of the profile at `path`; "" or why it cannot be read.
std::string read_special_places(const std::string& path, tw::SpecialPlaces& special_places) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return tw::batch::quoted("--profile", path) + "cannot be read";
  std::string text(PROFILE_BYTES_READ, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return tw::batch::quoted("--profile", path) + "cannot be read";
  text.resize(static_cast<std::size_t>(in.gcount()));
  special_places = tw::parse_profile_text(text).special_places;
  return {};
}

// The settings of the environment, checked once at start: the clock
// (TIDEWICKER_NOW) and the zone (TZ) as the other programs read them, and
// the tides of a question that names none (TIDEWICKER_TIDES), which would
// otherwise refuse every such question as if the client had asked wrongly.
// "" or the one-line message refusing a setting.
std::string read_settings() {
  if (std::string refused = tw::front_end::read_environment(PROGRAM); !refused.empty()) return refused;
  const char* tides = std::getenv("TIDEWICKER_TIDES");
  if (tides != nullptr && *tides != '\0' && !tw::parse_tide_choice(tides)) {
    return "TIDEWICKER_TIDES=" + tw::batch::shown(tides) + ": expected noaa or 1994";
  }
  return {};
}

unsigned default_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores < 2 ? 2 : cores > 16 ? 16 : cores;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::serve;
  tw::batch::ignore_broken_pipes();
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ServeOptions& options = *command_line.options;
  if (const std::string refused = read_settings(); !refused.empty()) {
    tw::batch::report(PROGRAM, refused);
    return tw::batch::EXIT_USAGE_ERROR;
  }

  static tw::SpecialPlaces special_places;  // place names point into it while serving
  if (options.profile) {
    if (const std::string refused = read_special_places(*options.profile, special_places); !refused.empty()) {
      tw::batch::report(PROGRAM, refused);
      return tw::batch::EXIT_USAGE_ERROR;
    }
  }
  const auto stamp = tw::report_tool::calendar_stamp();  // the DTSTAMP of every calendar it serves
  if (!stamp.value) {
    tw::batch::report(PROGRAM, stamp.error);
    return tw::batch::EXIT_USAGE_ERROR;
  }
  const ServeContext context{&special_places, *stamp.value, tw::platform::now_unix_seconds};

  ServerLimits limits;
  limits.workers = options.workers != 0 ? options.workers : default_workers();
  HttpServer server(
      limits, [&context](const httplib::Request& request, httplib::Response& response) { respond(request, response, context); },
      SECURITY_HEADERS);
  if (const std::string failed = server.listen(options.listen); !failed.empty()) {
    tw::batch::report(PROGRAM, "cannot listen on " + options.listen.host + ":" + std::to_string(options.listen.port) +
                                   ": " + failed);
    return tw::batch::EXIT_OUTPUT_ERROR;
  }
  running_server = &server;
  struct sigaction stop {};
  stop.sa_handler = stop_serving;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);

  tw::batch::report(PROGRAM, "listening on " + server.url() + " (" + std::to_string(limits.workers) + " workers)");
  server.run();
  running_server = nullptr;
  tw::batch::report(PROGRAM, "stopped");
  return 0;
}
