// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/tide_model.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

#include "platform/cpu_features.h"
#include "settings/calendar.h"
#include "tide/tide_columns.h"

namespace tw {

namespace {

// cos x for 0 <= x <= pi/2 by its Taylor series, accurate to about 1e-16,
// so that the table can be built by the compiler.
constexpr double quarter_turn_cosine(double x) {
  const double x2 = x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 24; ++n) {
    term *= -x2 / ((2.0 * n - 1.0) * (2.0 * n));
    sum += term;
  }
  return sum;
}

constexpr std::array<float, COSINE_TABLE_SIZE> make_cosine_table() {
  constexpr double pi = 3.141592653589793;
  std::array<float, COSINE_TABLE_SIZE> table{};
  for (int k = 0; k < COSINE_TABLE_SIZE; ++k) {
    const double c = quarter_turn_cosine(k * (2.0 * pi / TURN_UNITS));
    // Six decimal places; the cosine is never negative on a quarter turn.
    const auto millionths = static_cast<long long>(c * 1e6 + 0.5);
    table[static_cast<std::size_t>(k)] = static_cast<float>(static_cast<double>(millionths) / 1e6);
  }
  return table;
}

constexpr float TURN_FLOAT = static_cast<float>(TURN_UNITS);
constexpr float HOURS_PER_DAY = 24.0f;
constexpr float FIRST_COLUMN_HOURS = -8.0f;  // 16:00 on the day before the chosen date

}  // namespace

constexpr std::array<float, COSINE_TABLE_SIZE> cosine_table = make_cosine_table();
static_assert(cosine_table[0] == 1.0f && cosine_table[1024] == 0.707107f && cosine_table[2048] == 0.0f);

namespace {

constexpr float nearest_entry(float reduced) {
  return cosine_table[static_cast<std::size_t>(static_cast<int>(reduced + 0.5f))];
}

// The quarter-turn lookup for 0 <= x < 8192: reduce by symmetry and take the
// entry nearest to the reduced angle, halves rounding up.
constexpr float quarter_turn_lookup(float x) {
  if (x <= 2048.0f) return nearest_entry(x);
  if (x <= 4096.0f) return -nearest_entry(4096.0f - x);
  if (x <= 6144.0f) return -nearest_entry(x - 4096.0f);
  return nearest_entry(TURN_FLOAT - x);
}

// The same lookup spread over the whole turn for the column step, which
// runs it for every constituent of every column and cannot afford
// unpredictable branches.  For n = trunc(x + 0.5), whole_turn[n] is the
// lookup's value, except when x lies exactly half-way between two units
// (n - x == 0.5): the second and fourth quadrants, which reduce x
// downwards, then round the other way, and half_way[n] holds the value.
// Both tables are made from the lookup itself.
struct WholeTurnTables {
  std::array<float, TURN_UNITS + 1> whole_turn{};
  std::array<float, TURN_UNITS + 1> half_way{};
};

constexpr WholeTurnTables make_whole_turn_tables() {
  WholeTurnTables t;
  for (int n = 0; n <= TURN_UNITS; ++n) {
    const auto i = static_cast<std::size_t>(n);
    t.whole_turn[i] = quarter_turn_lookup(n == TURN_UNITS ? 0.0f : static_cast<float>(n));
    t.half_way[i] = n == 0 ? t.whole_turn[0] : quarter_turn_lookup(static_cast<float>(n) - 0.5f);
  }
  return t;
}

constexpr WholeTurnTables WHOLE_TURN = make_whole_turn_tables();

#if defined(__SSE2__)

// The lookup for four arguments in [0, 8192).
inline __m128 whole_turn_lookup(__m128 x) {
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i n = _mm_cvttps_epi32(_mm_add_ps(x, half));
  alignas(16) std::int32_t index[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), n);
  const auto& whole = WHOLE_TURN.whole_turn;
  __m128 value = _mm_setr_ps(whole[static_cast<std::size_t>(index[0])], whole[static_cast<std::size_t>(index[1])],
                             whole[static_cast<std::size_t>(index[2])], whole[static_cast<std::size_t>(index[3])]);
  const int half_way = _mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(_mm_cvtepi32_ps(n), x), half));
  if (half_way != 0) {  // rare
    alignas(16) float v[4];
    _mm_store_ps(v, value);
    for (int k = 0; k < 4; ++k) {
      if (half_way & (1 << k)) v[k] = WHOLE_TURN.half_way[static_cast<std::size_t>(index[k])];
    }
    value = _mm_load_ps(v);
  }
  return value;
}

