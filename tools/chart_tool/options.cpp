// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/options.h"

#include <CLI/CLI.hpp>

#include <string_view>

#include "chart/cairo_picture.h"
#include "platform/clock.h"
#include "settings/current_settings.h"
#include "settings/prediction_date.h"
#include "settings/printer_names.h"
#include "tools/front_end/batch_front.h"

namespace tw::chart_tool {

namespace {

constexpr std::string_view PROGRAM = "tidewicker-chart";
using batch::EXIT_USAGE_ERROR;
using batch::quoted;

using front_end::parse_int;
using front_end::refuse;

}  // namespace

Checked<ViewOption> parse_view(const std::string& text) {
  if (text == "tide") return {ViewOption::tide, {}};
  if (text == "species") return {ViewOption::species, {}};
  if (text == "plain") return {ViewOption::plain, {}};
  return refuse<ViewOption>(quoted("--view", text) + "expected tide, species or plain");
}

Checked<int> parse_height(const std::string& text) {
  const auto lines = parse_int(text);
  if (!lines || (*lines != 480 && *lines != 350 && *lines != 200)) {
    return refuse<int>(quoted("--height", text) + "expected 480, 350 or 200 (screen lines)");
  }
  return {*lines, {}};
}

Checked<int> parse_printer_model(const std::string& text) {
  const auto model = parse_int(text);
  if (!model || !is_printer_model(*model)) {
    return refuse<int>(quoted("--print", text) + "printer model must be 0 to " + std::to_string(PRINTER_MODEL_COUNT - 1));
  }
  return {*model, {}};
}

Checked<int> parse_scale(const std::string& text) {
  const auto scale = parse_int(text);
  if (!scale || *scale < 1 || *scale > MAX_PICTURE_SCALE) {
    return refuse<int>(quoted("--scale", text) + "expected 1 to " + std::to_string(MAX_PICTURE_SCALE));
  }
  return {*scale, {}};
}

Checked<VectorPalette> parse_palette(const std::string& text) {
  if (text == "screen") return {VectorPalette::screen, {}};
  if (text == "paper") return {VectorPalette::paper, {}};
  return refuse<VectorPalette>(quoted("--palette", text) + "expected screen or paper");
}

bool png_from_vector(const ChartToolOptions& options) {
  return options.png_scale > 1 || options.palette == VectorPalette::paper;
}

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"Computes and draws a Tidewicker chart without a screen: its data as JSON, the picture as PNG, "
               "SVG or PDF, the printer's byte stream, or a print on one of the system's printers.",
               std::string(PROGRAM)};
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  app.footer("Environment:\n" + front_end::environment_help() +
             R"(  CUPS_SERVER           the CUPS server --print QUEUE asks (as lp does)

Exit status: 0 done, 1 an output could not be written or a print was refused,
2 a bad argument or an unknown place (nothing is written).)");

  front_end::PlaceDateTexts where;
  std::string json_path;
  std::string view_text;
  std::string height_text;
  std::string png_path;
  std::string scale_text;
  std::string svg_path;
  std::string pdf_path;
  std::string palette_text;
  std::string print_text;
  std::string out_path;
  std::string constituents_path;
  front_end::add_place_date_options(app, where, "the chosen date");
  app.add_option("--view", view_text,
                 "the view: tide (tide stations), species (freshwater for a town, saltwater for a tide station) "
                 "or plain; default as the chart starts")
      ->type_name("tide|species|plain");
  app.add_option("--height", height_text, "the screen's lines: 480 (VGA, default), 350 (EGA) or 200 (CGA)")
      ->type_name("480|350|200");
  app.add_option("--json", json_path, "write the chart's data as JSON to FILE (- for standard output)")
      ->type_name("FILE");
  app.add_option("--png", png_path, "write the chart as the screen shows it to FILE as PNG")->type_name("FILE");
  app.add_option("--scale", scale_text,
                 "with --png: the picture N times as large, drawn from the vector chart (1, the default, is the "
                 "screen's own pixels)")
      ->type_name("1-4");
  app.add_option("--svg", svg_path, "write the chart as an SVG picture to FILE")->type_name("FILE");
  app.add_option("--pdf", pdf_path, "write the chart as a PDF page (US Letter, landscape) to FILE")->type_name("FILE");
  app.add_option("--palette", palette_text,
                 "the colours of --svg, --pdf, --png and --print QUEUE: the screen's (default for SVG and PNG) "
                 "or paper, as the printers put it (default for PDF and system printers)")
      ->type_name("screen|paper");
  app.add_option("--print", print_text,
                 "print the chart: for printer model 0-123 into the file of --out, or on the system printer "
                 "QUEUE through CUPS (default names the system's default printer)")
      ->type_name("MODEL|QUEUE");
  app.add_option("--out", out_path, "the file --print MODEL writes the printer's bytes to")->type_name("FILE");
  app.add_option("--constituents", constituents_path,
                 "instead of a chart, write the node factors and equilibrium arguments of the --year's tide "
                 "constituents as JSON to FILE (- for standard output)")
      ->type_name("FILE");
  front_end::exclude_all_but(app, "--constituents", {"--year"});  // a table of the year, not a chart

  if (const std::optional<int> ended = front_end::parse_or_exit(app, argc, argv, PROGRAM)) return {std::nullopt, *ended};

  ChartToolOptions options;
  auto fail = [](const std::string& message) {
    batch::report(PROGRAM, message);
    return ParsedCommandLine{std::nullopt, EXIT_USAGE_ERROR};
  };
  if (const std::string refused = front_end::read_environment(PROGRAM); !refused.empty()) return fail(refused);
  std::optional<int> year;
  if (const std::string refused = front_end::read_year(app, where, year); !refused.empty()) return fail(refused);
  if (app.count("--constituents") > 0) {
    if (constituents_path.empty()) return fail("--constituents: FILE must not be empty (- for standard output)");
    options.constituents = ConstituentsOption{
        year.value_or(clock_prediction_year(platform::system_today().year)), constituents_path};
    return {options, 0};
  }
  if (const std::string refused = front_end::read_place_and_date(app, where, year, options.where); !refused.empty()) {
    return fail(refused);
  }
  if (app.count("--view") > 0) {
    const auto view = parse_view(view_text);
    if (!view.value) return fail(view.error);
    options.view = *view.value;
  }
  if (app.count("--height") > 0) {
    const auto lines = parse_height(height_text);
    if (!lines.value) return fail(lines.error);
    options.screen_lines = *lines.value;
  }
  if (app.count("--json") > 0) {
    if (json_path.empty()) return fail("--json: FILE must not be empty (- for standard output)");
    options.json_path = json_path;
  }
  if (app.count("--png") > 0) {
    if (png_path.empty()) return fail("--png: FILE must not be empty");
    options.png_path = png_path;
  }
  if (app.count("--scale") > 0) {
    if (!options.png_path) return fail("--scale goes with --png FILE");
    const auto scale = parse_scale(scale_text);
    if (!scale.value) return fail(scale.error);
    options.png_scale = *scale.value;
  }
  if (app.count("--svg") > 0) {
    if (svg_path.empty()) return fail("--svg: FILE must not be empty");
    options.svg_path = svg_path;
  }
  if (app.count("--pdf") > 0) {
    if (pdf_path.empty()) return fail("--pdf: FILE must not be empty");
    options.pdf_path = pdf_path;
  }
  if (app.count("--palette") > 0) {
    const auto palette = parse_palette(palette_text);
    if (!palette.value) return fail(palette.error);
    options.palette = *palette.value;
  }
  if (app.count("--print") > 0 || app.count("--out") > 0) {
    if (app.count("--print") == 0) return fail("--out goes with --print MODEL");
    if (app.count("--out") > 0) {
      const auto model = parse_printer_model(print_text);
      if (!model.value) return fail(model.error);
      if (out_path.empty()) return fail("--print: give the output file with --out FILE");
      options.print = PrintOption{*model.value, out_path};
    } else if (parse_int(print_text)) {
      // A number is a printer model, whose bytes need a file.
      return fail(quoted("--print", print_text) +
                  "give the output file with --out FILE (a system printer is named by its queue, or default)");
    } else if (!is_system_printer_name(print_text)) {
      return fail(quoted("--print", print_text) +
                  "not a printer queue's name (1 to 127 characters, no blank, /, \\, ?, quote or #)");
    } else {
      options.system_printer = print_text;
    }
  }
  if (options.palette && !options.png_path && !options.svg_path && !options.pdf_path && !options.system_printer) {
    return fail("--palette goes with --svg, --pdf or --png FILE, or --print QUEUE");
  }
  if (!options.json_path && !options.png_path && !options.svg_path && !options.pdf_path && !options.print &&
      !options.system_printer) {
    return fail("no output chosen: give --json FILE (- for standard output), --png FILE, --svg FILE, --pdf FILE, "
                "--print MODEL --out FILE or --print QUEUE");
  }
  return {options, 0};
}

}  // namespace tw::chart_tool
