#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace tw::platform {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(int year, int month, int day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int weekday_of_days(std::int64_t days) {  // 1970-01-01 was a Thursday
  const std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

// Breaks an instant shifted to a local clock into its fields.
LocalTime split(std::int64_t local_seconds, bool dst) {
  LocalTime t;
  const std::int64_t days = floor_div(local_seconds, SECONDS_PER_DAY);
  const std::int64_t rest = local_seconds - days * SECONDS_PER_DAY;
  civil_from_days(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.weekday = weekday_of_days(days);
  t.day_of_year = static_cast<int>(days - days_from_civil(t.year, 1, 1));
  t.daylight_saving = dst;
  return t;
}

// The day of the month of the n-th (1-based) Sunday of a month, or of the last one with n = 0.
int sunday_of_month(int year, int month, int n) {
  if (n > 0) {
    const int first_weekday = weekday_of_days(days_from_civil(year, month, 1));
    return 1 + (7 - first_weekday) % 7 + 7 * (n - 1);
  }
  const int next_month = month == 12 ? 1 : month + 1;
  const int next_year = month == 12 ? year + 1 : year;
  const std::int64_t last = days_from_civil(next_year, next_month, 1) - 1;
  int y, m, d;
  civil_from_days(last, y, m, d);
  return d - weekday_of_days(last);
}

LocalTime environment_local_time(std::int64_t unix_seconds) {
  tzset();
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return eastern_1994_local_time(unix_seconds);
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  lt.weekday = tm.tm_wday;
  lt.day_of_year = tm.tm_yday;
  lt.daylight_saving = tm.tm_isdst > 0;
  return lt;
}

}  // namespace

std::int64_t unix_seconds_from_utc(int year, int month, int day, int hour, int minute, int second) {
  return days_from_civil(year, month, day) * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
}

LocalTime eastern_1994_local_time(std::int64_t unix_seconds) {
  constexpr std::int64_t STANDARD_OFFSET = -5 * 3600;
  const std::int64_t standard = unix_seconds + STANDARD_OFFSET;
  int year, month, day;
  civil_from_days(floor_div(standard, SECONDS_PER_DAY), year, month, day);
  // 2:00 standard time on the first Sunday in April; 2:00 daylight time
  // (1:00 standard) on the last Sunday in October.
  const std::int64_t starts = unix_seconds_from_utc(year, 4, sunday_of_month(year, 4, 1), 2);
  const std::int64_t ends = unix_seconds_from_utc(year, 10, sunday_of_month(year, 10, 0), 1);
  const bool dst = standard >= starts && standard < ends;
  return split(standard + (dst ? 3600 : 0), dst);
}

LocalTime local_time(std::int64_t unix_seconds) {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && *tz != '\0') return environment_local_time(unix_seconds);
  return eastern_1994_local_time(unix_seconds);
}

CalendarDate system_today() {
  const LocalTime now = local_time(static_cast<std::int64_t>(std::time(nullptr)));
  return {now.year, now.month, now.day};
}

}  // namespace tw::platform
