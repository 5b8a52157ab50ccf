// SPDX-License-Identifier: GPL-2.0-or-later
// The user's current choices, shared by every part of the program.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "settings/calendar.h"

namespace tw {

struct HarmonicStation;  // tide/harmonic_station.h
struct NoaaStation;      // tide/noaa_stations.h

// Which tides the programs show at a tide station: NOAA's predictions or
// the program's 1994 model; by default the 1994 model for the 1994 edition
// (the prediction year 1994) and NOAA's for every other year.
enum class TideChoice : std::uint8_t { by_year, noaa, edition_1994 };

// True when `choice` means NOAA's tides in `prediction_year`.
constexpr bool noaa_tides_chosen(TideChoice choice, int prediction_year) {
  return choice == TideChoice::noaa || (choice == TideChoice::by_year && prediction_year != PREDICTION_YEAR);
}

inline constexpr std::int16_t DEFAULT_PRINTER_MODEL = 46;  // "Epson MX-80"
inline constexpr std::size_t OUTPUT_PORT_CHARS = 9;
inline constexpr std::size_t SYSTEM_PRINTER_CHARS = 127;  // the longest queue name CUPS takes

// A queue name as the system's printing takes it: 1 to 127 bytes, none a
// control character, a blank, '/', '\\', '?', a quote or '#'.  Names from
// outside (the profile, the command line) are only ever used as such.
constexpr bool is_system_printer_name(std::string_view name) {
  if (name.empty() || name.size() > SYSTEM_PRINTER_CHARS) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#') return false;
  }
  return true;
}

struct CurrentSettings {
  std::uint16_t area_index = 0;
  std::uint16_t place_index = 0;
  std::int16_t month = 0;  // 0 = January
  std::uint16_t region_index = 0;
  std::int16_t tide_height_percent = 0;
  std::int16_t first_weekday = 0;  // of the first day of `month`, 0 = Sunday
  const HarmonicStation* harmonic_station = nullptr;
  std::int16_t tide_time_offset = 0;  // hours x 100 + minutes
  std::int16_t day = 1;
  const char* area_name = "";   // text that lives for the whole run
  std::int16_t latitude = 0;    // degrees x 100 + minutes, north
  std::int16_t longitude = 0;   // degrees x 100 + minutes, west
  const char* place_name = "";  // as stored; may begin with ".   "
  std::int16_t time_zone = 0;   // whole hours west of Greenwich
  // The year of the predictions, FIRST_PREDICTION_YEAR to LAST_PREDICTION_YEAR
  // (chosen at start or in the date dialog; not saved in the profile).
  std::int16_t prediction_year = PREDICTION_YEAR;
  // The tides shown (--tides, TIDEWICKER_TIDES), and the NOAA station of the
  // chosen tide station (nullptr for a row NOAA no longer lists, a town, a
  // special place or a place by coordinates).
  TideChoice tide_choice = TideChoice::by_year;
  const NoaaStation* noaa_station = nullptr;

  // Printing settings, saved with the profile.
  std::int16_t printer_model = DEFAULT_PRINTER_MODEL;
  std::array<char, OUTPUT_PORT_CHARS + 1> output_port = {'L', 'P', 'T', '1'};
  // A printer of the system's (a CUPS queue's name, UTF-8) chosen instead of
  // the model and port, which then stay as they were; empty for none.
  std::array<char, SYSTEM_PRINTER_CHARS + 1> system_printer{};
};

// The name of the system printer chosen, "" when none is.
inline std::string_view system_printer_of(const CurrentSettings& settings) {
  return {settings.system_printer.data(), ::strnlen(settings.system_printer.data(), settings.system_printer.size())};
}

// True when the tide of the settings' place is NOAA's: a NOAA station and
// NOAA's tides chosen for the prediction year.  Otherwise a tide station
// shows the 1994 model.
constexpr bool noaa_tides_shown(const CurrentSettings& settings) {
  return settings.noaa_station != nullptr && noaa_tides_chosen(settings.tide_choice, settings.prediction_year);
}

}  // namespace tw
