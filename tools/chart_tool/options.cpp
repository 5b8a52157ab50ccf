#include "tools/chart_tool/options.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <iostream>
#include <string_view>
#include <vector>

#include "printing/printer_names.h"
#include "platform/clock.h"
#include "settings/current_settings.h"
#include "settings/prediction_date.h"
#include "tide/harmonic_stations.h"
#include "tools/batch/batch_front.h"

namespace tw::chart_tool {

namespace {

constexpr std::string_view PROGRAM = "tidewicker-chart";
using batch::EXIT_USAGE_ERROR;
using batch::quoted;
using batch::shown;

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

// A whole decimal number, optionally negative, and nothing else.
std::optional<int> parse_int(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

int magnitude(int v) { return v < 0 ? -v : v; }

// An angle as degrees x 100 + minutes: minutes 0 to 59, at most `largest`
// (in the same encoding) either way.
std::string check_angle(std::string_view name, int value, int largest) {
  if (magnitude(value) % 100 > 59) return std::string(name) + " minutes must be 00 to 59";
  if (magnitude(value) > largest) {
    return std::string(name) + " must be -" + std::to_string(largest) + " to " + std::to_string(largest) +
           " (degrees x 100 + minutes)";
  }
  return {};
}

template <typename T>
Checked<T> refuse(std::string message) {
  return Checked<T>{std::nullopt, std::move(message)};
}

}  // namespace

Checked<PlaceOption> parse_place(const std::string& text) {
  const std::string where = quoted("--at", text);
  const std::string form = "expected LAT,LON[,ZONE] as DDMM,DDDMM[,hours west]";
  const auto parts = split(text, ',');
  if (parts.size() < 2 || parts.size() > 3) return refuse<PlaceOption>(where + form);
  const auto latitude = parse_int(parts[0]);
  const auto longitude = parse_int(parts[1]);
  const auto zone = parts.size() == 3 ? parse_int(parts[2]) : std::optional<int>(5);
  if (!latitude || !longitude || !zone) return refuse<PlaceOption>(where + form);
  if (auto e = check_angle("latitude", *latitude, 8959); !e.empty()) return refuse<PlaceOption>(where + e);
  if (auto e = check_angle("longitude", *longitude, 17959); !e.empty()) return refuse<PlaceOption>(where + e);
  if (*zone < -12 || *zone > 12) return refuse<PlaceOption>(where + "time zone must be -12 to 12 hours west");
  return {PlaceOption{static_cast<std::int16_t>(*latitude), static_cast<std::int16_t>(*longitude),
                      static_cast<std::int16_t>(*zone)},
          {}};
}

Checked<TideOption> parse_tide(const std::string& text) {
  const std::string where = quoted("--tide", text);
  const std::string form = "expected RECORD[,OFFSET[,PERCENT]] (OFFSET as HHMM)";
  const auto parts = split(text, ',');
  if (parts.empty() || parts.size() > 3) return refuse<TideOption>(where + form);
  const auto record = parse_int(parts[0]);
  const auto offset = parts.size() >= 2 ? parse_int(parts[1]) : std::optional<int>(0);
  const auto percent = parts.size() == 3 ? parse_int(parts[2]) : std::optional<int>(100);
  if (!record || !offset || !percent) return refuse<TideOption>(where + form);
  if (*record < 1 || *record > HARMONIC_STATION_COUNT) {
    return refuse<TideOption>(where + "harmonic record must be 1 to " + std::to_string(HARMONIC_STATION_COUNT));
  }
  // The model keeps the chart's start inside the table year only for
  // offsets below 16 hours.
  if (magnitude(*offset) % 100 > 59) return refuse<TideOption>(where + "time offset minutes must be 00 to 59");
  if (magnitude(*offset) > 1559) return refuse<TideOption>(where + "time offset must be -1559 to 1559 (HHMM)");
  if (*percent < 0 || *percent > 1000) return refuse<TideOption>(where + "height percent must be 0 to 1000");
  return {TideOption{*record, static_cast<std::int16_t>(*offset), static_cast<std::int16_t>(*percent)}, {}};
}

Checked<DateOption> parse_date(const std::string& text, int year) {
  const std::string where = quoted("--date", text);
  const auto parts = split(text, '-');
  const bool with_year = parts.size() == 3;
  if (parts.size() != 2 && !with_year) return refuse<DateOption>(where + "expected MM-DD or YYYY-MM-DD");
  const std::string_view month_text = parts[with_year ? 1 : 0];
  const std::string_view day_text = parts[with_year ? 2 : 1];
  const auto month = parse_int(month_text);
  const auto day = parse_int(day_text);
  if (!month || !day || month_text.size() > 2 || day_text.size() > 2) {
    return refuse<DateOption>(where + "expected MM-DD or YYYY-MM-DD");
  }
  if (with_year) {
    const auto given = parse_prediction_year(parts[0], year);
    if (!given || parts[0] == "now") {
      return refuse<DateOption>(where + "the year must be " + std::to_string(FIRST_PREDICTION_YEAR) + " to " +
                                std::to_string(LAST_PREDICTION_YEAR));
    }
    year = *given;
  }
  if (*month < 1 || *month > 12) return refuse<DateOption>(where + "month must be 01 to 12");
  const int length = days_in_month(year, *month - 1);
  if (*day < 1 || *day > length) {
    return refuse<DateOption>(where + "day must be 01 to " + std::to_string(length) + " in " +
                              std::string(month_names[static_cast<std::size_t>(*month - 1)]) + " " +
                              std::to_string(year));
  }
  return {DateOption{static_cast<std::int16_t>(year), static_cast<std::int16_t>(*month - 1),
                     static_cast<std::int16_t>(*day)},
          {}};
}

Checked<int> parse_year(const std::string& text) {
  const auto year = parse_prediction_year(text, platform::system_today().year);
  if (!year) {
    return refuse<int>(quoted("--year", text) + "expected a year from " + std::to_string(FIRST_PREDICTION_YEAR) +
                       " to " + std::to_string(LAST_PREDICTION_YEAR) + ", or now");
  }
  return {*year, {}};
}

Checked<SelectOption> parse_select(const std::string& text) {
  const std::string where = quoted("--select", text);
  const auto parts = split(text, ',');
  if (parts.size() != 3) return refuse<SelectOption>(where + "expected REGION,AREA,PLACE (menu indexes from 0)");
  std::array<int, 3> indexes{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto value = parse_int(parts[i]);
    if (!value || *value < 0) return refuse<SelectOption>(where + "expected REGION,AREA,PLACE (menu indexes from 0)");
    indexes[i] = *value;
  }
  return {SelectOption{indexes[0], indexes[1], indexes[2]}, {}};
}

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

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"Computes and draws a Tidewicker chart without a screen: its data as JSON, the picture as PNG, "
               "or the printer's byte stream.",
               std::string(PROGRAM)};
  app.set_version_flag("--version", std::string(PROGRAM) + " " + TIDEWICKER_VERSION);
  app.footer(R"(Environment:
  TZ                    the local-time rule for daylight-saving time; unset:
                        United States Eastern rules

Exit status: 0 done, 1 an output could not be written, 2 a bad argument or an
unknown place (nothing is written).)");

