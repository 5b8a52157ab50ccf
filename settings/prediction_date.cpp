#include "settings/prediction_date.h"

#include <algorithm>
#include <charconv>

namespace tw {

void compute_first_weekday(CurrentSettings& settings) {
  settings.first_weekday = static_cast<std::int16_t>(first_weekday_of_month(settings.prediction_year, settings.month));
}

void set_date_from_clock(CurrentSettings& settings, platform::CalendarDate today) {
  const int month = std::clamp(today.month, 1, 12) - 1;
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(std::clamp(today.day, 1, days_in_month(settings.prediction_year, month)));
  compute_first_weekday(settings);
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

}  // namespace tw
