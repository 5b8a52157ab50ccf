// tidewicker-chart: computes and draws a Tidewicker chart for a place and a
// date without showing it: its data as JSON, the picture as PNG, the
// printer's byte stream.
//
// Exit status: 0 on success, 1 when an output cannot be written (or the
// print job fails), 2 for a malformed or out-of-range argument or an unknown
// place (one line on standard error).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/screen_dump.h"
#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/chart_place.h"
#include "tools/chart_tool/json_output.h"
#include "tools/chart_tool/options.h"
#include "tools/chart_tool/print_output.h"

namespace {

constexpr int OUTPUT_ERROR = 1;
constexpr int USAGE_ERROR = 2;

bool write_text(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text;
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

void report(const std::string& message) { std::cerr << "tidewicker-chart: " << message << "\n"; }

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::chart_tool;
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ChartToolOptions& options = *command_line.options;
  if (options.constituents) {
    const std::string text = constituents_json(options.constituents->year).dump(2) + "\n";
    if (write_text(options.constituents->path, text)) return 0;
    report("cannot write " + options.constituents->path);
    return OUTPUT_ERROR;
  }

  ChartPlace place;
  if (const std::string refused = resolve_chart_place(options, place); !refused.empty()) {
    report(refused);
    return USAGE_ERROR;
  }
  const auto data = compute_chart_data(options, place);

  int status = 0;
  if (options.json_path) {
    const std::string text = chart_json(options, place, *data).dump(2) + "\n";
    if (!write_text(*options.json_path, text)) {
      report("cannot write " + *options.json_path);
      status = OUTPUT_ERROR;
    }
  }
  if (options.png_path) {
    std::string error;
    if (!tw::platform::write_png(*data->picture, *options.png_path, error)) {
      report("cannot write " + *options.png_path + ": " + error);
      status = OUTPUT_ERROR;
    }
  }
  if (options.print) {
    if (const std::string failed = print_picture(*data->picture, options.print->model, options.print->out_path);
        !failed.empty()) {
      report(failed);
      status = OUTPUT_ERROR;
    }
  }
  return status;
}
