// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/moon_series.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "astro/moon_series_table.h"

namespace tw {

namespace {

constexpr int MAX_MULTIPLE = 4;  // the tables' multipliers lie in -4..4

// cos and sin of an angle.
struct Rotation {
  double c;
  double s;
};

constexpr Rotation compose(Rotation a, Rotation b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }

// Rotations by k times an angle, k = -4..4, at index k + 4.
using Multiples = std::array<Rotation, 2 * MAX_MULTIPLE + 1>;

Multiples multiples_of(double angle) {
  Multiples m{};
  constexpr auto zero = static_cast<std::size_t>(MAX_MULTIPLE);
  m[zero] = {1.0, 0.0};
  m[zero + 1] = {std::cos(angle), std::sin(angle)};
  for (std::size_t k = 2; k <= zero; ++k) m[zero + k] = compose(m[zero + k - 1], m[zero + 1]);
  for (std::size_t k = 1; k <= zero; ++k) m[zero - k] = {m[zero + k].c, -m[zero + k].s};
  return m;
}

struct ArgumentMultiples {
  Multiples elongation, sun_anomaly, moon_anomaly, latitude_arg;
};

constexpr std::size_t slot(std::int8_t multiple) { return static_cast<std::size_t>(multiple + MAX_MULTIPLE); }

// The rotation by one row's argument kD D + kM M + kM' M' + kF F.
Rotation row_rotation(const ArgumentMultiples& m, const MoonSeriesTerm& t) {
  const Rotation solar = compose(m.elongation[slot(t.k_elongation)], m.sun_anomaly[slot(t.k_sun_anomaly)]);
  const Rotation lunar = compose(m.moon_anomaly[slot(t.k_moon_anomaly)], m.latitude_arg[slot(t.k_latitude_arg)]);
  return compose(solar, lunar);
}

enum class SeriesFunction { sine, cosine };

double sum_series(std::span<const MoonSeriesTerm> terms, const ArgumentMultiples& m, const double (&power)[3],
                  SeriesFunction fn) {
  double sum = 0.0;
  for (const MoonSeriesTerm& t : terms) {
    const Rotation r = row_rotation(m, t);
    sum += t.amplitude_degrees * power[std::abs(t.k_sun_anomaly)] * (fn == SeriesFunction::sine ? r.s : r.c);
  }
  return sum;
}

}  // namespace

MoonSeriesSums moon_series_sums(const MoonSeriesArguments& a, double e) {
  const ArgumentMultiples m{multiples_of(a.elongation), multiples_of(a.sun_anomaly), multiples_of(a.moon_anomaly),
                            multiples_of(a.latitude_arg)};
  const double power[3] = {1.0, e, e * e};
  return {sum_series(MOON_LONGITUDE_SERIES, m, power, SeriesFunction::sine),
          sum_series(MOON_LATITUDE_SERIES, m, power, SeriesFunction::sine),
          sum_series(MOON_PARALLAX_SERIES, m, power, SeriesFunction::cosine)};
}

}  // namespace tw
