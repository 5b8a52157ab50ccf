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

// --date [YYYY-]MM-DD, with the year of --year (or the default year) when
// the date names none.
struct DateOption {
  std::int16_t year = PREDICTION_YEAR;
  std::int16_t month = 0;  // 0 = January
  std::int16_t day = 1;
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
// `year` is the year a date of the form MM-DD belongs to.
Checked<DateOption> parse_date(const std::string& text, int year);
// The clock's date at a place whose standard time is `time_zone` hours west
// of Greenwich, an hour later while `local_clock` has daylight-saving time
// in force (the clock the chart and the report keep for the place).
platform::CalendarDate date_at_place(int time_zone, std::int64_t unix_seconds,
                                     platform::LocalTime (*local_clock)(std::int64_t));
Checked<int> parse_year(const std::string& text);
Checked<SelectOption> parse_select(const std::string& text);

}  // namespace tw::front_end
