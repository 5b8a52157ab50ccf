// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/front_end/place_date_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/civil_days.h"
#include "platform/clock.h"
#include "settings/prediction_date.h"
#include "tide/harmonic_stations.h"
#include "tools/batch/batch_front.h"

namespace tw::front_end {

namespace {

using batch::quoted;

constexpr int LATITUDE_LIMIT = 8959;    // 89 deg 59', degrees x 100 + minutes
constexpr int LONGITUDE_LIMIT = 17959;  // 179 deg 59'

int magnitude(int v) { return v < 0 ? -v : v; }

// An angle as degrees x 100 + minutes: minutes 0 to 59, at most `largest`
// (in the same encoding) either way.
std::string check_angle(std::string_view name, int value, int largest) {
  if (magnitude(value) % 100 > 59) return std::string(name) + " minutes must be 00 to 59";
  if (magnitude(value) > largest) {
    return std::string(name) + " must be -" + std::to_string(largest) + " to " + std::to_string(largest) +
           " (degrees x 100 + minutes)";
  }
  return {};
}

bool has_decimal_point(std::string_view text) { return text.find('.') != std::string_view::npos; }

// Decimal degrees: an optional '-', one to three digits, optionally a point
// and one to eight digits; nothing else (no exponent, no "nan").
std::optional<double> parse_decimal_degrees(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const std::size_t whole_begin = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  const std::size_t whole_digits = at - whole_begin;
  std::size_t fraction_digits = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t fraction_begin = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    fraction_digits = at - fraction_begin;
    if (fraction_digits == 0) return std::nullopt;
  }
  if (at != text.size() || whole_digits == 0 || whole_digits > 3 || fraction_digits > 8) return std::nullopt;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Decimal degrees rounded to whole minutes, as degrees x 100 + minutes with
// the sign of the value.
int encode_degrees(double degrees) {
  const long long minutes = std::llround(std::fabs(degrees) * 60.0);
  const int encoded = static_cast<int>(minutes / 60 * 100 + minutes % 60);
  return degrees < 0.0 ? -encoded : encoded;
}

}  // namespace

Checked<PlaceOption> parse_coordinates(std::string_view option, const std::string& text, bool with_zone) {
  const std::string where = quoted(option, text);
  const std::string form = std::string(with_zone ? "expected LAT,LON[,ZONE]" : "expected LAT,LON") +
                           " as DDMM,DDDMM" + (with_zone ? "[,hours west]" : "") +
                           " or as decimal degrees (39.76,-74.10)";
  const auto parts = split(text, ',');
  if (parts.size() < 2 || parts.size() > (with_zone ? 3u : 2u)) return refuse<PlaceOption>(where + form);
  const auto zone = parts.size() == 3 ? parse_int(parts[2]) : std::optional<int>(5);
  std::optional<int> latitude;
  std::optional<int> longitude;
  if (has_decimal_point(parts[0]) || has_decimal_point(parts[1])) {
    const auto north = parse_decimal_degrees(parts[0]);
    const auto east = parse_decimal_degrees(parts[1]);
    if (!north || !east || !zone) return refuse<PlaceOption>(where + form);
    latitude = encode_degrees(*north);
    longitude = -encode_degrees(*east);  // kept west positive
    if (magnitude(*latitude) > LATITUDE_LIMIT) {
      return refuse<PlaceOption>(where + "latitude must be -89.99 to 89.99 degrees");
    }
    if (magnitude(*longitude) > LONGITUDE_LIMIT) {
      return refuse<PlaceOption>(where + "longitude must be -179.99 to 179.99 degrees");
    }
  } else {
    latitude = parse_int(parts[0]);
    longitude = parse_int(parts[1]);
    if (!latitude || !longitude || !zone) return refuse<PlaceOption>(where + form);
    if (auto e = check_angle("latitude", *latitude, LATITUDE_LIMIT); !e.empty()) return refuse<PlaceOption>(where + e);
    if (auto e = check_angle("longitude", *longitude, LONGITUDE_LIMIT); !e.empty()) {
      return refuse<PlaceOption>(where + e);
    }
  }
  if (*zone < -12 || *zone > 12) return refuse<PlaceOption>(where + "time zone must be -12 to 12 hours west");
  return {PlaceOption{static_cast<std::int16_t>(*latitude), static_cast<std::int16_t>(*longitude),
                      static_cast<std::int16_t>(*zone)},
          {}};
}

Checked<PlaceOption> parse_place(const std::string& text) { return parse_coordinates("--at", text, true); }

Checked<TideOption> parse_tide(const std::string& text) {
  const std::string where = quoted("--tide", text);
  const std::string form = "expected RECORD[,OFFSET[,PERCENT]] (OFFSET as HHMM)";
  const auto parts = split(text, ',');
  if (parts.empty() || parts.size() > 3) return refuse<TideOption>(where + form);
  const auto record = parse_int(parts[0]);
  const auto offset = parts.size() >= 2 ? parse_int(parts[1]) : std::optional<int>(0);
  const auto percent = parts.size() == 3 ? parse_int(parts[2]) : std::optional<int>(100);
  if (!record || !offset || !percent) return refuse<TideOption>(where + form);
  if (*record < 1 || *record > HARMONIC_STATION_COUNT) {
    return refuse<TideOption>(where + "harmonic record must be 1 to " + std::to_string(HARMONIC_STATION_COUNT));
  }
  // The model keeps the chart's start inside the table year only for
  // offsets below 16 hours.
  if (magnitude(*offset) % 100 > 59) return refuse<TideOption>(where + "time offset minutes must be 00 to 59");
  if (magnitude(*offset) > 1559) return refuse<TideOption>(where + "time offset must be -1559 to 1559 (HHMM)");
  if (*percent < 0 || *percent > 1000) return refuse<TideOption>(where + "height percent must be 0 to 1000");
  return {TideOption{*record, static_cast<std::int16_t>(*offset), static_cast<std::int16_t>(*percent)}, {}};
}

namespace {

constexpr std::string_view DATE_FORMS = "expected [YYYY-]MM-DD, today, tomorrow, +N or a weekday";

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "sat", "saturday" (and the usual short forms) as 0 = Sunday to 6; -1 for
// anything else.
int weekday_named(std::string_view name) {
  using Names = std::array<std::string_view, 4>;
  static constexpr std::array<Names, 7> weekdays = {{
      {"sun", "sunday"},
      {"mon", "monday"},
      {"tue", "tues", "tuesday"},
      {"wed", "wednesday"},
      {"thu", "thur", "thurs", "thursday"},
      {"fri", "friday"},
      {"sat", "saturday"},
  }};
  for (std::size_t d = 0; d < weekdays.size(); ++d) {
    for (std::string_view n : weekdays[d]) {
      if (!n.empty() && n == name) return static_cast<int>(d);
    }
  }
  return -1;
}

// A day counted from the start date: today, tomorrow, +N, a weekday.
std::optional<DateChoice> day_from_start(std::string_view text) {
  const std::string word = lower_ascii(text);
  DateChoice choice;
  if (word == "today") return choice;
  if (word == "tomorrow") {
    choice.days_ahead = 1;
    return choice;
  }
  if (word.size() > 1 && word[0] == '+' && word[1] >= '0' && word[1] <= '9') {
    const auto days = parse_int(std::string_view(word).substr(1));
    if (!days) return std::nullopt;
    choice.days_ahead = *days;
    return choice;
  }
  choice.weekday = weekday_named(word);
  if (choice.weekday < 0) return std::nullopt;
  return choice;
}

std::string day_range_message(int length, int month, int year) {
  return "day must be 01 to " + std::to_string(length) + " in " +
         std::string(month_names[static_cast<std::size_t>(month)]) + " " + std::to_string(year);
}

}  // namespace

Checked<DateChoice> parse_date(const std::string& text, int year) {
  const std::string where = quoted("--date", text);
  if (const auto relative = day_from_start(text)) return {*relative, {}};
  const auto parts = split(text, '-');
  const bool with_year = parts.size() == 3;
  if (parts.size() != 2 && !with_year) return refuse<DateChoice>(where + std::string(DATE_FORMS));
  const std::string_view month_text = parts[with_year ? 1 : 0];
  const std::string_view day_text = parts[with_year ? 2 : 1];
  const auto month = parse_int(month_text);
  const auto day = parse_int(day_text);
  if (!month || !day || month_text.size() > 2 || day_text.size() > 2) {
    return refuse<DateChoice>(where + std::string(DATE_FORMS));
  }
  if (with_year) {
    const auto given = parse_prediction_year(parts[0], year);
    if (!given || parts[0] == "now") {
      return refuse<DateChoice>(where + "the year must be " + std::to_string(FIRST_PREDICTION_YEAR) + " to " +
                                std::to_string(LAST_PREDICTION_YEAR));
    }
    year = *given;
  }
  if (*month < 1 || *month > 12) return refuse<DateChoice>(where + "month must be 01 to 12");
  const int length = days_in_month(year, *month - 1);
  if (*day < 1 || *day > length) return refuse<DateChoice>(where + day_range_message(length, *month - 1, year));
  DateChoice choice;
  choice.kind = with_year ? DateChoice::Kind::whole_date : DateChoice::Kind::month_day;
  choice.date = DateOption{static_cast<std::int16_t>(year), static_cast<std::int16_t>(*month - 1),
                           static_cast<std::int16_t>(*day)};
  return {choice, {}};
}

DateOption start_date(int year, platform::CalendarDate today) {
  const int month = std::clamp(today.month, 1, 12) - 1;
  const int day = std::clamp(today.day, 1, days_in_month(year, month));
  return {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), static_cast<std::int16_t>(day)};
}

