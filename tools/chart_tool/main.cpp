// tidewicker-chart: computes the data behind a Tidewicker chart for a place
// and a date of 1994 without showing it, and writes it as JSON.
//
// Exit status: 0 on success, 1 when the output cannot be written, 2 for a
// malformed or out-of-range argument (one line on standard error).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/chart_tool/chart_data.h"
#include "tools/chart_tool/json_output.h"
#include "tools/chart_tool/options.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::chart_tool;
  const ParsedCommandLine command_line = parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  const ChartToolOptions& options = *command_line.options;

  const ChartData data = compute_chart_data(options);
  if (options.json_path) {
    const std::string text = chart_json(options, data).dump(2) + "\n";
    if (!write_text(*options.json_path, text)) {
      std::cerr << "tidewicker-chart: cannot write " << *options.json_path << "\n";
      return 1;
    }
  }
  return 0;
}
