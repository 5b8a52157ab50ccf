// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/civil_days.h"
#include "platform/zone_rules.h"
#include "tests/scoped_tz.h"

namespace tw::platform {
namespace {

using testing::ScopedTz;

// 16:00 Eastern standard time on a date.
std::int64_t four_pm_standard(int year, int month, int day) { return unix_seconds_from_utc(year, month, day, 21); }
std::int64_t four_pm_standard(int month, int day) { return four_pm_standard(1994, month, day); }

bool zone_data_installed() { return read_zone_file(NEW_YORK_ZONE_FILE).has_value(); }

TEST(Clock, BuiltInRuleIsUsEastern1994) {
  ScopedTz tz(nullptr);
  struct Case {
    int month, day;
    bool dst;
  };
  const Case cases[] = {{4, 2, false}, {4, 3, true}, {6, 21, true}, {10, 29, true}, {10, 30, false}, {1, 1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(local_time(four_pm_standard(c.month, c.day)).daylight_saving, c.dst) << c.month << "-" << c.day;
  }
  const LocalTime summer = local_time(four_pm_standard(6, 21));
  EXPECT_EQ(summer.hour, 17);
  EXPECT_EQ(summer.weekday, 2);  // Tuesday
  EXPECT_EQ(summer.day_of_year, 171);
  // The change happens at 2:00 local time.
  EXPECT_FALSE(local_time(unix_seconds_from_utc(1994, 4, 3, 6, 59)).daylight_saving);
  EXPECT_TRUE(local_time(unix_seconds_from_utc(1994, 4, 3, 7, 0)).daylight_saving);
  EXPECT_TRUE(local_time(unix_seconds_from_utc(1994, 10, 30, 5, 59)).daylight_saving);
  EXPECT_FALSE(local_time(unix_seconds_from_utc(1994, 10, 30, 6, 0)).daylight_saving);
}

TEST(Clock, EnvironmentRuleWhenTzIsSet) {
  {
    ScopedTz tz("EST5EDT,M4.1.0,M10.5.0");
    EXPECT_FALSE(local_time(four_pm_standard(4, 2)).daylight_saving);
    EXPECT_TRUE(local_time(four_pm_standard(4, 3)).daylight_saving);
  }
  {
    // British rules: summer time from the last Sunday in March to the last in October.
    ScopedTz tz("GMT0BST,M3.5.0/1,M10.5.0");
    EXPECT_TRUE(local_time(four_pm_standard(3, 28)).daylight_saving);
    EXPECT_FALSE(local_time(four_pm_standard(10, 31)).daylight_saving);
    EXPECT_EQ(local_time(four_pm_standard(1, 5)).hour, 21);
  }
  {
    ScopedTz tz("UTC0");
    EXPECT_FALSE(local_time(four_pm_standard(6, 21)).daylight_saving);
  }
}

TEST(Clock, UnixSecondsOfDates) {
  EXPECT_EQ(unix_seconds_from_utc(1970, 1, 1), 0);
  EXPECT_EQ(unix_seconds_from_utc(1989, 12, 31, 17), 631126800);
  const LocalTime t = eastern_local_time(unix_seconds_from_utc(1994, 1, 1, 0));
  EXPECT_EQ(t.year, 1993);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 19);
}

// The days around each change, at 16:00 standard time as the chart asks, under
// every source of the Eastern rules: TZ unset (the zone data where installed),
// TZ=America/New_York (the C library), and the built-in table forced.
TEST(EasternRules, DaylightSavingDaysOfTheYears) {
  struct Case {
    int year, month, day;
    bool dst;
  };
  const Case cases[] = {
      {1943, 1, 15, true},                                                         // war time
      {1975, 2, 22, false}, {1975, 2, 23, true}, {1975, 10, 25, true}, {1975, 10, 26, false},
      {1994, 4, 2, false},  {1994, 4, 3, true},  {1994, 10, 29, true}, {1994, 10, 30, false},
      {2006, 4, 1, false},  {2006, 4, 2, true},  {2006, 10, 28, true}, {2006, 10, 29, false},
      {2007, 3, 10, false}, {2007, 3, 11, true}, {2007, 11, 3, true},  {2007, 11, 4, false},
      {2026, 3, 7, false},  {2026, 3, 8, true},  {2026, 10, 31, true}, {2026, 11, 1, false},
      {2050, 3, 12, false}, {2050, 3, 13, true}, {2050, 11, 5, true},  {2050, 11, 6, false},  // past the table
      {2100, 3, 13, false}, {2100, 3, 14, true}, {2100, 11, 6, true},  {2100, 11, 7, false},
  };
  const ZoneRules table = built_in_eastern_rules();
  const bool installed = zone_data_installed();
  for (const Case& c : cases) {
    const std::int64_t t = four_pm_standard(c.year, c.month, c.day);
    const std::string when = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
    const LocalTime built_in = local_time_in_zone(table, t);
    EXPECT_EQ(built_in.daylight_saving, c.dst) << "built-in table " << when;
    EXPECT_EQ(built_in.hour, c.dst ? 17 : 16) << "built-in table " << when;
    {
      ScopedTz tz(nullptr);
      EXPECT_EQ(local_time(t).daylight_saving, c.dst) << "TZ unset " << when;
    }
    if (installed) {
      ScopedTz tz("America/New_York");
      EXPECT_EQ(local_time(t).daylight_saving, c.dst) << "TZ=America/New_York " << when;
      EXPECT_EQ(local_time(t).hour, c.dst ? 17 : 16) << "TZ=America/New_York " << when;
    }
  }
  if (!installed) GTEST_SKIP() << NEW_YORK_ZONE_FILE << " is not installed: only the built-in table was tested";
}

std::string text_of(const ZoneTransition& t) {
  const LocalTime utc = local_time_in_zone(ZoneRules{}, t.at_unix_seconds);
  return std::to_string(utc.year) + "-" + std::to_string(utc.month) + "-" + std::to_string(utc.day) + " " +
         std::to_string(utc.hour) + ":00 UT to " + std::to_string(t.offset.utc_offset_seconds) +
         (t.offset.daylight_saving ? " DST" : "");
}

TEST(EasternRules, BuiltInTableIsTheZoneDataFrom1900To2100) {
  const std::optional<ZoneRules> read = read_zone_file(NEW_YORK_ZONE_FILE);
  if (!read) GTEST_SKIP() << NEW_YORK_ZONE_FILE << " is not installed";
  EXPECT_EQ(eastern_rules().source, EasternRuleSource::zone_data);
  const ZoneRules data = eastern_rules_from(NEW_YORK_ZONE_FILE).rules;
  const ZoneRules table = built_in_eastern_rules();

  // Every change of the clock from 1900 through 2101 (the data's own table
  // ends in 2037 or 2007; its yearly rule gives the rest).
  const std::int64_t from = unix_seconds_from_utc(1900, 1, 1);
  std::vector<ZoneTransition> changes;
  for (const ZoneTransition& t : data.transitions) {
    if (t.at_unix_seconds >= from) changes.push_back(t);
  }
  ASSERT_EQ(changes.size(), table.transitions.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    ASSERT_EQ(changes[i], table.transitions[i]) << text_of(changes[i]) << " in the zone data, "
                                                << text_of(table.transitions[i]) << " in the table";
  }
  EXPECT_EQ(zone_offset_at(data, from), table.initial);

  // Every day at 16:00 standard time, through each way of asking.
  ScopedTz tz("America/New_York");
  for (std::int64_t day = days_from_civil(1900, 1, 1); day <= days_from_civil(2100, 12, 31); ++day) {
    const std::int64_t t = day * 86400 + 21 * 3600;
    const LocalTime expected = local_time_in_zone(table, t);
    const LocalTime from_data = local_time_in_zone(data, t);
    const LocalTime from_c_library = local_time(t);
    ASSERT_EQ(from_data.daylight_saving, expected.daylight_saving) << "zone data, " << expected.year << "-"
                                                                   << expected.month << "-" << expected.day;
    ASSERT_EQ(from_c_library.daylight_saving, expected.daylight_saving)
        << "TZ=America/New_York, " << expected.year << "-" << expected.month << "-" << expected.day;
    ASSERT_EQ(from_c_library.hour, expected.hour) << expected.year << "-" << expected.month << "-" << expected.day;
  }
}

TEST(EasternRules, BuiltInTableWithoutZoneData) {
  const EasternRules missing = eastern_rules_from("/nonexistent/America/New_York");
  EXPECT_EQ(missing.source, EasternRuleSource::built_in_table);
  EXPECT_EQ(missing.rules.transitions, built_in_eastern_rules().transitions);
  // Past the explicit years the 2007 rule goes on.
  const LocalTime t = local_time_in_zone(missing.rules, four_pm_standard(2150, 7, 1));
  EXPECT_TRUE(t.daylight_saving);
  EXPECT_EQ(t.hour, 17);
}

// ---------------------------------------------------------------- POSIX TZ strings

// The rule against the C library's reading of the same TZ string, hour by
// hour through 2030.
TEST(ZoneRules, PosixRulesAgreeWithTheCLibrary) {
  const char* const strings[] = {
      "EST5EDT,M3.2.0,M11.1.0",
      "GMT0BST,M3.5.0/1,M10.5.0",
      "AEST-10AEDT,M10.1.0,M4.1.0/3",          // southern: summer across New Year
      "<+0330>-3:30",                         // no daylight-saving time
      "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",     // changes before midnight
      "IST-2IDT,M3.4.4/26,M10.5.0",           // a change after 24:00
      "NZST-12NZDT-13:00,J270/2:00,J96/3",    // explicit daylight offset, Julian days
      "XST3XDT,59,300",                       // zero-based days of the year
  };
  for (const char* s : strings) {
    const std::optional<YearlyRule> rule = parse_posix_tz(s);
    ASSERT_TRUE(rule.has_value()) << s;
    const ZoneRules rules{rule->standard, {}, rule};
    ScopedTz tz(s);
    int mismatches = 0;
    for (std::int64_t t = unix_seconds_from_utc(2030, 1, 1); t < unix_seconds_from_utc(2031, 1, 1); t += 3600) {
      const std::time_t c_time = static_cast<std::time_t>(t);
      std::tm tm{};
      ASSERT_NE(localtime_r(&c_time, &tm), nullptr);
      const ZoneOffset offset = zone_offset_at(rules, t);
      if (offset.utc_offset_seconds != tm.tm_gmtoff || offset.daylight_saving != (tm.tm_isdst > 0)) {
        if (++mismatches <= 3) ADD_FAILURE() << s << " at " << t << ": " << offset.utc_offset_seconds;
      }
    }
    EXPECT_EQ(mismatches, 0) << s;
  }
}

TEST(ZoneRules, MalformedPosixStringsAreRefused) {
  const char* const strings[] = {
      "",      "EST",   "ES5",        "EST5EDT",          "EST5EDT,M3.2.0",   "EST5EDT,M13.2.0,M11.1.0",
      "EST25", "<EST5", "EST5EDT,M3.6.0,M11.1.0", "EST5EDT,J0,J100", "EST5EDT,M3.2.0/168,M11.1.0", "EST5 ",
  };
  for (const char* s : strings) EXPECT_FALSE(parse_posix_tz(s).has_value()) << '"' << s << '"';
}

// ---------------------------------------------------------------- TZif files

struct TzifSpec {
  std::vector<std::pair<std::int64_t, std::uint8_t>> transitions;  // instant, type index
  std::vector<std::pair<std::int32_t, std::uint8_t>> types{{-18000, 0}, {-14400, 1}};
  std::string footer = "EST5EDT,M3.2.0,M11.1.0";
  char version = '2';
  std::uint32_t leap_seconds = 0;
};

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}
void put64(std::string& out, std::int64_t v) {
  put32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
  put32(out, static_cast<std::uint32_t>(v));
}

// A TZif file: an empty version 1 block, then the 64-bit data and the footer.
std::string tzif(const TzifSpec& s) {
  std::string out;
  auto header = [&](std::uint32_t leap, std::uint32_t times, std::uint32_t types, std::uint32_t chars) {
    out += "TZif";
    out += s.version;
    out += std::string(15, '\0');
    for (std::uint32_t count : {0u, 0u, leap, times, types, chars}) put32(out, count);
  };
  header(0, 0, 0, 0);
  header(s.leap_seconds, static_cast<std::uint32_t>(s.transitions.size()), static_cast<std::uint32_t>(s.types.size()),
         4);
  for (const auto& t : s.transitions) put64(out, t.first);
  for (const auto& t : s.transitions) out += static_cast<char>(t.second);
  for (const auto& [offset, dst] : s.types) {
    put32(out, static_cast<std::uint32_t>(offset));
    out += static_cast<char>(dst);
    out += '\0';
  }
  out += std::string("EST", 4);
  for (std::uint32_t i = 0; i < s.leap_seconds; ++i) out += std::string(12, '\0');
  out += "\n" + s.footer + "\n";
  return out;
}

TEST(ZoneRules, ReadsTzif) {
  TzifSpec spec;
  spec.transitions = {{unix_seconds_from_utc(2006, 4, 2, 7), 1}, {unix_seconds_from_utc(2006, 10, 29, 6), 0}};
  const std::optional<ZoneRules> rules = parse_tzif(tzif(spec));
  ASSERT_TRUE(rules.has_value());
  EXPECT_EQ(rules->initial, (ZoneOffset{-18000, false}));
  ASSERT_EQ(rules->transitions.size(), 2u);
  EXPECT_EQ(rules->transitions[0], (ZoneTransition{unix_seconds_from_utc(2006, 4, 2, 7), {-14400, true}}));
  EXPECT_TRUE(zone_offset_at(*rules, four_pm_standard(2007, 3, 11)).daylight_saving);  // the footer's rule

  // An empty footer: the last offset stays.
  spec.footer.clear();
  ASSERT_TRUE(parse_tzif(tzif(spec)).has_value());
  EXPECT_FALSE(zone_offset_at(*parse_tzif(tzif(spec)), four_pm_standard(2007, 7, 1)).daylight_saving);
}

TEST(ZoneRules, MalformedTzifIsRefused) {
  TzifSpec good;
  good.transitions = {{unix_seconds_from_utc(2006, 4, 2, 7), 1}, {unix_seconds_from_utc(2006, 10, 29, 6), 0}};
  const std::string bytes = tzif(good);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(parse_tzif(std::string_view(bytes).substr(0, length)).has_value()) << "cut at " << length;
  }
  std::string magic = bytes;
  magic[0] = 'X';
  EXPECT_FALSE(parse_tzif(magic).has_value());

