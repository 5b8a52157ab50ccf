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

// A gazetteer place by its menu indexes: --select REGION,AREA,PLACE.
struct SelectOption {
  int region_index = 0;
  int area_index = 0;
  int place_index = 0;
};

// --view: the view the chart starts in (the tide view for a tide station,
// else the freshwater species), or one chosen.
enum class ViewOption {
  start,
  tide,     // view 3: the tide curve (tide stations only)
  species,  // view 0 (freshwater) for a town, view 2 (saltwater) for a tide station
  plain,    // view 1: neither
};

// --print MODEL --out FILE.
struct PrintOption {
  int model = 0;  // 0 to 123
  std::string out_path;
};

// --date [YYYY-]MM-DD, with the year of --year (or the default year) when
// the date names none.
struct DateOption {
  std::int16_t year = 1994;
  std::int16_t month = 0;  // 0 = January
  std::int16_t day = 1;
};

// --constituents FILE: the node factors and equilibrium arguments of the
// year, instead of a chart.
struct ConstituentsOption {
  int year = 1994;
  std::string path;  // "-" for standard output
};

// The place is given by exactly one of --at (with --tide for a tide
// station), --place and --select.
struct ChartToolOptions {
  std::optional<ConstituentsOption> constituents;  // when set, nothing else is asked for
  std::optional<PlaceOption> place;
  std::string place_text;  // --at as given, for messages
  std::optional<TideOption> tide;
  std::optional<std::string> place_name;
  std::optional<SelectOption> selection;
  DateOption date;
  ViewOption view = ViewOption::start;
  int screen_lines = 480;                // --height: 480, 350 or 200
  std::optional<std::string> json_path;  // "-" for standard output
  std::optional<std::string> png_path;
  std::optional<PrintOption> print;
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
// `year` is the year a date of the form MM-DD belongs to.
Checked<DateOption> parse_date(const std::string& text, int year);
Checked<int> parse_year(const std::string& text);
Checked<SelectOption> parse_select(const std::string& text);
Checked<ViewOption> parse_view(const std::string& text);
Checked<int> parse_height(const std::string& text);
Checked<int> parse_printer_model(const std::string& text);

}  // namespace tw::chart_tool
