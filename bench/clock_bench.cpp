// SPDX-License-Identifier: GPL-2.0-or-later
// The local clock of a year of instants at 16:00 Eastern standard time (what
// the chart asks, 638 times per chart): the Eastern rules as the program loads
// them, the built-in table, the fixed 1994 rule they replaced (a yearly rule
// worked out on every call), and the C library with TZ=America/New_York.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/zone_rules.h"

namespace {

using namespace tw::platform;

template <typename Clock>
void year_of_four_pm(benchmark::State& state, int year, Clock clock) {
  const std::int64_t first = unix_seconds_from_utc(year, 1, 1, 21);
  for (auto _ : state) {
    int dst_days = 0;
    for (int day = 0; day < 365; ++day) dst_days += clock(first + day * 86400).daylight_saving ? 1 : 0;
    benchmark::DoNotOptimize(dst_days);
  }
  state.SetItemsProcessed(state.iterations() * 365);
}

void BM_EasternRules(benchmark::State& state) {
  eastern_rules();  // loaded once, before the timing
  year_of_four_pm(state, static_cast<int>(state.range(0)), eastern_local_time);
}
BENCHMARK(BM_EasternRules)->Arg(1994)->Arg(2026)->Arg(2050)->Unit(benchmark::kMicrosecond);

void BM_BuiltInTable(benchmark::State& state) {
  const ZoneRules table = built_in_eastern_rules();
  year_of_four_pm(state, static_cast<int>(state.range(0)),
                  [&](std::int64_t t) { return local_time_in_zone(table, t); });
}
BENCHMARK(BM_BuiltInTable)->Arg(1994)->Arg(2026)->Unit(benchmark::kMicrosecond);

// The rule of 1994 alone: both changes of the year found on every call.
void BM_Fixed1994Rule(benchmark::State& state) {
  const ZoneRules fixed{{-18000, false}, {}, parse_posix_tz("EST5EDT,M4.1.0,M10.5.0")};
  year_of_four_pm(state, 1994, [&](std::int64_t t) { return local_time_in_zone(fixed, t); });
}
BENCHMARK(BM_Fixed1994Rule)->Unit(benchmark::kMicrosecond);

void BM_CLibraryWithTz(benchmark::State& state) {
  const char* old = std::getenv("TZ");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TZ", "America/New_York", 1);
  year_of_four_pm(state, 2026, local_time);
  if (saved) setenv("TZ", saved->c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
BENCHMARK(BM_CLibraryWithTz)->Unit(benchmark::kMicrosecond);

}  // namespace