  struct Case {
    const char* what;
    TzifSpec spec;
  };
  std::vector<Case> cases(7, Case{"", good});
  cases[0].what = "version 1";
  cases[0].spec.version = '\0';
  cases[1].what = "type index out of range";
  cases[1].spec.transitions[1].second = 2;
  cases[2].what = "transitions out of order";
  std::swap(cases[2].spec.transitions[0], cases[2].spec.transitions[1]);
  cases[3].what = "leap seconds";
  cases[3].spec.leap_seconds = 1;
  cases[4].what = "an offset of two days";
  cases[4].spec.types[1].first = 2 * 86400;
  cases[5].what = "no time types";
  cases[5].spec.types.clear();
  cases[5].spec.transitions.clear();
  cases[6].what = "a bad footer";
  cases[6].spec.footer = "EST5EDT";
  for (const Case& c : cases) EXPECT_FALSE(parse_tzif(tzif(c.spec)).has_value()) << c.what;
}

// A misspelt zone name is no rule at all to the C library, which then keeps
// Universal Time and drops daylight-saving time; the clock takes the United
// States Eastern rules instead and names the setting once.
TEST(Clock, AMisspeltZoneTakesTheEasternRules) {
  ScopedTz tz("America/New_Yrok");
  EXPECT_EQ(unknown_time_zone_setting(), "America/New_Yrok");
  const LocalTime summer = local_time(four_pm_standard(2026, 7, 4));
  EXPECT_TRUE(summer.daylight_saving);
  EXPECT_EQ(summer.hour, 17);
}