Checked<DateOption> chosen_date(const DateChoice& choice, const std::string& text, int year,
                                platform::CalendarDate today) {
  const std::string where = quoted("--date", text);
  switch (choice.kind) {
    case DateChoice::Kind::whole_date: return {choice.date, {}};
    case DateChoice::Kind::month_day: {
      // Checked once more: the prediction year may be the place's, decided after the command line.
      const int length = days_in_month(year, choice.date.month);
      if (choice.date.day > length) return refuse<DateOption>(where + day_range_message(length, choice.date.month, year));
      return {DateOption{static_cast<std::int16_t>(year), choice.date.month, choice.date.day}, {}};
    }
    case DateChoice::Kind::from_start: break;
  }
  const DateOption start = start_date(year, today);
  std::int64_t days = days_since_1970(start.year, start.month, start.day) + choice.days_ahead;
  if (choice.weekday >= 0) {
    const int weekday = platform::weekday_of_days(days);
    days += (choice.weekday - weekday + 7) % 7;
  }
  if (days > days_since_1970(LAST_PREDICTION_YEAR, 11, 31)) {
    return refuse<DateOption>(where + "the date must be 31 December " + std::to_string(LAST_PREDICTION_YEAR) +
                              " at the latest");
  }
  const CivilDate date = date_from_days_since_1970(days);
  return {DateOption{static_cast<std::int16_t>(date.year), static_cast<std::int16_t>(date.month),
                     static_cast<std::int16_t>(date.day)},
          {}};
}

