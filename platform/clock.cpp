// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/civil_days.h"
#include "platform/message_text.h"
#include "platform/zone_rules.h"

namespace tw::platform {

LocalTime clock_reading(std::int64_t local_seconds, bool dst) {
  LocalTime t;
  const std::int64_t days = floor_div(local_seconds, SECONDS_PER_DAY);
  const std::int64_t rest = local_seconds - days * SECONDS_PER_DAY;
  const IsoDate date = civil_from_days(days);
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

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The start of a POSIX TZ rule: a zone abbreviation (three or more letters,
// or any text in angle brackets) and its offset, an optional sign and a
// digit.  What follows (minutes, daylight-saving time, its dates) the C
// library reads as it will; a rule without an offset it would take for
// Universal Time.
bool begins_posix_rule(std::string_view tz) {
  std::size_t at = 0;
  if (tz.starts_with('<')) {
    at = tz.find('>');
    if (at == std::string_view::npos || at < 2) return false;
    ++at;
  } else {
    while (at < tz.size() && is_letter(tz[at])) ++at;
    if (at < 3) return false;
  }
  if (at < tz.size() && (tz[at] == '+' || tz[at] == '-')) ++at;
  return at < tz.size() && is_digit(tz[at]);
}

// A file of the zone data: it begins with the TZif magic (RFC 8536).
bool is_zone_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::memcmp(magic, "TZif", sizeof magic) == 0;
}

// The zone file a TZ value names, as the C library looks for it: a path
// after ':' or a name relative to TZDIR (or /usr/share/zoneinfo).
bool names_zone_file(std::string_view tz) {
  if (tz.starts_with(':')) tz.remove_prefix(1);
  if (tz.empty()) return false;
  if (tz.starts_with('/')) return is_zone_file(std::string(tz));
  const char* dir = std::getenv("TZDIR");
  const std::string base = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
  return is_zone_file(base + "/" + std::string(tz));
}

// Whether TZ is set to a usable rule.  The verdict is kept per thread for
// the last value seen: local_time asks for every column of a chart.
bool usable_tz(const char* tz) {
  thread_local std::string last_tz;
  thread_local bool last_usable = false;
  thread_local bool known = false;
  if (!known || last_tz != tz) {
    last_tz = tz;
    last_usable = names_time_zone(tz);
    known = true;
  }
  return last_usable;
}

}  // namespace

bool names_time_zone(std::string_view tz) {
  if (tz.empty()) return false;
  if (!tz.starts_with(':') && begins_posix_rule(tz)) return true;
  // Universal Time by name is what the C library falls back on anyway, so
  // it is right even where the zone data is not installed.
  if (tz == "UTC" || tz == "GMT" || tz == ":UTC") return true;
  return names_zone_file(tz);
}

std::optional<std::string> unknown_time_zone_setting() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr || *tz == '\0' || usable_tz(tz)) return std::nullopt;
  return std::string(tz);
}

std::string unknown_time_zone_warning() {
  const auto tz = unknown_time_zone_setting();
  if (!tz) return {};
  return "warning: TZ=" + shown_in_message(*tz) +
         " names no time zone of the system's zone data and no rule; using the United States Eastern rules";
}

std::optional<std::int64_t> parse_utc_instant(std::string_view text) {
  // YYYY-MM-DDTHH:MM[:SS]Z
  const bool with_seconds = text.size() == 20;
  if (text.size() != 17 && !with_seconds) return std::nullopt;
  const std::string_view form = with_seconds ? "dddd-dd-ddTdd:dd:ddZ" : "dddd-dd-ddTdd:ddZ";
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] == 'd' ? !is_digit(text[i]) : text[i] != form[i]) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = with_seconds ? number(17, 2) : 0;
  if (year < 1000 || month < 1 || month > 12) return std::nullopt;
  const IsoDate date = civil_from_days(days_from_civil(year, month, day));
  if (date.month != month || date.day != day) return std::nullopt;  // 30 February
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return unix_seconds_from_utc(year, month, day, hour, minute, second);
}

std::int64_t now_unix_seconds() {
  if (const char* now = std::getenv(NOW_VARIABLE); now != nullptr && *now != '\0') {
    if (const auto instant = parse_utc_instant(now)) return *instant;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::string clock_setting_error() {
  const char* now = std::getenv(NOW_VARIABLE);
  if (now == nullptr || *now == '\0' || parse_utc_instant(now)) return {};
  return std::string(NOW_VARIABLE) + "=" + shown_in_message(now) + ": expected an instant of Universal Time as YYYY-MM-DDTHH:MMZ";
}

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

namespace {

// The program's own rules while local_time follows them (TZ unset, or
// naming no zone nor rule), else nullptr (the C library's rules of TZ).
const ZoneRules* own_rules_in_force() {
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && *tz != '\0' && usable_tz(tz)) return nullptr;
  return &eastern_rules().rules;
}

}  // namespace

LocalTime local_time(std::int64_t unix_seconds) {
  if (const ZoneRules* rules = own_rules_in_force()) return local_time_in_zone(*rules, unix_seconds);
  return environment_local_time(unix_seconds);
}

const ZoneRules* zone_rules_of(LocalTime (*clock)(std::int64_t unix_seconds)) {
  if (clock == &eastern_local_time) return &eastern_rules().rules;
  if (clock == &local_time) return own_rules_in_force();
  return nullptr;
}

CalendarDate system_today() {
  const LocalTime now = local_time(now_unix_seconds());
  return {now.year, now.month, now.day};
}

}  // namespace tw::platform
