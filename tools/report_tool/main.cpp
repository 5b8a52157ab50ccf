// tidewicker-report: the day's answers in words for a place and a run of
// days (sun and moon, the moon's phase, high and low waters, the best
// fishing periods and a rating) as a table, CSV, JSON or iCalendar; and the
// places of a name (--search) or the tide stations near a point (--near).
//
// Exit status (tools/batch/batch_front.h): 0 on success, 1 when the output
// cannot be written, 2 for a malformed or out-of-range argument or an
// unknown place (one line on standard error).  The output goes through the
// output routine (platform/output_file.h): nothing is left behind when it
// fails.
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/output_file.h"
#include "report/day_report.h"
#include "report/report_formats.h"
#include "tools/batch/batch_front.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/options.h"
#include "tools/report_tool/place_lists.h"

namespace {

using tw::batch::EXIT_OUTPUT_ERROR;
using tw::batch::EXIT_USAGE_ERROR;
constexpr std::size_t NEAREST_STATIONS = 10;

void report_error(const std::string& message) { tw::batch::report("tidewicker-report", message); }

// The DTSTAMP of a calendar: SOURCE_DATE_EPOCH when set (reproducible
// output), else now.
std::int64_t calendar_stamp() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != nullptr && *end == '\0' && seconds >= 0) return seconds;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::string report_bytes(const tw::report_tool::ReportToolOptions& options, std::string& refused) {
  using namespace tw;
  front_end::ResolvedPlace place;
  refused = front_end::resolve_place(options.where, place);
  if (!refused.empty()) return {};
  if (!place.warning.empty()) report_error(place.warning);
  const std::vector<DayReport> days =
      compute_report(place.settings, place.tide_station, options.days, platform::local_time);
  const ReportPlace where =
      report_place(place.settings, place.tide_station, place.by_coordinates, place.harmonic_record);
  switch (options.format) {
    case report_tool::Format::text: return platform::utf8_from_cp437(report_text(where, days));
    case report_tool::Format::csv: return report_csv(where, days);
    case report_tool::Format::json: return report_json(where, days).dump(2) + "\n";
    case report_tool::Format::ics: return report_ics(where, days, calendar_stamp());
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::report_tool;
  tw::batch::ignore_broken_pipes();
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ReportToolOptions& options = *command_line.options;

  std::string bytes;
  if (options.search) {
    bytes = search_list(*options.search, tw::rank_places_by_name(*options.search), options.format);
  } else if (options.near) {
    bytes = near_list(*options.near, tw::nearest_tide_stations(options.near->latitude, options.near->longitude,
                                                                NEAREST_STATIONS),
                      options.format);
  } else {
    std::string refused;
    bytes = report_bytes(options, refused);
    if (!refused.empty()) {
      report_error(refused);
      return EXIT_USAGE_ERROR;
    }
  }
  tw::batch::remove_stale_temporaries_of({&options.out_path});
  if (const std::string failed = tw::platform::write_output_file(options.out_path, bytes); !failed.empty()) {
    report_error((options.out_path == "-" ? std::string("standard output: ") : tw::batch::quoted("--out", options.out_path)) +
                 failed);
    return EXIT_OUTPUT_ERROR;
  }
  return 0;
}
