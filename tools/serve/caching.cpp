// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/caching.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "platform/civil_days.h"

namespace tw::serve {

namespace {

// Makes a quoted hash tag from an answer's bytes, converts between Unix seconds and the
// fixed-width HTTP date, and decides from two request headers whether a client's copy is still
// current. That decision compares tags first and otherwise goes through the date parser, which
// uses the digit reader and these name tables. Nothing is kept between calls.
constexpr std::array<std::string_view, 7> WEEKDAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Signs and spaces give nothing, so " 6" is no number. The sum cannot overflow because the caller
// passes at most four characters.
std::optional<int> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The opaque part of a tag: W/"x" and "x" both give "x".
std::string_view opaque(std::string_view tag) {
  if (tag.starts_with("W/")) tag.remove_prefix(2);
  return tag;
}

}  // namespace

std::string entity_tag(std::string_view bytes) {
  // FNV-1a, 64 bits: a tag tells versions of one answer apart, nothing more.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would otherwise sign-extend and flip the hash's
    // upper bits too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  // Two quotes, 16 zero-padded digits and the terminator take 19 bytes.
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

std::string http_date(std::int64_t unix_seconds) {
  const std::time_t seconds = static_cast<std::time_t>(unix_seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

std::optional<std::int64_t> parse_http_date(std::string_view text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": 29 characters at fixed places.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  bool weekday_known = false;
  for (const std::string_view w : WEEKDAYS) weekday_known = weekday_known || w == text.substr(0, 3);
  // Counts from zero, and 12 means no name matched; days_from_civil gets month + 1.
  int month = 0;
  while (month < 12 && MONTHS[static_cast<std::size_t>(month)] != text.substr(8, 3)) ++month;
  const auto day = digits(text.substr(5, 2)), year = digits(text.substr(12, 4));
  const auto hour = digits(text.substr(17, 2)), minute = digits(text.substr(20, 2)), second = digits(text.substr(23, 2));
  if (!weekday_known || month == 12 || !day || !year || !hour || !minute || !second || *day < 1 || *day > 31 ||
      *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  // For 08:49:37 the time part adds 28800 + 2940 + 37 = 31777 seconds. A second of 60 is accepted
  // and carries into the next minute.
  return platform::days_from_civil(*year, month + 1, *day) * platform::SECONDS_PER_DAY + *hour * 3600 +
         *minute * 60 + *second;
}

bool holds_current(std::string_view if_none_match, std::string_view if_modified_since, std::string_view tag,
                   std::int64_t last_modified) {
  if (!if_none_match.empty()) {
    std::size_t position = 0;
    while (position < if_none_match.size()) {
      std::size_t comma = if_none_match.find(',', position);
      if (comma == std::string_view::npos) comma = if_none_match.size();
      std::string_view one = if_none_match.substr(position, comma - position);
      while (!one.empty() && (one.front() == ' ' || one.front() == '\t')) one.remove_prefix(1);
      while (!one.empty() && (one.back() == ' ' || one.back() == '\t')) one.remove_suffix(1);
      if (one == "*" || opaque(one) == opaque(tag)) return true;
      // After the last tag this passes the end, which stops the loop.
      position = comma + 1;
    }
    return false;
  }
  // An absent or unreadable date parses to nothing and so counts as not current. Equal times count
  // as current.
  const auto since = parse_http_date(if_modified_since);
  return since && last_modified <= *since;
}

}  // namespace tw::serve
