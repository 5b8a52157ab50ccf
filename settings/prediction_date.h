// The prediction date from the computer's clock, and the weekday its month
// begins on.
#pragma once

#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "settings/current_settings.h"

namespace tw {

// Sets `first_weekday` for the settings' `month` of their prediction year.
void compute_first_weekday(CurrentSettings& settings);

// Takes `month` and `day` from the clock's local date (its year is not
// used), the day reduced to the month's length in the prediction year, so
// that 29 February becomes 28 February in a common year; then
// compute_first_weekday.
void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today);

// A prediction year as a user writes it: four digits from
// FIRST_PREDICTION_YEAR to LAST_PREDICTION_YEAR, or "now" for the clock's
// year (which must be in that range too).  Nothing otherwise.
std::optional<int> parse_prediction_year(std::string_view text, int clock_year);

}  // namespace tw