// Heights of the next four columns, into out[0, 4).  Column by column,
// every group of four constituents gets its terms and steps its arguments;
// then the terms are turned round so that one vector holds a constituent's
// terms of the four columns, and the four column sums grow side by side,
// each in table order.  A step is far below a turn, so one subtraction of a
// turn brings an argument back.
void compute_four_columns(TideState& state, float* out) {
  const __m128 turn = _mm_set1_ps(TURN_FLOAT);
  const int slots = (state.active_count + 3) / 4 * 4;
  alignas(16) float terms[4][CONSTITUENT_SLOTS];
  for (auto& column : terms) {
    for (int j = 0; j < slots; j += 4) {
      const auto s = static_cast<std::size_t>(j);
      const __m128 x = _mm_load_ps(&state.argument[s]);
      _mm_store_ps(&column[j], _mm_mul_ps(_mm_load_ps(&state.amplitude[s]), whole_turn_lookup(x)));
      const __m128 advanced = _mm_add_ps(x, _mm_load_ps(&state.step[s]));
      _mm_store_ps(&state.argument[s], _mm_sub_ps(advanced, _mm_and_ps(_mm_cmpge_ps(advanced, turn), turn)));
    }
  }
  __m128 sum = _mm_setzero_ps();
  for (int j = 0; j < slots; j += 4) {
    __m128 t0 = _mm_load_ps(&terms[0][j]);
    __m128 t1 = _mm_load_ps(&terms[1][j]);
    __m128 t2 = _mm_load_ps(&terms[2][j]);
    __m128 t3 = _mm_load_ps(&terms[3][j]);
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
    // The unused slots have amplitude 0: their terms are zeros, which leave
    // a sum unchanged.
    sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(sum, t0), t1), t2), t3);
  }
  _mm_storeu_ps(out, _mm_add_ps(sum, _mm_set1_ps(state.mean_sea_level)));
}

#else

float whole_turn_lookup(float x) {
  const int n = static_cast<int>(x + 0.5f);
  const auto i = static_cast<std::size_t>(n);
  return static_cast<float>(n) - x == 0.5f ? WHOLE_TURN.half_way[i] : WHOLE_TURN.whole_turn[i];
}

void compute_four_columns(TideState& state, float* out) {
  for (int column = 0; column < 4; ++column) {
    float sum = 0.0f;
    for (int j = 0; j < state.active_count; ++j) {
      const auto s = static_cast<std::size_t>(j);
      sum += state.amplitude[s] * whole_turn_lookup(state.argument[s]);
      const float advanced = state.argument[s] + state.step[s];
      state.argument[s] = advanced >= TURN_FLOAT ? advanced - TURN_FLOAT : advanced;
    }
    out[column] = sum + state.mean_sea_level;
  }
}

#endif

// The lookup's values for the AVX2 column step, indexed from the middle:
// entry COSINE_TABLE_SIZE + k is cosine_table[k] and entry
// COSINE_TABLE_SIZE - 1 - k its negation, so that from the middle index k
// gives the entry and ~k = -1 - k the negated one.
constexpr std::array<float, 2 * COSINE_TABLE_SIZE> make_signed_cosines() {
  std::array<float, 2 * COSINE_TABLE_SIZE> t{};
  for (std::size_t k = 0; k < COSINE_TABLE_SIZE; ++k) {
    t[COSINE_TABLE_SIZE + k] = cosine_table[k];
    t[COSINE_TABLE_SIZE - 1 - k] = -cosine_table[k];
  }
  return t;
}

alignas(64) constexpr std::array<float, 2 * COSINE_TABLE_SIZE> SIGNED_COSINES = make_signed_cosines();

}  // namespace

bool tide_kernel_available(TideKernel kernel) { return kernel == TideKernel::generic || platform::processor_has_avx2(); }