TEST(Clock, WhatNamesAZone) {
  struct Case {
    const char* tz;
    bool names_zone;
  };
  const bool zone_data = zone_data_installed();
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", true}, {"EST5", true},  {"<+0330>-3:30", true}, {"UTC0", true},
      {"GMT0BST,M3.5.0/1,M10.5.0", true}, {"America/New_Yrok", false}, {"Eastern", false},
      {"ES5", false}, {":America/Nowhere", false}, {"", false}, {"/etc/passwd", false},
      {"America/New_York", zone_data}, {":America/New_York", zone_data}, {"UTC", true}, {"GMT", true},
      {"/usr/share/zoneinfo/Europe/London", zone_data},
  };
  for (const Case& c : cases) EXPECT_EQ(names_time_zone(c.tz), c.names_zone) << c.tz;
  ScopedTz usable("EST5EDT");
  EXPECT_EQ(unknown_time_zone_setting(), std::nullopt);
  ScopedTz unset(nullptr);
  EXPECT_EQ(unknown_time_zone_setting(), std::nullopt);
}

// TIDEWICKER_NOW sets the programs' clock; a malformed one is named.
TEST(Clock, TheClockSetting) {
  EXPECT_EQ(parse_utc_instant("2027-01-05T14:30Z"), unix_seconds_from_utc(2027, 1, 5, 14, 30));
  EXPECT_EQ(parse_utc_instant("1994-06-21T23:59:59Z"), unix_seconds_from_utc(1994, 6, 21, 23, 59, 59));
  for (const char* bad : {"2027-01-05", "2027-01-05T14:30", "2027-02-29T00:00Z", "2027-13-01T00:00Z",
                          "2027-01-05T24:00Z", "2027-01-05 14:30Z", "+027-01-05T14:30Z", "1783166400"}) {
    EXPECT_EQ(parse_utc_instant(bad), std::nullopt) << bad;
  }
  const char* old = std::getenv(NOW_VARIABLE);
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv(NOW_VARIABLE, "2027-01-05T14:30Z", 1);
  EXPECT_EQ(now_unix_seconds(), unix_seconds_from_utc(2027, 1, 5, 14, 30));
  EXPECT_EQ(clock_setting_error(), "");
  {
    ScopedTz tz(nullptr);
    EXPECT_EQ(system_today(), (CalendarDate{2027, 1, 5}));
  }
  ::setenv(NOW_VARIABLE, "tomorrow\x1b", 1);
  EXPECT_EQ(clock_setting_error(), "TIDEWICKER_NOW=tomorrow?: expected an instant of Universal Time as YYYY-MM-DDTHH:MMZ");
  if (saved) ::setenv(NOW_VARIABLE, saved->c_str(), 1);
  else ::unsetenv(NOW_VARIABLE);
}

