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

// A date of the prediction year: month 0 to 11 and day of the month.
struct MonthDay {
  int month = 0;
  int day = 1;
  friend constexpr bool operator==(MonthDay, MonthDay) = default;
};

// The date the calendar's arrow keys lead to (calendar_move directions:
// 1 up a week, 2 right a day, 3 down a week, 4 left a day, anything else
// stays).  Moves go across month ends but stop at the ends of the year:
// Up in the first week of January gives 1 January, Down in the last week of
// December and Right on 31 December give 31 December, Left on 1 January
// stays.
MonthDay step_calendar_day(MonthDay date, int direction);

}  // namespace tw
