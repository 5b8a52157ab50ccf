#include "tide/tide_model.h"

#include <cmath>
#include <limits>

#include "shell/current_settings.h"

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

int nearest_entry(float reduced) { return static_cast<int>(reduced + 0.5f); }

// The chart's first column is 16:00 on the day before the chosen date.
constexpr float HOURS_PER_DAY = 24.0f;
constexpr float FIRST_COLUMN_HOURS = -8.0f;

}  // namespace

constexpr std::array<float, COSINE_TABLE_SIZE> cosine_table = make_cosine_table();
static_assert(cosine_table[0] == 1.0f && cosine_table[1024] == 0.707107f && cosine_table[2048] == 0.0f);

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

void prepare_tide(const HarmonicStation& station, std::int16_t tide_time_offset, std::int16_t month,
                  std::int16_t day, TideState& state) {
  float start_hours = HOURS_PER_DAY * static_cast<float>(day_of_year(month, day) - 1) + FIRST_COLUMN_HOURS -
                      hhmm_to_hours(tide_time_offset);
  if (start_hours < 0.0f) start_hours += HOURS_PER_DAY;

  state.active_count = 0;
  state.mean_sea_level = static_cast<float>(station.local_msl) / 10.0f;
  for (std::size_t j = 0; j < constituents.size(); ++j) {
    const std::int16_t amplitude = station.amplitudes[j];
    if (amplitude == 0) continue;
    const Constituent& c = constituents[j];
    const float speed_units = static_cast<float>(c.speed) * DEGREES_TO_UNITS;  // per hour
    ActiveConstituent& a = state.active[static_cast<std::size_t>(state.active_count++)];
    const std::int32_t product = static_cast<std::int32_t>(amplitude) * c.node_factor;
    a.amplitude = static_cast<float>(product) / 1000000.0f;
    a.step = speed_units / 10.0f;
    float argument = std::fmod(speed_units * start_hours + constituent_phase_units(c.equilibrium_argument,
                                                                                   station.epochs[j]),
                               static_cast<float>(TURN_UNITS));
    if (argument < 0.0f) argument += static_cast<float>(TURN_UNITS);
    a.argument = argument;
  }
}

float next_tide_height(TideState& state) {
  float sum = 0.0f;
  for (int j = 0; j < state.active_count; ++j) {
    ActiveConstituent& a = state.active[static_cast<std::size_t>(j)];
    sum += a.amplitude * table_cosine(a.argument);
    a.argument += a.step;
    while (a.argument >= static_cast<float>(TURN_UNITS)) a.argument -= static_cast<float>(TURN_UNITS);
  }
  return sum + state.mean_sea_level;
}

float table_cosine(float x) {
  constexpr auto turn = static_cast<float>(TURN_UNITS);
  if (!(x >= 0.0f && x < turn)) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    x = std::fmod(x, turn);
    if (x < 0.0f) x += turn;
    if (x >= turn) x = 0.0f;  // a tiny negative angle rounded up to a whole turn
  }
  const auto& t = cosine_table;
  if (x <= 2048.0f) return t[static_cast<std::size_t>(nearest_entry(x))];
  if (x <= 4096.0f) return -t[static_cast<std::size_t>(nearest_entry(4096.0f - x))];
  if (x <= 6144.0f) return -t[static_cast<std::size_t>(nearest_entry(x - 4096.0f))];
  return t[static_cast<std::size_t>(nearest_entry(turn - x))];
}

}  // namespace tw
