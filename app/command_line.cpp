// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <string>

#include "platform/message_text.h"
#include "settings/prediction_date.h"
#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"

namespace tw {

namespace {

// Names the program in the usage text, in the --version line and in front-end calls that take a
// program name.
constexpr const char* PROGRAM = "tidewicker";

// The raw strings carry their line breaks and leading blanks into the help, so re-indenting them
// here shifts the columns the user sees.
const std::string ENVIRONMENT_HELP = "Environment:\n" + std::string(front_end::YEAR_CLOCK_AND_TIDES_HELP) +
                                     R"(  TIDEWICKER_DISPLAY    window, terminal or headless when --display is not given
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
)" + std::string(front_end::TIME_ZONE_HELP) + R"(
The program keeps its places and printer in userpro.fil in the current
directory.)";

std::string year_range() {
  return std::to_string(FIRST_PREDICTION_YEAR) + " to " + std::to_string(LAST_PREDICTION_YEAR);
}

// Reports the message and returns no options, which is how the caller tells a refusal from a
// start; the exit code counts only then.
ParsedStart refuse(const std::string& message) {
  batch::report(PROGRAM, message);
  return {std::nullopt, batch::EXIT_USAGE_ERROR};
}

}  // namespace

// Works in stages: CLI11 fills plain texts, then the display word, the environment, the tides and
// the year are checked in that order. The first stage that fails returns, so a command line with
// both a bad display and a bad year gets only the display's message.
ParsedStart parse_start_options(int argc, const char* const* argv) {
  CLI::App app{"Tidewicker: the best fishing hours for a place in New Jersey, from the sun, the moon and the tide.",
               PROGRAM};
  app.footer(ENVIRONMENT_HELP);
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  // CLI11 keeps references to the bound variables and writes to them while parsing, so this and
  // `options` must outlive the parse_or_exit call.
  front_end::PlaceDateTexts texts;  // the year and the tides only
  // type_name only labels the value in the help and checks nothing; the text stays raw until
  // read_year.
  app.add_option("--year", texts.year,
                 "the year of the predictions, " + year_range() + ", or now; default " +
                     PREDICTION_YEAR_VARIABLE + ", else the clock's year (1994 gives the 1994 edition)")
      ->type_name("YYYY|now");
  app.add_option("--tides", texts.tides,
                 "the tides at tide stations: noaa (NOAA's predictions, heights above MLLW) or 1994 (the 1994 "
                 "model); default 1994 for the year 1994 and noaa for every other year")
      ->type_name("noaa|1994");
  StartOptions options;
  app.add_option("--display", options.display,
                 "a desktop window, this terminal, or no screen (the keys from a key script); default: "
                 "TIDEWICKER_DISPLAY")
      ->type_name("window|terminal|headless");
  // A value here means that parsing has already settled the run, as --help does, and it is passed
  // on as the exit status.
  if (const std::optional<int> ended = front_end::parse_or_exit(app, argc, argv, PROGRAM)) return {std::nullopt, *ended};
  // The count separates an option left out from an empty one: without --display the text stays ""
  // and passes, while --display "" is refused. The comparison is exact, so "Window" is refused
  // too.
  if (app.count("--display") > 0 && options.display != "window" && options.display != "terminal" &&
      options.display != "headless") {
    return refuse("--display " + platform::shown_in_message(options.display) + ": expected window, terminal or headless");
  }

  // An empty string from these readers means success; other text is the message to refuse with.
  if (const std::string refused = front_end::read_environment(PROGRAM); !refused.empty()) return refuse(refused);
  if (const std::string refused = front_end::read_tides(app, texts, options.tides); !refused.empty()) {
    return refuse(refused);
  }
  if (const std::string refused = front_end::read_year(app, texts, options.prediction_year); !refused.empty()) {
    return refuse(refused);
  }
  return {options, 0};
}

}  // namespace tw
