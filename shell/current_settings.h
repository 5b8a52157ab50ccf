// The user's current choices, shared by every part of the program, and the
// calendar of the prediction year.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tide/harmonic_station.h"

namespace tw {

// Every prediction, calendar and heading uses this year.
inline constexpr int PREDICTION_YEAR = 1994;

inline constexpr std::array<std::string_view, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
constexpr bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month lengths of the prediction year (February has 29 days only in a leap year).
inline constexpr std::array<std::int16_t, 12> days_in_month = {
    31, static_cast<std::int16_t>(is_leap_year(PREDICTION_YEAR) ? 29 : 28), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
};

// Days of the year before each month (no leap day).
inline constexpr std::array<std::int16_t, 12> days_before_month = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Day of the year of a date of the prediction year, 1 for 1 January.
constexpr int day_of_year(int month, int day) {  // month 0 to 11
  return days_before_month[static_cast<std::size_t>(month)] + day + (is_leap_year(PREDICTION_YEAR) && month > 1 ? 1 : 0);
}

// The attribute of entry fields and of the texts inside the heading boxes (white on brown).
inline constexpr std::uint8_t field_attr = 0x6F;

// The last event the mouse driver reported.  Readers test and clear `condition`.
struct MouseEvent {
  std::uint16_t condition = 0;  // bit 0 moved, bit 2 left released, bit 4 right released, bit 6 middle released
  std::uint16_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The chart's recovery point: the main menu sets it before showing the
// chart; a Ctrl-Break during the chart marks it reached and unwinds there.
struct ChartEscape {
  bool reached = false;
};

inline constexpr std::int16_t DEFAULT_PRINTER_MODEL = 46;  // "Epson MX-80"
inline constexpr std::size_t OUTPUT_PORT_CHARS = 9;

struct CurrentSettings {
  std::uint16_t area_index = 0;
  std::uint16_t place_index = 0;
  std::int16_t month = 0;  // 0 = January
  std::uint16_t region_index = 0;
  std::int16_t tide_height_percent = 0;
  std::int16_t first_weekday = 0;  // of the first day of `month`, 0 = Sunday
  ChartEscape chart_escape;
  const HarmonicStation* harmonic_station = nullptr;
  std::int16_t tide_time_offset = 0;  // hours x 100 + minutes
  std::int16_t day = 1;
  const char* area_name = "";   // text that lives for the whole run
  std::int16_t latitude = 0;    // degrees x 100 + minutes, north
  std::int16_t longitude = 0;   // degrees x 100 + minutes, west
  const char* place_name = "";  // as stored; may begin with ".   "
  std::int16_t time_zone = 0;   // whole hours west of Greenwich
  MouseEvent mouse_event;

  // Printing settings, saved with the profile.
  std::int16_t printer_model = DEFAULT_PRINTER_MODEL;
  std::array<char, OUTPUT_PORT_CHARS + 1> output_port = {'L', 'P', 'T', '1'};
};

}  // namespace tw