  std::string at_text;
  std::string tide_text;
  std::string date_text;
  std::string year_text;
  std::string json_path;
  std::string place_text;
  std::string select_text;
  std::string view_text;
  std::string height_text;
  std::string png_path;
  std::string print_text;
  std::string out_path;
  std::string constituents_path;
  app.add_option("--at", at_text,
                 "the place: latitude north and longitude west as degrees x 100 + minutes (negative: south, "
                 "east), and the standard time zone in hours west of Greenwich, -12 to 12 (default 5); outside "
                 "New Jersey a warning says what is assumed")
      ->type_name("LAT,LON[,ZONE]");
  app.add_option("--place", place_text,
                 "a place of the gazetteer by its name (the first in menu order: towns, then tide stations)")
      ->type_name("NAME");
  app.add_option("--select", select_text, "a place of the gazetteer by its region, area and place menu indexes")
      ->type_name("R,A,P");
  app.add_option("--tide", tide_text,
                 "a tide station: its reference record 1-6, its time offset from the reference as "
                 "hours x 100 + minutes (default 0) and its height ratio in percent (default 100)")
      ->type_name("RECORD[,OFFSET[,PERCENT]]");
  app.add_option("--date", date_text, "the chosen date; MM-DD is a date of the --year")
      ->type_name("[YYYY-]MM-DD");
  app.add_option("--year", year_text,
                 "the year of the predictions, " + std::to_string(FIRST_PREDICTION_YEAR) + " to " +
                     std::to_string(LAST_PREDICTION_YEAR) + " or now (the clock's year); default " +
                     std::to_string(PREDICTION_YEAR))
      ->type_name("YYYY|now");
  app.add_option("--view", view_text,
                 "the view: tide (tide stations), species (freshwater for a town, saltwater for a tide station) "
                 "or plain; default as the chart starts")
      ->type_name("tide|species|plain");
  app.add_option("--height", height_text, "the screen's lines: 480 (VGA, default), 350 (EGA) or 200 (CGA)")
      ->type_name("480|350|200");
  app.add_option("--json", json_path, "write the chart's data as JSON to FILE (- for standard output)")
      ->type_name("FILE");
  app.add_option("--png", png_path, "write the chart as the screen shows it to FILE as PNG")->type_name("FILE");
  app.add_option("--print", print_text, "print the chart for printer model 0-123 (with --out)")->type_name("MODEL");
  app.add_option("--out", out_path, "the file --print writes the printer's bytes to")->type_name("FILE");
  app.add_option("--constituents", constituents_path,
                 "instead of a chart, write the node factors and equilibrium arguments of the --year's tide "
                 "constituents as JSON to FILE (- for standard output)")
      ->type_name("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return {std::nullopt, app.exit(e)};
  } catch (const CLI::CallForVersion&) {
    std::cout << PROGRAM << " " << TIDEWICKER_VERSION << "\n";
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    batch::report(PROGRAM, shown(e.what()) + " (see --help)");
    return {std::nullopt, EXIT_USAGE_ERROR};
  }

