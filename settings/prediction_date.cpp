// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/prediction_date.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace tw {

void compute_first_weekday(CurrentSettings& settings) {
  settings.first_weekday = static_cast<std::int16_t>(first_weekday_of_month(settings.prediction_year, settings.month));
}

void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today) {
  const int month = std::clamp(today.month, 1, 12) - 1;
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(std::clamp(today.day, 1, days_in_month(settings.prediction_year, month)));
  compute_first_weekday(settings);
  follow_date_with_print_file(settings);
}

std::string dated_print_file_name(int month, int day) {
  char name[OUTPUT_PORT_CHARS + 1];
  std::snprintf(name, sizeof name, "F%02d%02d.DAT", std::clamp(month, 0, 99), std::clamp(day, 0, 99));
  return name;
}

bool follow_date_with_print_file(CurrentSettings& settings) {
  const std::string_view port(settings.output_port.data(),
                              ::strnlen(settings.output_port.data(), settings.output_port.size()));
  const bool dated = port.size() == 9 && port[0] == 'F' && port.substr(5) == ".DAT" &&
                     std::all_of(port.begin() + 1, port.begin() + 5, [](char c) { return c >= '0' && c <= '9'; });
  if (!dated) return false;
  const std::string name = dated_print_file_name(settings.month + 1, settings.day);
  if (port == name) return false;
  settings.output_port.fill('\0');
  std::copy(name.begin(), name.end(), settings.output_port.begin());
  return true;
}

int clock_prediction_year(int clock_year) {
  return std::clamp(clock_year, FIRST_PREDICTION_YEAR, LAST_PREDICTION_YEAR);
}

std::optional<int> parse_prediction_year(std::string_view text, int clock_year) {
  int year = clock_year;
  if (text != "now") {
    if (text.size() != 4) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  if (!is_prediction_year(year)) return std::nullopt;
  return year;
}

std::optional<TideChoice> parse_tide_choice(std::string_view text) {
  if (text == "noaa") return TideChoice::noaa;
  if (text == "1994") return TideChoice::edition_1994;
  return std::nullopt;
}

}  // namespace tw
