// Command-line options of tidewicker-chart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw::chart_tool {

// A place given by coordinates: --at LAT,LON[,ZONE].
struct PlaceOption {
  std::int16_t latitude = 0;    // degrees x 100 + minutes, north
  std::int16_t longitude = 0;   // degrees x 100 + minutes, west
  std::int16_t time_zone = 5;   // whole hours west of Greenwich
};

// A tide station given through its reference record: --tide RECORD[,OFFSET[,PERCENT]].
struct TideOption {
  int harmonic_record = 1;                 // 1 to 6
  std::int16_t tide_time_offset = 0;       // hours x 100 + minutes, later than the reference positive
  std::int16_t tide_height_percent = 100;  // of the reference station's range
};

// --date MM-DD of the prediction year.
struct DateOption {
  std::int16_t month = 0;  // 0 = January
  std::int16_t day = 1;
};

struct ChartToolOptions {
  PlaceOption place;
  std::optional<TideOption> tide;
  DateOption date;
  std::optional<std::string> json_path;  // "-" for standard output
};

// What the command line asks for: options to run with, or an exit status
// (0 after --help or --version, 2 after a usage error, whose one-line
// message has been written to standard error).
struct ParsedCommandLine {
  std::optional<ChartToolOptions> options;
  int exit_code = 0;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The value of one option, or a message saying what is allowed.
template <typename T>
struct Checked {
  std::optional<T> value;
  std::string error;  // set when there is no value
};

Checked<PlaceOption> parse_place(const std::string& text);
Checked<TideOption> parse_tide(const std::string& text);
Checked<DateOption> parse_date(const std::string& text);

}  // namespace tw::chart_tool