  ChartToolOptions options;
  auto fail = [](const std::string& message) {
    batch::report(PROGRAM, message);
    return ParsedCommandLine{std::nullopt, EXIT_USAGE_ERROR};
  };
  int year = PREDICTION_YEAR;
  if (app.count("--year") > 0) {
    const auto chosen = parse_year(year_text);
    if (!chosen.value) return fail(chosen.error);
    year = *chosen.value;
  }
  if (app.count("--constituents") > 0) {
    if (constituents_path.empty()) return fail("--constituents: FILE must not be empty (- for standard output)");
    for (const char* other : {"--at", "--place", "--select", "--tide", "--date", "--view", "--height", "--json",
                              "--png", "--print", "--out"}) {
      if (app.count(other) > 0) return fail(std::string("--constituents takes no ") + other + " (only --year)");
    }
    options.constituents = ConstituentsOption{year, constituents_path};
    return {options, 0};
  }
  if (app.count("--date") == 0) return fail("--date is required");
  const std::size_t place_options = app.count("--at") + app.count("--place") + app.count("--select");
  if (place_options != 1) return fail("give the place by exactly one of --at, --place and --select");
  if (app.count("--at") > 0) {
    const auto place = parse_place(at_text);
    if (!place.value) return fail(place.error);
    options.place = *place.value;
    options.place_text = at_text;
  }
  if (app.count("--tide") > 0) {
    if (!options.place) return fail("--tide goes with --at; a gazetteer place brings its own tide");
    const auto tide = parse_tide(tide_text);
    if (!tide.value) return fail(tide.error);
    options.tide = *tide.value;
  }
  if (app.count("--place") > 0) {
    if (place_text.empty()) return fail("--place: NAME must not be empty");
    options.place_name = place_text;
  }
  if (app.count("--select") > 0) {
    const auto selection = parse_select(select_text);
    if (!selection.value) return fail(selection.error);
    options.selection = *selection.value;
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
  const auto date = parse_date(date_text, year);
  if (!date.value) return fail(date.error);
  if (app.count("--year") > 0 && date.value->year != year) {
    return fail("--date " + shown(date_text) + " and --year " + shown(year_text) + " name different years");
  }
  options.date = *date.value;
  if (app.count("--json") > 0) {
    if (json_path.empty()) return fail("--json: FILE must not be empty (- for standard output)");
    options.json_path = json_path;
  }
  if (app.count("--png") > 0) {
    if (png_path.empty()) return fail("--png: FILE must not be empty");
    options.png_path = png_path;
  }
  if (app.count("--print") > 0 || app.count("--out") > 0) {
    if (app.count("--print") == 0) return fail("--out goes with --print MODEL");
    const auto model = parse_printer_model(print_text);
    if (!model.value) return fail(model.error);
    if (app.count("--out") == 0 || out_path.empty()) return fail("--print: give the output file with --out FILE");
    options.print = PrintOption{*model.value, out_path};
  }
  if (!options.json_path && !options.png_path && !options.print) {
    return fail("no output chosen: give --json FILE (- for standard output), --png FILE or --print MODEL --out FILE");
  }
  return {options, 0};
}

}  // namespace tw::chart_tool
