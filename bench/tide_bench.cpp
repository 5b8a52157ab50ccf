// The tide engine's once-a-year cost: the node factors and equilibrium
// arguments of a year's constituent table.
#include <benchmark/benchmark.h>

#include "settings/calendar.h"
#include "tide/constituent_year.h"

namespace {

using namespace tw;

void BM_ConstituentTableOfOneYear(benchmark::State& state) {
  int year = FIRST_PREDICTION_YEAR;
  for (auto _ : state) {
    benchmark::DoNotOptimize(year_constituents(year));
    year = year == LAST_PREDICTION_YEAR ? FIRST_PREDICTION_YEAR : year + 1;  // a new year each time
  }
}
BENCHMARK(BM_ConstituentTableOfOneYear)->Unit(benchmark::kMicrosecond);

}  // namespace