platform::CalendarDate date_at_place(int time_zone, std::int64_t unix_seconds,
                                     platform::LocalTime (*local_clock)(std::int64_t)) {
  const bool daylight_saving = local_clock(unix_seconds).daylight_saving;
  const std::int64_t local = unix_seconds - (time_zone - (daylight_saving ? 1 : 0)) * std::int64_t{3600};
  const CivilDate date = date_from_days_since_1970(platform::floor_div(local, platform::SECONDS_PER_DAY));
  return {date.year, date.month + 1, date.day};
}

Checked<int> parse_year(const std::string& text) {
  const auto year = parse_prediction_year(text, platform::system_today().year);
  if (!year) {
    return refuse<int>(quoted("--year", text) + "expected a year from " + std::to_string(FIRST_PREDICTION_YEAR) +
                       " to " + std::to_string(LAST_PREDICTION_YEAR) + ", or now");
  }
  return {*year, {}};
}

Checked<SelectOption> parse_select(const std::string& text) {
  const std::string where = quoted("--select", text);
  const auto parts = split(text, ',');
  if (parts.size() != 3) return refuse<SelectOption>(where + "expected REGION,AREA,PLACE (menu indexes from 0)");
  std::array<int, 3> indexes{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto value = parse_int(parts[i]);
    if (!value || *value < 0) return refuse<SelectOption>(where + "expected REGION,AREA,PLACE (menu indexes from 0)");
    indexes[i] = *value;
  }
  return {SelectOption{indexes[0], indexes[1], indexes[2]}, {}};
}

}  // namespace tw::front_end
