#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/clock.h"
#include "platform/message_text.h"
#include "settings/prediction_date.h"

namespace tw {

namespace {

constexpr const char* PROGRAM = "tidewicker";
constexpr int USAGE_ERROR = 2;

const std::string ENVIRONMENT_HELP = R"(Environment:
  TIDEWICKER_YEAR       the year of the predictions when --year is not given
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
  TZ                    the local-time rule for daylight-saving time; unset:
                        United States Eastern rules of the prediction year

The program keeps its places and printer in userpro.fil in the current
directory.)";

std::string year_range() {
  return std::to_string(FIRST_PREDICTION_YEAR) + " to " + std::to_string(LAST_PREDICTION_YEAR);
}

// User input as a message shows it: nothing that ends the line or reaches
// the terminal as a command.
std::string shown(std::string_view text) { return platform::shown_in_message(text); }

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
                 "the year of the predictions, " + year_range() + ", or now for the clock's year; default " +
                     std::to_string(PREDICTION_YEAR))
      ->type_name("YYYY|now");
  StartOptions options;
  app.add_option("--display", options.display,
                 "a desktop window, this terminal, or no screen (the keys from a key script); default: "
                 "TIDEWICKER_DISPLAY")
      ->type_name("window|terminal|headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return {std::nullopt, app.exit(e)};
  } catch (const CLI::CallForVersion&) {
    std::cout << PROGRAM << " " << TIDEWICKER_VERSION << "\n";
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    return refuse(shown(e.what()) + " (see --help)");
  }

  if (app.count("--display") > 0 && options.display != "window" && options.display != "terminal" &&
      options.display != "headless") {
    return refuse("--display " + shown(options.display) + ": expected window, terminal or headless");
  }
  std::string source = "--year";
  if (app.count("--year") == 0) {
    const char* environment = std::getenv("TIDEWICKER_YEAR");
    if (environment == nullptr || *environment == '\0') return {options, 0};
    year_text = environment;
    source = "TIDEWICKER_YEAR=";
  } else {
    source += " ";
  }
  const auto year = parse_prediction_year(year_text, platform::system_today().year);
  if (!year) return refuse(source + shown(year_text) + ": expected a year from " + year_range() + ", or now");
  options.prediction_year = *year;
  return {options, 0};
}

}  // namespace tw
