// SPDX-License-Identifier: GPL-2.0-or-later
// The place and date options every batch program takes, as values: --at
// (with --tide), --select, --date and --year; and their parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "settings/calendar.h"
#include "tools/front_end/option_text.h"

namespace tw::front_end {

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

// A calendar date.
struct DateOption {
  std::int16_t year = PREDICTION_YEAR;
  std::int16_t month = 0;  // 0 = January
  std::int16_t day = 1;
  friend constexpr bool operator==(DateOption, DateOption) = default;
};

// What --date names: a whole date (YYYY-MM-DD), a month and day of the
// prediction year (MM-DD), or a day counted from the start date, the
// clock's month and day in the prediction year at the place (today,
// tomorrow, +N, or a weekday: the first such day from the start date on,
// the start date included).  No --date is today.
struct DateChoice {
  enum class Kind { whole_date, month_day, from_start };
  Kind kind = Kind::from_start;
  DateOption date;     // whole_date: the date; month_day: its month and day
  int days_ahead = 0;  // from_start: today 0, tomorrow 1, +N
  int weekday = -1;    // from_start: then on to the next of this weekday (0 = Sunday), -1 none

  // The choice of a date given whole.
  static DateChoice of(DateOption date) {
    DateChoice choice;
    choice.kind = Kind::whole_date;
    choice.date = date;
    return choice;
  }
};

// Coordinates as LAT,LON (and with `with_zone` an optional ,ZONE), for the
// option named `option`.  Two forms:
//   degrees x 100 + minutes, latitude north and longitude WEST positive
//   (4034,7359), as the gazetteer keeps them;
//   decimal degrees as maps and GPS receivers give them, latitude north and
//   longitude EAST positive (40.57,-73.98), rounded to whole minutes.
// A value with a decimal point in either coordinate makes both decimal.
// ZONE is the standard time zone in whole hours west of Greenwich (default 5).
Checked<PlaceOption> parse_coordinates(std::string_view option, const std::string& text, bool with_zone);
// --at LAT,LON[,ZONE].
Checked<PlaceOption> parse_place(const std::string& text);
Checked<TideOption> parse_tide(const std::string& text);
// --date; `year` is the year a date of the form MM-DD is checked against
// (the prediction year, or the clock's when it is still to be decided).
Checked<DateChoice> parse_date(const std::string& text, int year);
// The start date of the prediction year: the month and day of `today` (the
// clock's date at the place), 29 February becoming 28 February in a common
// year, as the program's start-up does.
DateOption start_date(int year, platform::CalendarDate today);
// The date a choice names, or a message naming `text` (--date as given)
// when it is not a day of the prediction years.
Checked<DateOption> chosen_date(const DateChoice& choice, const std::string& text, int year,
                                platform::CalendarDate today);
// The clock's date at a place whose standard time is `time_zone` hours west
// of Greenwich, an hour later while `local_clock` has daylight-saving time
// in force (the clock the chart and the report keep for the place).
platform::CalendarDate date_at_place(int time_zone, std::int64_t unix_seconds,
                                     platform::LocalTime (*local_clock)(std::int64_t));
Checked<int> parse_year(const std::string& text);
Checked<SelectOption> parse_select(const std::string& text);

}  // namespace tw::front_end
