// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/constituent_year.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tide/constituents.h"

namespace tw {

namespace {

constexpr double DEGREES = 3.141592653589793 / 180.0;  // radians per degree

// The node factor and nodal angle u of the basic lunar terms (Schureman's
// Table 2); every lunar constituent takes one of them or a product of them.
enum class NodeRule : std::uint8_t { none, mm, mf, o1, j1, oo1, m2, k1, k2, m1, m3, l2, count };

struct NodalTerm {
  NodeRule rule = NodeRule::none;
  std::int8_t count = 0;  // f is raised to |count|, u multiplied by count
};

// V = T*t + S*s + H*h + P*p + P1*p1 + constant, with T the hour angle of the
// mean sun (180 degrees at 00:00 UT), and the nodal terms of f and u.
struct ConstituentDefinition {
  std::string_view name;
  std::array<std::int8_t, 5> v;  // multiples of T, s, h, p, p1
  std::int16_t v_degrees;        // the constant of V
  std::array<NodalTerm, 2> nodal;
};

using R = NodeRule;

// In the order of the constituent table.  MSF and 2SM2 are S2 - M2 and
// 2 S2 - M2, with u and f taken from M2 accordingly; MK3, 2MK3, MN4, MS4 and
// the overtides of M2 are sums of their members.
constexpr std::array<ConstituentDefinition, CONSTITUENT_COUNT> definitions = {{
    {"M2", {2, -2, 2, 0, 0}, 0, {{{R::m2, 1}}}},
    {"S2", {2, 0, 0, 0, 0}, 0, {}},
    {"N2", {2, -3, 2, 1, 0}, 0, {{{R::m2, 1}}}},
    {"K1", {1, 0, 1, 0, 0}, -90, {{{R::k1, 1}}}},
    {"M4", {4, -4, 4, 0, 0}, 0, {{{R::m2, 2}}}},
    {"O1", {1, -2, 1, 0, 0}, 90, {{{R::o1, 1}}}},
    {"M6", {6, -6, 6, 0, 0}, 0, {{{R::m2, 3}}}},
    {"MK3", {3, -2, 3, 0, 0}, -90, {{{R::m2, 1}, {R::k1, 1}}}},
    {"S4", {4, 0, 0, 0, 0}, 0, {}},
    {"MN4", {4, -5, 4, 1, 0}, 0, {{{R::m2, 2}}}},
    {"NU2", {2, -3, 4, -1, 0}, 0, {{{R::m2, 1}}}},
    {"S6", {6, 0, 0, 0, 0}, 0, {}},
    {"MU2", {2, -4, 4, 0, 0}, 0, {{{R::m2, 1}}}},
    {"2N2", {2, -4, 2, 2, 0}, 0, {{{R::m2, 1}}}},
    {"OO1", {1, 2, 1, 0, 0}, -90, {{{R::oo1, 1}}}},
    {"LAM2", {2, -1, 0, 1, 0}, 180, {{{R::m2, 1}}}},
    {"S1", {1, 0, 0, 0, 0}, 0, {}},
    {"M1", {1, -1, 1, 0, 0}, -90, {{{R::m1, 1}}}},
    {"J1", {1, 1, 1, -1, 0}, -90, {{{R::j1, 1}}}},
    {"MM", {0, 1, 0, -1, 0}, 0, {{{R::mm, 1}}}},
    {"SSA", {0, 0, 2, 0, 0}, 0, {}},
    {"SA", {0, 0, 1, 0, 0}, 0, {}},
    {"MSF", {0, 2, -2, 0, 0}, 0, {{{R::m2, -1}}}},
    {"MF", {0, 2, 0, 0, 0}, 0, {{{R::mf, 1}}}},
    {"RHO", {1, -3, 3, -1, 0}, 90, {{{R::o1, 1}}}},
    {"Q1", {1, -3, 1, 1, 0}, 90, {{{R::o1, 1}}}},
    {"T2", {2, 0, -1, 0, 1}, 0, {}},
    {"R2", {2, 0, 1, 0, -1}, 180, {}},
    {"2Q1", {1, -4, 1, 2, 0}, 90, {{{R::o1, 1}}}},
    {"P1", {1, 0, -1, 0, 0}, 90, {}},
    {"2SM2", {2, 2, -2, 0, 0}, 0, {{{R::m2, -1}}}},
    {"M3", {3, -3, 3, 0, 0}, 0, {{{R::m3, 1}}}},
    {"L2", {2, -1, 2, -1, 0}, 180, {{{R::l2, 1}}}},
    {"2MK3", {3, -4, 3, 0, 0}, 90, {{{R::m2, 2}, {R::k1, -1}}}},
    {"K2", {2, 0, 2, 0, 0}, 0, {{{R::k2, 1}}}},
    {"M8", {8, -8, 8, 0, 0}, 0, {{{R::m2, 4}}}},
    {"MS4", {4, -2, 2, 0, 0}, 0, {{{R::m2, 1}}}},
}};

constexpr bool names_follow_the_constituent_table() {
  for (std::size_t j = 0; j < definitions.size(); ++j) {
    if (definitions[j].name != constituents[j].name) return false;
  }
  return true;
}
static_assert(names_follow_the_constituent_table());

// Day number (days from 1899 December 31 12:00 UT) of 00:00 UT on 1 January
// of a Gregorian year; 64-bit, so that every int year and the next are
// defined.
double new_year_day_number(std::int64_t year) {
  const auto floor_div = [](std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
  const auto leap_years_before = [&floor_div](std::int64_t y) {
    return floor_div(y - 1, 4) - floor_div(y - 1, 100) + floor_div(y - 1, 400);
  };
  const std::int64_t days = 365 * (year - 1900) + leap_years_before(year) - leap_years_before(1900);
  return static_cast<double>(days) + 0.5;
}

double reduced_degrees(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0.0) a += 360.0;
  return a;
}

constexpr double degrees_of(double degrees, double minutes, double seconds) {
  return degrees + minutes / 60.0 + seconds / 3600.0;
}

// A mean longitude: degrees at the epoch, then degrees per Julian century,
// per century squared and cubed.
struct Polynomial {
  double c0, c1, c2, c3;
  double at(double t) const { return reduced_degrees(c0 + t * (c1 + t * (c2 + t * c3))); }
};

// Schureman's Table 1: revolutions and arcseconds turned into degrees.
constexpr Polynomial MOON{degrees_of(270, 26, 14.72), 1336.0 * 360.0 + 1108411.20 / 3600.0, 9.09 / 3600.0,
                          0.0068 / 3600.0};
constexpr Polynomial SUN{degrees_of(279, 41, 48.04), 129602768.13 / 3600.0, 1.089 / 3600.0, 0.0};
constexpr Polynomial LUNAR_PERIGEE{degrees_of(334, 19, 40.87), 11.0 * 360.0 + 392515.94 / 3600.0, -37.24 / 3600.0,
                                   -0.045 / 3600.0};
constexpr Polynomial LUNAR_NODE{degrees_of(259, 10, 57.12), -(5.0 * 360.0 + 482912.63 / 3600.0), 7.58 / 3600.0,
                                0.008 / 3600.0};
constexpr Polynomial SOLAR_PERIGEE{degrees_of(281, 13, 15.0), 6189.03 / 3600.0, 1.63 / 3600.0, 0.012 / 3600.0};

// Mean longitudes in degrees, [0, 360).
struct MeanLongitudes {
  double s;   // Moon
  double h;   // Sun
  double p;   // lunar perigee
  double n;   // Moon's ascending node
  double p1;  // solar perigee
};

MeanLongitudes mean_longitudes(double day_number) {
  const double t = day_number / 36525.0;  // Julian centuries
  return MeanLongitudes{MOON.at(t), SUN.at(t), LUNAR_PERIGEE.at(t), LUNAR_NODE.at(t), SOLAR_PERIGEE.at(t)};
}

struct NodalValue {
  double f = 1.0;
  double u = 0.0;  // degrees
};

// f and u of each basic term for the Moon's node and perigee of one instant.
std::array<NodalValue, static_cast<std::size_t>(NodeRule::count)> nodal_values(const MeanLongitudes& m) {
  constexpr double omega = 23.452 * DEGREES;  // obliquity of the ecliptic
  constexpr double i = 5.145 * DEGREES;       // inclination of the Moon's orbit to the ecliptic

  // The node in (-180, 180], so that half of it stays within a quarter turn.
  double n = m.n * DEGREES;
  if (n > 180.0 * DEGREES) n -= 360.0 * DEGREES;
  // Napier's analogies in the triangle of the equinox, the node and the
  // lunar intersection give half of N - xi + nu and half of N - xi - nu.
  const double half_n_tan = std::tan(n / 2.0);
  const double sum = std::atan(std::cos((omega - i) / 2.0) / std::cos((omega + i) / 2.0) * half_n_tan);
  const double difference = std::atan(std::sin((omega - i) / 2.0) / std::sin((omega + i) / 2.0) * half_n_tan);
  const double nu = sum - difference;
  const double xi = n - sum - difference;
  const double big_i = std::acos(std::cos(omega) * std::cos(i) - std::sin(omega) * std::sin(i) * std::cos(n));

  const double sin_i = std::sin(big_i);
  const double sin_2i = std::sin(2.0 * big_i);
  const double sin_half = std::sin(big_i / 2.0);
  const double cos_half = std::cos(big_i / 2.0);
  const double cos_half2 = cos_half * cos_half;
  const double tan_half2 = (sin_half * sin_half) / cos_half2;

  // K1 and K2: the lunar and solar parts combined.
  const double nu_prime = std::atan2(sin_2i * std::sin(nu), sin_2i * std::cos(nu) + 0.3347);
  const double two_nu_second =
      std::atan2(sin_i * sin_i * std::sin(2.0 * nu), sin_i * sin_i * std::cos(2.0 * nu) + 0.0727);

  // M1 and L2 depend on the perigee measured from the lunar intersection.
  const double big_p = m.p * DEGREES - xi;
  const double cos_2p = std::cos(2.0 * big_p);
  const double q = std::atan2(0.483 * std::sin(big_p), std::cos(big_p));
  const double qa_inverse = std::sqrt(2.310 + 1.435 * cos_2p);
  const double r = std::atan2(std::sin(2.0 * big_p), 1.0 / (6.0 * tan_half2) - cos_2p);
  const double ra_inverse = std::sqrt(1.0 - 12.0 * tan_half2 * cos_2p + 36.0 * tan_half2 * tan_half2);

  // The numbers are Schureman's formula numbers.
  const double f_o1 = sin_i * cos_half2 / 0.3800;      // 75
  const double f_m2 = cos_half2 * cos_half2 / 0.9154;  // 78
  const double u_m2 = 2.0 * xi - 2.0 * nu;
  const double sin_i4 = sin_i * sin_i * sin_i * sin_i;

  std::array<NodalValue, static_cast<std::size_t>(NodeRule::count)> v{};
  const auto set = [&v](NodeRule rule, double f, double u_radians) {
    v[static_cast<std::size_t>(rule)] = NodalValue{f, u_radians / DEGREES};
  };
  set(NodeRule::mm, (2.0 / 3.0 - sin_i * sin_i) / 0.5021, 0.0);                  // 73
  set(NodeRule::mf, sin_i * sin_i / 0.1578, -2.0 * xi);                           // 74
  set(NodeRule::o1, f_o1, 2.0 * xi - nu);                                         // 75
  set(NodeRule::j1, sin_2i / 0.7214, -nu);                                        // 76
  set(NodeRule::oo1, sin_i * sin_half * sin_half / 0.0164, -2.0 * xi - nu);       // 77
  set(NodeRule::m2, f_m2, u_m2);                                                  // 78
  set(NodeRule::m3, cos_half2 * cos_half2 * cos_half2 / 0.8758, 3.0 * (xi - nu));  // 149
  set(NodeRule::m1, f_o1 * qa_inverse, xi - nu + q);                              // 207
  set(NodeRule::l2, f_m2 * ra_inverse, u_m2 - r);                                 // 215
  set(NodeRule::k1, std::sqrt(0.8965 * sin_2i * sin_2i + 0.6001 * sin_2i * std::cos(nu) + 0.1006),
      -nu_prime);  // 227
  set(NodeRule::k2, std::sqrt(19.0444 * sin_i4 + 2.7702 * sin_i * sin_i * std::cos(2.0 * nu) + 0.0981),
      -two_nu_second);  // 235
  return v;
}

std::int16_t thousandths(double f) { return static_cast<std::int16_t>(std::lround(f * 1000.0)); }

std::int16_t tenths_of_turn(double degrees) {
  const long tenths = std::lround(reduced_degrees(degrees) * 10.0);
  return static_cast<std::int16_t>(tenths >= 3600 ? tenths - 3600 : tenths);
}

}  // namespace

YearConstituents year_constituents(int year) {
  const double start = new_year_day_number(year);
  const double middle = start + (new_year_day_number(std::int64_t{year} + 1) - start) / 2.0;

  const MeanLongitudes at_start = mean_longitudes(start);
  const std::array<double, 5> elements = {180.0, at_start.s, at_start.h, at_start.p, at_start.p1};
  const auto nodal = nodal_values(mean_longitudes(middle));

  YearConstituents table{};
  for (std::size_t j = 0; j < definitions.size(); ++j) {
    const ConstituentDefinition& c = definitions[j];
    double v = c.v_degrees;
    for (std::size_t k = 0; k < elements.size(); ++k) v += c.v[k] * elements[k];
    double f = 1.0;
    double u = 0.0;
    for (const NodalTerm& term : c.nodal) {
      if (term.rule == NodeRule::none) continue;
      const NodalValue& value = nodal[static_cast<std::size_t>(term.rule)];
      for (int n = 0; n < std::abs(term.count); ++n) f *= value.f;
      u += term.count * value.u;
    }
    table[j] = YearConstituent{thousandths(f), tenths_of_turn(v + u)};
  }
  return table;
}

const YearConstituents PUBLISHED_1994_CONSTITUENTS = {{
    {1024, 2780}, {1000, 0},    {1024, 3350}, {937, 180},   {1048, 1960}, {897, 2561},  {1072, 1140}, {959, 2960},
    {1000, 0},    {1048, 2529}, {1024, 1374}, {1000, 0},    {1024, 1943}, {1024, 319},  {689, 3277},  {1024, 2386},
    {1000, 1800}, {1285, 791},  {914, 3249},  {1081, 3030}, {1000, 2008}, {1000, 2804}, {1024, 820},  {786, 3058},
    {897, 1155},  {897, 3131},  {1000, 24},   {1000, 1776}, {897, 100},   {1000, 3496}, {1024, 820},  {1036, 2370},
    {1079, 304},  {982, 1780},  {841, 2153},  {1098, 320},  {1024, 2780},
}};

YearConstituents tide_year_table(int year) {
  constexpr int PUBLISHED_YEAR = 1994;
  return year == PUBLISHED_YEAR ? PUBLISHED_1994_CONSTITUENTS : year_constituents(year);
}

}  // namespace tw