// The file is read at its own size, up to 1 MiB: bytes after the footer are
// allowed, one more is a file refused; a FIFO is read as it comes.
TEST(ZoneRules, ReadsZoneFilesUpTo1MiB) {
  char dir_template[] = "/tmp/tw-zone-XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::filesystem::path dir = dir_template;
  TzifSpec spec;
  spec.transitions = {{unix_seconds_from_utc(2006, 4, 2, 7), 1}, {unix_seconds_from_utc(2006, 10, 29, 6), 0}};
  const std::string bytes = tzif(spec);
  const auto write = [&](const char* name, std::size_t size) {
    std::string padded = bytes;
    padded.resize(size, '\n');
    std::ofstream(dir / name, std::ios::binary) << padded;
    return (dir / name).string();
  };
  constexpr std::size_t MIB = 1 << 20;
  const std::optional<ZoneRules> expected = parse_tzif(bytes);
  ASSERT_TRUE(expected.has_value());
  for (const std::size_t size : {bytes.size(), std::size_t{5000}, MIB}) {
    const std::optional<ZoneRules> read = read_zone_file(write("zone", size).c_str());
    ASSERT_TRUE(read.has_value()) << size << " bytes";
    EXPECT_EQ(read->transitions, expected->transitions) << size << " bytes";
  }
  EXPECT_FALSE(read_zone_file(write("zone", MIB + 1).c_str()).has_value());
  EXPECT_FALSE(read_zone_file((dir / "missing").c_str()).has_value());
  EXPECT_FALSE(read_zone_file(dir.c_str()).has_value());

  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string padded = bytes;
  padded.resize(300000, '\n');
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << padded; });
  const std::optional<ZoneRules> from_fifo = read_zone_file(fifo.c_str());
  writer.join();
  ASSERT_TRUE(from_fifo.has_value());
  EXPECT_EQ(from_fifo->transitions, expected->transitions);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::platform
