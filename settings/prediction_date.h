// SPDX-License-Identifier: GPL-2.0-or-later
// The prediction date from the computer's clock, and the weekday its month
// begins on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "settings/current_settings.h"

namespace tw {

// Sets `first_weekday` for the settings' `month` of their prediction year.
void compute_first_weekday(CurrentSettings& settings);

// Takes `month` and `day` from the clock's local date (its year is not
// used), the day reduced to the month's length in the prediction year, so
// that 29 February becomes 28 February in a common year; then
// compute_first_weekday and follow_date_with_print_file.
void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today);

// The print file named after a date: "F%02d%02d.DAT" with the month 1 to 12
// and the day, "F0415.DAT" for April 15.
std::string dated_print_file_name(int month, int day);

// While the output port is a print file named after a date, it follows the
// prediction date: it becomes the file of the settings' `month` and `day`,
// so that each date's chart is printed into a file of its own and never
// over another date's.  Any other port stays.  Called wherever the date
// changes; true when the port changed.
bool follow_date_with_print_file(CurrentSettings& settings);

// The environment variable that chooses the prediction year when the
// command line does not.
inline constexpr const char* PREDICTION_YEAR_VARIABLE = "TIDEWICKER_YEAR";

// The prediction year when none is chosen: the clock's year, held to the
// years that can be chosen.  PREDICTION_YEAR is chosen as any other.
int clock_prediction_year(int clock_year);

// A prediction year as a user writes it: four digits from
// FIRST_PREDICTION_YEAR to LAST_PREDICTION_YEAR, or "now" for the clock's
// year (which must be in that range too).  Nothing otherwise.
std::optional<int> parse_prediction_year(std::string_view text, int clock_year);

// The tides as a user names them (--tides, TIDEWICKER_TIDES): "noaa" for
// NOAA's predictions, "1994" for the program's 1994 model.  Nothing otherwise.
std::optional<TideChoice> parse_tide_choice(std::string_view text);

}  // namespace tw
