// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-chart: computes and draws a Tidewicker chart for a place and a
// date without showing it: its data as JSON, the picture as PNG, the
// printer's byte stream.
//
// Exit status (tools/batch/batch_front.h): 0 on success, 1 when an output
// cannot be written (or the print job or the program fails within), 2 for a malformed or
// out-of-range argument or an unknown place (one line on standard error).
// Every output goes through the output routine (platform/output_file.h).
#include <string>

#include "platform/output_file.h"
#include "platform/screen_dump.h"
#include "tools/batch/batch_front.h"
#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/chart_place.h"
#include "tools/chart_tool/json_output.h"
#include "tools/chart_tool/options.h"
#include "tools/chart_tool/print_output.h"
#include "tools/chart_tool/system_print_output.h"
#include "tools/chart_tool/vector_output.h"

namespace {

using tw::batch::EXIT_OUTPUT_ERROR;
using tw::batch::EXIT_USAGE_ERROR;
using tw::batch::quoted;

void report(const std::string& message) { tw::batch::report("tidewicker-chart", message); }

// Writes a whole document through the output routine; false after saying
// why it could not be written.
bool write_document(const char* option, const std::string& path, const std::string& text) {
  const std::string error = tw::platform::write_output_file(path, text);
  if (error.empty()) return true;
  report(quoted(option, path) + error);
  return false;
}

int chart_tool(int argc, char** argv) {
  using namespace tw::chart_tool;
  tw::batch::ignore_broken_pipes();
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ChartToolOptions& options = *command_line.options;
  if (options.constituents) {
    tw::batch::remove_stale_temporaries_of({&options.constituents->path});
    const std::string text = tw::batch::json_document(constituents_json(options.constituents->year));
    return write_document("--constituents", options.constituents->path, text) ? 0 : EXIT_OUTPUT_ERROR;
  }

  ChartPlace place;
  if (const std::string refused = resolve_chart_place(options, place); !refused.empty()) {
    report(refused);
    return EXIT_USAGE_ERROR;
  }
  if (!place.warning.empty()) report(place.warning);
  tw::batch::remove_stale_temporaries_of({options.json_path ? &*options.json_path : nullptr,
                                          options.png_path ? &*options.png_path : nullptr,
                                          options.svg_path ? &*options.svg_path : nullptr,
                                          options.pdf_path ? &*options.pdf_path : nullptr,
                                          options.print ? &options.print->out_path : nullptr});
  const auto data = compute_chart_data(options, place);

  int status = 0;
  if (options.json_path) {
    const std::string text = tw::batch::json_document(chart_json(place, *data));
    if (!write_document("--json", *options.json_path, text)) status = EXIT_OUTPUT_ERROR;
  }
  auto check = [&status](const std::string& failed) {
    if (failed.empty()) return;
    report(failed);
    status = EXIT_OUTPUT_ERROR;
  };
  if (options.png_path && png_from_vector(options)) {
    check(write_scaled_png(options, *data->vector));
  } else if (options.png_path) {
    std::string error;
    if (!tw::platform::write_png(*data->picture, *options.png_path, error)) {
      check(quoted("--png", *options.png_path) + error);
    }
  }
  if (options.svg_path) check(write_svg(options, *data->vector));
  if (options.pdf_path) check(write_pdf(options, *data->vector));
  if (options.print) {
    if (const std::string failed = print_picture(*data->picture, options.print->model, options.print->out_path);
        !failed.empty()) {
      report(failed);
      status = EXIT_OUTPUT_ERROR;
    }
  }
  if (options.system_printer) {
    std::string sent;
    check(print_on_system_printer(options, *data->vector, sent));
    if (!sent.empty()) report(sent);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) { return tw::batch::run_catching("tidewicker-chart", chart_tool, argc, argv); }
