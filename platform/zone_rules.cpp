// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/zone_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <limits>
#include <string>

#include "platform/civil_days.h"

namespace tw::platform {

namespace {

// ---------------------------------------------------------------- yearly rules

constexpr int days_in_month(int year, int month) {
  constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_gregorian_leap_year(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a rule's day in a year.
std::int64_t rule_day(const RuleDate& d, int year) {
  const std::int64_t new_year = days_from_civil(year, 1, 1);
  switch (d.kind) {
    case RuleDate::Kind::julian_day:
      return new_year + d.day - 1 + (is_gregorian_leap_year(year) && d.day >= 60 ? 1 : 0);
    case RuleDate::Kind::day_of_year:
      return new_year + d.day;
    case RuleDate::Kind::month_day:
      return days_from_civil(year, d.month, d.day);
    case RuleDate::Kind::month_week_weekday:
      break;
  }
  const std::int64_t first = days_from_civil(year, d.month, 1);
  int day = 1 + (d.weekday - weekday_of_days(first) + 7) % 7 + 7 * (d.week - 1);
  while (day > days_in_month(year, d.month)) day -= 7;
  return first + day - 1;
}

// The instant of a rule's change in a year, given the offset in force before it.
std::int64_t change_instant(const RuleDate& d, int year, ZoneOffset before) {
  return rule_day(d, year) * SECONDS_PER_DAY + d.time_seconds - before.utc_offset_seconds;
}

int year_of(std::int64_t local_seconds) { return civil_from_days(floor_div(local_seconds, SECONDS_PER_DAY)).year; }

ZoneOffset yearly_offset_at(const YearlyRule& r, std::int64_t unix_seconds) {
  if (!r.has_daylight_saving) return r.standard;
  const int year = year_of(unix_seconds + r.standard.utc_offset_seconds);
  const std::int64_t starts = change_instant(r.starts, year, r.standard);
  const std::int64_t ends = change_instant(r.ends, year, r.daylight);
  // Southern rules start late in the year and end early in it.
  const bool dst = starts <= ends ? (unix_seconds >= starts && unix_seconds < ends)
                                  : !(unix_seconds >= ends && unix_seconds < starts);
  return dst ? r.daylight : r.standard;
}

// ---------------------------------------------------------------- POSIX TZ strings

class TzStringReader {
 public:
  explicit TzStringReader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool peek_name_start() const {
    return pos_ < text_.size() && (text_[pos_] == '<' || is_alpha(text_[pos_]));
  }

  // "EST" (three or more letters) or "<+0330>" (three or more of letters, digits, + and -).
  bool name() {
    std::size_t length = 0;
    if (take('<')) {
      while (pos_ < text_.size() && text_[pos_] != '>') {
        const char c = text_[pos_];
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-') return false;
        ++pos_;
        ++length;
      }
      if (!take('>')) return false;
    } else {
      while (pos_ < text_.size() && is_alpha(text_[pos_])) {
        ++pos_;
        ++length;
      }
    }
    return length >= 3;
  }

  // [+-]hh[:mm[:ss]] with hh up to max_hours, in seconds.
  bool signed_time(int max_hours, std::int32_t& seconds) {
    int sign = 1;
    if (take('-')) sign = -1;
    else take('+');
    int hours = 0, minutes = 0, secs = 0;
    if (!number(0, max_hours, hours)) return false;
    if (take(':')) {
      if (!number(0, 59, minutes)) return false;
      if (take(':') && !number(0, 59, secs)) return false;
    }
    seconds = sign * (hours * 3600 + minutes * 60 + secs);
    return true;
  }

  // "Jn", "n" or "Mm.w.d", then an optional "/time".
  bool rule_date(RuleDate& d) {
    if (take('J')) {
      d.kind = RuleDate::Kind::julian_day;
      if (!number(1, 365, d.day)) return false;
    } else if (take('M')) {
      d.kind = RuleDate::Kind::month_week_weekday;
      if (!number(1, 12, d.month) || !take('.') || !number(1, 5, d.week) || !take('.') ||
          !number(0, 6, d.weekday)) {
        return false;
      }
    } else {
      d.kind = RuleDate::Kind::day_of_year;
      if (!number(0, 365, d.day)) return false;
    }
    d.time_seconds = 7200;
    return !take('/') || signed_time(167, d.time_seconds);
  }

 private:
  static bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  bool number(int low, int high, int& value) {
    const std::size_t start = pos_;
    long v = 0;
    while (pos_ < text_.size() && is_digit(text_[pos_]) && pos_ - start < 4) v = v * 10 + (text_[pos_++] - '0');
    if (pos_ == start || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------- TZif files

class BigEndianReader {
 public:
  explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

  bool has(std::uint64_t count) const { return count <= bytes_.size() - pos_; }
  std::size_t position() const { return pos_; }
  void skip(std::size_t count) { pos_ += count; }
  std::string_view rest() const { return bytes_.substr(pos_); }
  std::uint8_t u8() { return static_cast<std::uint8_t>(bytes_[pos_++]); }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | u8();
    return v;
  }
  std::int64_t i64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | u8();
    return static_cast<std::int64_t>(v);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

struct TzifHeader {
  char version = 0;
  std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

bool read_header(BigEndianReader& in, TzifHeader& h) {
  if (!in.has(44)) return false;
  const std::string_view magic = in.rest().substr(0, 4);
  if (magic != "TZif") return false;
  in.skip(4);
  h.version = static_cast<char>(in.u8());
  in.skip(15);
  h.isutcnt = in.u32();
  h.isstdcnt = in.u32();
  h.leapcnt = in.u32();
  h.timecnt = in.u32();
  h.typecnt = in.u32();
  h.charcnt = in.u32();
  return true;
}

// The size of a data block; time_size is 4 (version 1 block) or 8.
std::uint64_t data_size(const TzifHeader& h, std::uint64_t time_size) {
  return std::uint64_t{h.timecnt} * (time_size + 1) + std::uint64_t{h.typecnt} * 6 + h.charcnt +
         std::uint64_t{h.leapcnt} * (time_size + 4) + h.isstdcnt + h.isutcnt;
}

// Offsets beyond a day either way are not a clock anyone keeps.
constexpr std::int32_t MAX_UTC_OFFSET = 26 * 3600;

}  // namespace

// ---------------------------------------------------------------- public

ZoneOffset zone_offset_at(const ZoneRules& rules, std::int64_t unix_seconds) {
  const std::vector<ZoneTransition>& t = rules.transitions;
  if (t.empty()) return rules.after_last ? yearly_offset_at(*rules.after_last, unix_seconds) : rules.initial;
  if (unix_seconds < t.front().at_unix_seconds) return rules.initial;
  if (unix_seconds >= t.back().at_unix_seconds) {
    return rules.after_last ? yearly_offset_at(*rules.after_last, unix_seconds) : t.back().offset;
  }
  const auto next = std::upper_bound(t.begin(), t.end(), unix_seconds,
                                     [](std::int64_t s, const ZoneTransition& x) { return s < x.at_unix_seconds; });
  return std::prev(next)->offset;
}

std::optional<YearlyRule> parse_posix_tz(std::string_view text) {
  TzStringReader in(text);
  YearlyRule r;
  std::int32_t west = 0;  // POSIX offsets count west of Greenwich
  if (!in.name() || !in.signed_time(24, west)) return std::nullopt;
  r.standard = {-west, false};
  if (in.at_end()) return r;
  if (!in.peek_name_start() || !in.name()) return std::nullopt;
  r.has_daylight_saving = true;
  r.daylight = {r.standard.utc_offset_seconds + 3600, true};
  if (in.at_end()) return std::nullopt;  // daylight-saving time without its rules
  if (!in.take(',')) {
    if (!in.signed_time(24, west) || !in.take(',')) return std::nullopt;
    r.daylight.utc_offset_seconds = -west;
  }
  if (!in.rule_date(r.starts) || !in.take(',') || !in.rule_date(r.ends) || !in.at_end()) return std::nullopt;
  return r;
}

std::optional<ZoneRules> parse_tzif(std::string_view bytes) {
  BigEndianReader in(bytes);
  TzifHeader v1;
  if (!read_header(in, v1) || v1.version < '2' || !in.has(data_size(v1, 4))) return std::nullopt;
  in.skip(static_cast<std::size_t>(data_size(v1, 4)));
  TzifHeader h;
  if (!read_header(in, h) || h.version < '2' || !in.has(data_size(h, 8))) return std::nullopt;
  if (h.typecnt == 0 || h.typecnt > 256 || h.leapcnt != 0) return std::nullopt;

  ZoneRules rules;
  std::vector<std::int64_t> times(h.timecnt);
  std::vector<std::uint8_t> type_of(h.timecnt);
  for (auto& t : times) t = in.i64();
  for (auto& i : type_of) i = in.u8();
  std::vector<ZoneOffset> types(h.typecnt);
  for (ZoneOffset& z : types) {
    const auto offset = static_cast<std::int32_t>(in.u32());
    const std::uint8_t isdst = in.u8();
    in.skip(1);  // designation index
    if (offset < -MAX_UTC_OFFSET || offset > MAX_UTC_OFFSET || isdst > 1) return std::nullopt;
    z = {offset, isdst == 1};
  }
  in.skip(std::size_t{h.charcnt} + h.isstdcnt + h.isutcnt);
  rules.initial = types[0];
  rules.transitions.reserve(h.timecnt);
  ZoneOffset current = rules.initial;
  for (std::uint32_t i = 0; i < h.timecnt; ++i) {
    if (type_of[i] >= types.size()) return std::nullopt;
    if (i > 0 && times[i] <= times[i - 1]) return std::nullopt;
    // A change of the zone's abbreviation alone (war time to peace time) is no change here.
    const ZoneOffset next = types[type_of[i]];
    if (next != current) rules.transitions.push_back({times[i], next});
    current = next;
  }

  // The footer: a newline, a POSIX TZ string (possibly empty), a newline.
  const std::string_view rest = in.rest();
  if (rest.empty() || rest.front() != '\n') return std::nullopt;
  const std::size_t end = rest.find('\n', 1);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view footer = rest.substr(1, end - 1);
  if (!footer.empty()) {
    rules.after_last = parse_posix_tz(footer);
    if (!rules.after_last) return std::nullopt;
  }
  return rules;
}

std::optional<ZoneRules> read_zone_file(const char* path) {
  constexpr std::size_t MAX_SIZE = 1 << 20;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A buffer of the file's own size (a zone file is a few kilobytes), one
  // byte more to see that it has not grown; anything that is not a plain
  // file starts small and grows.
  struct stat st{};
  std::size_t capacity = 4096;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    capacity = static_cast<std::size_t>(std::min<off_t>(st.st_size, MAX_SIZE)) + 1;
  }
  std::string bytes(capacity, '\0');
  std::size_t size = 0;
  bool failed = false;
  while (size <= MAX_SIZE) {
    if (size == bytes.size()) bytes.resize(std::min(2 * bytes.size(), MAX_SIZE + 1));
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed || size > MAX_SIZE) return std::nullopt;
  bytes.resize(size);
  return parse_tzif(bytes);
}

void extend_transitions(ZoneRules& rules, int last_year) {
  if (!rules.after_last || !rules.after_last->has_daylight_saving || rules.transitions.empty()) return;
  const YearlyRule& r = *rules.after_last;
  ZoneTransition last = rules.transitions.back();
  // A table that ends before 1800 (or after last_year) is left to the rule.
  if (last.at_unix_seconds < days_from_civil(1800, 1, 1) * SECONDS_PER_DAY ||
      last.at_unix_seconds >= days_from_civil(last_year + 1, 1, 1) * SECONDS_PER_DAY) {
    return;
  }
  for (int year = year_of(last.at_unix_seconds + r.standard.utc_offset_seconds); year <= last_year; ++year) {
    std::array<ZoneTransition, 2> changes{{{change_instant(r.starts, year, r.standard), r.daylight},
                                           {change_instant(r.ends, year, r.daylight), r.standard}}};
    if (changes[1].at_unix_seconds < changes[0].at_unix_seconds) std::swap(changes[0], changes[1]);
    for (const ZoneTransition& c : changes) {
      if (c.at_unix_seconds > last.at_unix_seconds && c.offset != last.offset) {
        rules.transitions.push_back(c);
        last = c;
      }
    }
  }
}

namespace {

// ---------------------------------------------------------------- the built-in table

constexpr ZoneOffset EST{-5 * 3600, false};
constexpr ZoneOffset EDT{-4 * 3600, true};

constexpr RuleDate last_sunday(int month) { return {RuleDate::Kind::month_week_weekday, month, 5, 0, 1, 7200}; }
constexpr RuleDate first_sunday(int month) { return {RuleDate::Kind::month_week_weekday, month, 1, 0, 1, 7200}; }
constexpr RuleDate on(int month, int day) { return {RuleDate::Kind::month_day, month, 1, 0, day, 7200}; }

// The years in which the clock went forward (`starts`) and back (`ends`);
// a year without a row kept its clock all year.
struct DaylightSavingYears {
  int first_year, last_year;
  std::optional<RuleDate> starts, ends;
};

constexpr DaylightSavingYears EASTERN_YEARS[] = {
    {1918, 1919, last_sunday(3), last_sunday(10)},  // the first federal daylight-saving time
    {1920, 1920, last_sunday(3), last_sunday(10)},  // New York's own rules from here to 1966
    {1921, 1941, last_sunday(4), last_sunday(9)},
    {1942, 1942, on(2, 9), std::nullopt},           // war time, all year 1943 and 1944
    {1945, 1945, std::nullopt, on(9, 30)},
    {1946, 1954, last_sunday(4), last_sunday(9)},
    {1955, 1966, last_sunday(4), last_sunday(10)},
    {1967, 1973, last_sunday(4), last_sunday(10)},  // the Uniform Time Act
    {1974, 1974, on(1, 6), last_sunday(10)},        // the energy crisis
    {1975, 1975, on(2, 23), last_sunday(10)},
    {1976, 1986, last_sunday(4), last_sunday(10)},
    {1987, 2006, first_sunday(4), last_sunday(10)},
};

// From 2007: the second Sunday in March to the first Sunday in November.
constexpr YearlyRule EASTERN_SINCE_2007{EST, true, EDT, {RuleDate::Kind::month_week_weekday, 3, 2, 0, 1, 7200},
                                        first_sunday(11)};

}  // namespace

ZoneRules built_in_eastern_rules() {
  ZoneRules rules;
  rules.initial = EST;
  for (const DaylightSavingYears& row : EASTERN_YEARS) {
    for (int year = row.first_year; year <= row.last_year; ++year) {
      if (row.starts) rules.transitions.push_back({change_instant(*row.starts, year, EST), EDT});
      if (row.ends) rules.transitions.push_back({change_instant(*row.ends, year, EDT), EST});
    }
  }
  rules.after_last = EASTERN_SINCE_2007;
  extend_transitions(rules, EXPLICIT_THROUGH_YEAR);
  return rules;
}

EasternRules eastern_rules_from(const char* zone_file) {
  if (std::optional<ZoneRules> data = read_zone_file(zone_file)) {
    extend_transitions(*data, EXPLICIT_THROUGH_YEAR);
    return {std::move(*data), EasternRuleSource::zone_data};
  }
  return {built_in_eastern_rules(), EasternRuleSource::built_in_table};
}

const EasternRules& eastern_rules() {
  static const EasternRules rules = eastern_rules_from(NEW_YORK_ZONE_FILE);
  return rules;
}

}  // namespace tw::platform
