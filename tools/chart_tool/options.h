// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line options of tidewicker-chart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chart/vector_picture.h"
#include "tools/front_end/front_end.h"

namespace tw::chart_tool {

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

// --print QUEUE without --out: a system printer's queue, or "default" for
// the system's default printer.
inline constexpr std::string_view DEFAULT_SYSTEM_PRINTER = "default";

// --constituents FILE: the node factors and equilibrium arguments of the
// year, instead of a chart.
struct ConstituentsOption {
  int year = 1994;
  std::string path;  // "-" for standard output
};

// The place and the date come from the batch programs' shared front end.
struct ChartToolOptions {
  std::optional<ConstituentsOption> constituents;  // when set, nothing else is asked for
  front_end::PlaceDateOptions where;
  ViewOption view = ViewOption::start;
  int screen_lines = 480;                // --height: 480, 350 or 200
  std::optional<std::string> json_path;  // "-" for standard output
  std::optional<std::string> png_path;
  int png_scale = 1;                       // --scale: 1 to 4
  std::optional<std::string> svg_path;
  std::optional<std::string> pdf_path;
  std::optional<VectorPalette> palette;    // --palette; unset: screen for SVG and PNG, paper for PDF and printers
  std::optional<PrintOption> print;
  std::optional<std::string> system_printer;  // --print QUEUE
};

// Whether the PNG is drawn from the vector picture (at a scale above 1, or
// in the paper palette) rather than written from the screen's pixels.
bool png_from_vector(const ChartToolOptions& options);

// What the command line asks for: options to run with, or an exit status
// (0 after --help or --version, 2 after a usage error, whose one-line
// message has been written to standard error).
struct ParsedCommandLine {
  std::optional<ChartToolOptions> options;
  int exit_code = 0;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

using front_end::Checked;

Checked<ViewOption> parse_view(const std::string& text);
Checked<int> parse_height(const std::string& text);
Checked<int> parse_printer_model(const std::string& text);
Checked<int> parse_scale(const std::string& text);
Checked<VectorPalette> parse_palette(const std::string& text);


}  // namespace tw::chart_tool
