#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

#include "platform/civil_days.h"
#include "platform/zone_rules.h"

namespace tw::platform {

LocalTime clock_reading(std::int64_t local_seconds, bool dst) {
  LocalTime t;
  const std::int64_t days = floor_div(local_seconds, SECONDS_PER_DAY);
  const std::int64_t rest = local_seconds - days * SECONDS_PER_DAY;
  const CivilDate date = civil_from_days(days);
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.weekday = weekday_of_days(days);
  t.day_of_year = static_cast<int>(days - days_from_civil(t.year, 1, 1));
  t.daylight_saving = dst;
  return t;
}

namespace {

LocalTime environment_local_time(std::int64_t unix_seconds) {
  tzset();
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return eastern_local_time(unix_seconds);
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

LocalTime local_time_in_zone(const ZoneRules& rules, std::int64_t unix_seconds) {
  const ZoneOffset offset = zone_offset_at(rules, unix_seconds);
  return clock_reading(unix_seconds + offset.utc_offset_seconds, offset.daylight_saving);
}

LocalTime eastern_local_time(std::int64_t unix_seconds) {
  return local_time_in_zone(eastern_rules().rules, unix_seconds);
}

LocalTime local_time(std::int64_t unix_seconds) {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && *tz != '\0') return environment_local_time(unix_seconds);
  return eastern_local_time(unix_seconds);
}

CalendarDate system_today() {
  const LocalTime now = local_time(static_cast<std::int64_t>(std::time(nullptr)));
  return {now.year, now.month, now.day};
}

}  // namespace tw::platform
