// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/message_text.h"
#include "platform/output_file.h"
#include "settings/prediction_date.h"

namespace tw {

namespace {

constexpr const char* PROGRAM = "tidewicker";
constexpr int USAGE_ERROR = 2;
constexpr int OUTPUT_ERROR = 1;

const std::string ENVIRONMENT_HELP = R"(Environment:
  TIDEWICKER_YEAR       the year of the predictions when --year is not given
  TIDEWICKER_NOW        the clock's time, as UT (2027-01-05T14:00Z); unset:
                        the system's clock
  TIDEWICKER_TIDES      the tides at tide stations when --tides is not given:
                        noaa or 1994
  TIDEWICKER_DISPLAY    window, terminal or headless when --display is not given
                        (default: the window when a desktop display is
                        reachable, else the terminal)
  TIDEWICKER_SCRIPT     a key script to play before the user's own input (the
                        headless display reads its keys only from it, or from
                        standard input)
  TIDEWICKER_ADAPTER    the graphics adapter the chart finds: vga (default), ega,
                        cga or none; any other value is refused
  TIDEWICKER_CHART      terminal only: text shows the chart in character cells,
                        image (or kitty, iterm2, sixel) as an image
  TIDEWICKER_SIXEL      terminal only, when TIDEWICKER_CHART is unset: 1 is sixel,
                        0 is text
  TIDEWICKER_LPT1..3    the device or file a printer port writes to (default
                        /dev/lp0 to /dev/lp2)
  TIDEWICKER_COM1..4    the same for the serial ports (default /dev/ttyS0..3)
  CUPS_SERVER           the CUPS server of the system printers (as for lp)
  TZ                    the local-time rule for daylight-saving time; unset
                        (or naming no zone): United States Eastern rules

The program keeps its places and printer in userpro.fil in the current
directory.)";

std::string year_range() {
  return std::to_string(FIRST_PREDICTION_YEAR) + " to " + std::to_string(LAST_PREDICTION_YEAR);
}

// User input as a message shows it: nothing that ends the line or reaches
// the terminal as a command.
std::string shown(std::string_view text) { return platform::shown_in_message(text); }

bool has_value(const char* environment) { return environment != nullptr && *environment != '\0'; }

// Help and version on standard output; false, after one line on standard
// error, when they cannot be written there (a full disk, a closed pipe).
bool print(const std::string& text) {
  const std::string failed = platform::write_output_file("-", text);
  if (!failed.empty()) std::cerr << PROGRAM << ": standard output: " << failed << "\n";
  return failed.empty();
}

ParsedStart refuse(const std::string& message) {
  std::cerr << PROGRAM << ": " << message << "\n";
  return {std::nullopt, USAGE_ERROR};
}

}  // namespace

ParsedStart parse_start_options(int argc, const char* const* argv) {
  CLI::App app{"Tidewicker: the best fishing hours for a place in New Jersey, from the sun, the moon and the tide.",
               PROGRAM};
  app.footer(ENVIRONMENT_HELP);
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  std::string year_text;
  app.add_option("--year", year_text,
                 "the year of the predictions, " + year_range() + ", or now; default " +
                     PREDICTION_YEAR_VARIABLE + ", else the clock's year (1994 gives the 1994 edition)")
      ->type_name("YYYY|now");
  std::string tides_text;
  app.add_option("--tides", tides_text,
                 "the tides at tide stations: noaa (NOAA's predictions, heights above MLLW) or 1994 (the 1994 "
                 "model); default 1994 for the year 1994 and noaa for every other year")
      ->type_name("noaa|1994");
  StartOptions options;
  app.add_option("--display", options.display,
                 "a desktop window, this terminal, or no screen (the keys from a key script); default: "
                 "TIDEWICKER_DISPLAY")
      ->type_name("window|terminal|headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::ostringstream help;
    const int status = app.exit(e, help);
    return {std::nullopt, print(help.str()) ? status : OUTPUT_ERROR};
  } catch (const CLI::CallForVersion&) {
    return {std::nullopt, print(std::string(PROGRAM) + " " + TIDEWICKER_VERSION + "\n") ? 0 : OUTPUT_ERROR};
  } catch (const CLI::ParseError& e) {
    return refuse(shown(e.what()) + " (see --help)");
  }

  if (app.count("--display") > 0 && options.display != "window" && options.display != "terminal" &&
      options.display != "headless") {
    return refuse("--display " + shown(options.display) + ": expected window, terminal or headless");
  }
  if (const std::string error = platform::clock_setting_error(); !error.empty()) return refuse(error);
  if (const std::string warning = platform::unknown_time_zone_warning(); !warning.empty()) {
    std::cerr << PROGRAM << ": " << warning << "\n";
  }

  if (app.count("--tides") > 0 || has_value(std::getenv("TIDEWICKER_TIDES"))) {
    const bool given = app.count("--tides") > 0;
    const std::string text = given ? tides_text : std::getenv("TIDEWICKER_TIDES");
    const std::optional<TideChoice> tides = parse_tide_choice(text);
    if (!tides) return refuse((given ? "--tides " : "TIDEWICKER_TIDES=") + shown(text) + ": expected noaa or 1994");
    options.tides = *tides;
  }
  std::string source = "--year";
  if (app.count("--year") == 0) {
    const char* environment = std::getenv(PREDICTION_YEAR_VARIABLE);
    if (environment == nullptr || *environment == '\0') return {options, 0};
    year_text = environment;
    source = std::string(PREDICTION_YEAR_VARIABLE) + "=";
  } else {
    source += " ";
  }
  const auto year = parse_prediction_year(year_text, platform::system_today().year);
  if (!year) return refuse(source + shown(year_text) + ": expected a year from " + year_range() + ", or now");
  options.prediction_year = *year;
  return {options, 0};
}

}  // namespace tw
