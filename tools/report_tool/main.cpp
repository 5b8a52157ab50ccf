// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-report: the day's answers in words for a place and a run of
// days (sun and moon, the moon's phase, high and low waters, the best
// fishing periods and a rating) as a table, CSV, JSON or iCalendar; and the
// places of a name (--search) or the tide stations near a point (--near).
//
// Exit status (tools/front_end/batch_front.h): 0 on success, 1 when the output
// cannot be written (or the program fails within), 2 for a malformed or
// out-of-range argument or setting or an unknown place (one line on
// standard error).  The output goes through the output routine
// (platform/output_file.h): nothing is left behind when it fails.
#include <string>

#include "platform/output_file.h"
#include "tools/front_end/batch_front.h"
#include "tools/report_tool/options.h"
#include "tools/report_tool/report_answer.h"

namespace {

void report_error(const std::string& message) { tw::batch::report("tidewicker-report", message); }

int report_tool(int argc, char** argv) {
  using namespace tw::report_tool;
  tw::batch::ignore_broken_pipes();
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ReportToolOptions& options = *command_line.options;
  // A month of days or more works through a few megabytes.
  if (options.days >= 28) tw::batch::use_large_heap();

  const Answer reply = answer(options);
  if (!reply.refused.empty()) {
    report_error(reply.refused);
    return tw::batch::EXIT_USAGE_ERROR;
  }
  if (!reply.warning.empty()) report_error(reply.warning);
  tw::batch::remove_stale_temporaries_of({&options.out_path});
  if (const std::string failed = tw::platform::write_output_file(options.out_path, reply.bytes); !failed.empty()) {
    report_error((options.out_path == "-" ? std::string("standard output: ") : tw::batch::quoted("--out", options.out_path)) +
                 failed);
    return tw::batch::EXIT_OUTPUT_ERROR;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tw::batch::run_catching("tidewicker-report", report_tool, argc, argv); }
