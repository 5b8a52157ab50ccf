// The prediction date from the computer's clock, and the weekday its month
// begins on.
#pragma once

#include "platform/clock.h"
#include "shell/current_settings.h"

namespace tw {

// The weekday (0 = Sunday to 6 = Saturday) of the first day of `month`
// (0 to 11) in the prediction year, by the Gregorian calendar.
int first_weekday_of_month(int month);

// Sets `first_weekday` for the settings' `month`.
void compute_first_weekday(CurrentSettings& settings);

// Takes `month` and `day` from the clock's local date (the year is ignored),
// the day reduced to the month's length in the prediction year, so that
// 29 February becomes 28 February; then compute_first_weekday.
void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today);

}  // namespace tw