void compute_tide_columns(TideKernel kernel, TideState& state, float* heights, int columns) {
#if defined(__x86_64__) || defined(__i386__)
  if (kernel == TideKernel::avx2) {
    const TideColumnsInput input{state.amplitude.data(), state.step.data(), state.argument.data(),
                                 state.active_count,     state.mean_sea_level, SIGNED_COSINES.data() + COSINE_TABLE_SIZE};
    tide_columns_avx2(input, heights, columns);
    return;
  }
#endif
  for (int column = 0; column < columns; column += 4) compute_four_columns(state, heights + column);
}

namespace {

// std::fmod(x, TURN_FLOAT) without the library call: the remainder is
// always a float, so x less the whole turns of x / 8192 (exact: a power of
// two) is that float exactly; copysign keeps fmod's -0 for a negative
// multiple of a turn.  The same bits as fmod for every float of magnitude
// below 2^27 (checked one by one; an argument reaches at most 2.4e7).
float turn_remainder(float x) { return std::copysign(x - std::trunc(x / TURN_FLOAT) * TURN_FLOAT, x); }

// The faster build of the column step that runs here.
TideKernel best_tide_kernel() {
  static const TideKernel kernel = tide_kernel_available(TideKernel::avx2) ? TideKernel::avx2 : TideKernel::generic;
  return kernel;
}

}  // namespace

float hhmm_to_hours(std::int16_t hhmm) {
  const int hours = hhmm / 100;
  return static_cast<float>(hours) + (static_cast<float>(hhmm) / 100.0f - static_cast<float>(hours)) / 0.6f;
}

float constituent_phase_units(std::int16_t equilibrium_argument, std::int16_t epoch) {
  const auto tenths = static_cast<std::int16_t>(equilibrium_argument - epoch);
  float degrees = static_cast<float>(tenths) / 10.0f;
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees * DEGREES_TO_UNITS;
}

void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, std::int16_t tide_time_offset,
                  TideDate date, TideState& state) {
  prepare_tide(station, year_table, date.year, tide_time_offset, date, state);
}

void prepare_tide(const HarmonicStation& station, const YearConstituents& year_table, int table_year,
                  std::int16_t tide_time_offset, TideDate date, TideState& state) {
  // Days from 1 January of the table's year: the day of the year less one
  // within that year.
  const auto days = static_cast<int>(days_since_1970(date.year, date.month, date.day) - days_since_1970(table_year, 0, 1));
  const float start_hours =
      HOURS_PER_DAY * static_cast<float>(days) + FIRST_COLUMN_HOURS - hhmm_to_hours(tide_time_offset);

  state = TideState{};
  state.mean_sea_level = static_cast<float>(station.local_msl) / 10.0f;
  for (std::size_t j = 0; j < constituents.size(); ++j) {
    const std::int16_t amplitude = station.amplitudes[j];
    if (amplitude == 0) continue;
    const Constituent& c = constituents[j];
    const float speed_units = static_cast<float>(c.speed) * DEGREES_TO_UNITS;  // per hour
    const auto slot = static_cast<std::size_t>(state.active_count++);
    const YearConstituent& y = year_table[j];
    const std::int32_t product = static_cast<std::int32_t>(amplitude) * y.node_factor;
    state.amplitude[slot] = static_cast<float>(product) / 1000000.0f;
    state.step[slot] = speed_units / 10.0f;
    const float phase = constituent_phase_units(y.equilibrium_argument, station.epochs[j]);
    float argument = turn_remainder(speed_units * start_hours + phase);
    if (argument < 0.0f) argument += TURN_FLOAT;
    state.argument[slot] = argument;
  }
}

void compute_tide_batch(TideState& state) {
  compute_tide_columns(best_tide_kernel(), state, state.ahead.data(), TIDE_BATCH_COLUMNS);
  state.ahead_used = 0;
}

float table_cosine(float x) {
  if (!(x >= 0.0f && x < TURN_FLOAT)) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    x = std::fmod(x, TURN_FLOAT);
    if (x < 0.0f) x += TURN_FLOAT;
    if (x >= TURN_FLOAT) x = 0.0f;  // a tiny negative angle rounded up to a whole turn
  }
  return quarter_turn_lookup(x);
}

}  // namespace tw
