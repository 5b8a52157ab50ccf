#include "shell/prediction_date.h"

#include <algorithm>

namespace tw {

int first_weekday_of_month(int month) {
  constexpr std::int64_t SECONDS_PER_DAY = 86400;
  constexpr int THURSDAY = 4;  // 1 January 1970
  // Days since 1970 of the first of the month, read at noon so that no
  // rounding of the instant can reach another day.
  const std::int64_t days = platform::unix_seconds_from_utc(PREDICTION_YEAR, month + 1, 1, 12) / SECONDS_PER_DAY;
  return static_cast<int>((days + THURSDAY) % 7);
}

void compute_first_weekday(CurrentSettings& settings) {
  settings.first_weekday = static_cast<std::int16_t>(first_weekday_of_month(settings.month));
}

void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today) {
  const int month = std::clamp(today.month, 1, 12) - 1;
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(std::clamp<int>(today.day, 1, days_in_month[static_cast<std::size_t>(month)]));
  compute_first_weekday(settings);
}

}  // namespace tw
