// SPDX-License-Identifier: GPL-2.0-or-later
// The body steps of the rise and set search, the Moon's series and the
// phase, for four instants at once (one per lane), or eight where the
// including file asks for eight lanes.  The operations are those of sun.cpp,
// moon.cpp, moon_series.cpp, nutation.cpp, rise_set.cpp and moon_phase.cpp,
// in the same order, with the elementary functions of lane_math.h; the
// nutation's arguments are combined by angle addition.
//
// Included by lane_steps_avx2.cpp, lane_steps_generic.cpp (four lanes) and
// lane_steps_avx512.cpp (eight), which compile it for their instruction
// sets; internal linkage throughout.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/lane_math.h"
#include "astro/horizon_events.h"
#include "astro/lane_steps_api.h"
#include "astro/moon_series_table.h"
#include "astro/rise_set.h"

namespace tw::lanes {
namespace {

// ---- the lunar series, every distinct rotation composed once ----

constexpr int MAX_MULTIPLE = 4;
constexpr int MULTIPLES = 2 * MAX_MULTIPLE + 1;
constexpr int SERIES_ROWS = static_cast<int>(MOON_LONGITUDE_SERIES.size() + MOON_LATITUDE_SERIES.size() +
                                             MOON_PARALLAX_SERIES.size());

// Which products the rows need: each distinct pair (kD, kM) of the solar
// arguments and (kM', kF) of the lunar ones, and each distinct row argument
// as a product of one of each.
struct SeriesPlan {
  int solar_count = 0, lunar_count = 0, rotation_count = 0;
  std::int8_t solar[SERIES_ROWS][2]{};  // multiples of D and M
  std::int8_t lunar[SERIES_ROWS][2]{};  // multiples of M' and F
  std::int16_t rotation[SERIES_ROWS][2]{};  // solar and lunar index
  std::int8_t needs[SERIES_ROWS]{};         // of each rotation: 1 its sine, 2 its cosine
  struct Row {
    double amplitude;
    std::int16_t rotation;
    std::int8_t power;  // |kM|
  };
  Row rows[SERIES_ROWS]{};
  int longitude_rows = 0, latitude_rows = 0, parallax_rows = 0;
};

constexpr int find_or_add(std::int8_t (&list)[SERIES_ROWS][2], int& count, std::int8_t a, std::int8_t b) {
  for (int i = 0; i < count; ++i) {
    if (list[i][0] == a && list[i][1] == b) return i;
  }
  list[count][0] = a;
  list[count][1] = b;
  return count++;
}

constexpr SeriesPlan make_series_plan() {
  SeriesPlan plan;
  int row = 0;
  auto add = [&](const auto& series, std::int8_t part) {
    for (const MoonSeriesTerm& t : series) {
      const int s = find_or_add(plan.solar, plan.solar_count, t.k_elongation, t.k_sun_anomaly);
      const int l = find_or_add(plan.lunar, plan.lunar_count, t.k_moon_anomaly, t.k_latitude_arg);
      int r = 0;
      while (r < plan.rotation_count && !(plan.rotation[r][0] == s && plan.rotation[r][1] == l)) ++r;
      if (r == plan.rotation_count) {
        plan.rotation[r][0] = static_cast<std::int16_t>(s);
        plan.rotation[r][1] = static_cast<std::int16_t>(l);
        ++plan.rotation_count;
      }
      plan.needs[r] = static_cast<std::int8_t>(plan.needs[r] | part);
      const int power = t.k_sun_anomaly < 0 ? -t.k_sun_anomaly : t.k_sun_anomaly;
      plan.rows[row++] = {t.amplitude_degrees, static_cast<std::int16_t>(r), static_cast<std::int8_t>(power)};
    }
  };
  add(MOON_LONGITUDE_SERIES, 1);
  plan.longitude_rows = row;
  add(MOON_LATITUDE_SERIES, 1);
  plan.latitude_rows = row - plan.longitude_rows;
  add(MOON_PARALLAX_SERIES, 2);
  plan.parallax_rows = row - plan.longitude_rows - plan.latitude_rows;
  return plan;
}

constexpr SeriesPlan SERIES_PLAN = make_series_plan();
static_assert(SERIES_PLAN.longitude_rows >= SERIES_PLAN.latitude_rows &&
              SERIES_PLAN.longitude_rows >= SERIES_PLAN.parallax_rows);

struct Rotation {
  V c;
  V s;
};

inline Rotation compose(const Rotation& a, const Rotation& b) {
  return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

// Rotations by k times an angle, k = -4..4 at index k + 4, composed as
// moon_series.cpp composes them.
inline void multiples_of(V angle, Rotation (&m)[MULTIPLES]) {
  const SinCos one = sincos(angle);
  m[MAX_MULTIPLE] = {splat(1.0), splat(0.0)};
  m[MAX_MULTIPLE + 1] = {one.c, one.s};
  for (int k = 2; k <= MAX_MULTIPLE; ++k) m[MAX_MULTIPLE + k] = compose(m[MAX_MULTIPLE + k - 1], m[MAX_MULTIPLE + 1]);
  for (int k = 1; k <= MAX_MULTIPLE; ++k) m[MAX_MULTIPLE - k] = {m[MAX_MULTIPLE + k].c, -m[MAX_MULTIPLE + k].s};
}

struct SeriesSums {
  V longitude, latitude, parallax;
};

inline SeriesSums series_sums(V elongation, V sun_anomaly, V moon_anomaly, V latitude_arg, V e) {
  Rotation d[MULTIPLES], m[MULTIPLES], mm[MULTIPLES], f[MULTIPLES];
  multiples_of(elongation, d);
  multiples_of(sun_anomaly, m);
  multiples_of(moon_anomaly, mm);
  multiples_of(latitude_arg, f);
  // The plan is a constant: unrolled, every index below is one too, and the
  // products stay in registers and fixed stack slots.
  const SeriesPlan& plan = SERIES_PLAN;
  Rotation solar[SERIES_ROWS], lunar[SERIES_ROWS], rotation[SERIES_ROWS];
#pragma GCC unroll 128
  for (int i = 0; i < plan.solar_count; ++i) {
    solar[i] = compose(d[plan.solar[i][0] + MAX_MULTIPLE], m[plan.solar[i][1] + MAX_MULTIPLE]);
  }
#pragma GCC unroll 128
  for (int i = 0; i < plan.lunar_count; ++i) {
    lunar[i] = compose(mm[plan.lunar[i][0] + MAX_MULTIPLE], f[plan.lunar[i][1] + MAX_MULTIPLE]);
  }
  // Only the part of a row's rotation that its series reads: the same
  // products as compose() forms for it.
#pragma GCC unroll 128
  for (int i = 0; i < plan.rotation_count; ++i) {
    const Rotation& a = solar[plan.rotation[i][0]];
    const Rotation& b = lunar[plan.rotation[i][1]];
    if (plan.needs[i] & 1) rotation[i].s = a.s * b.c + a.c * b.s;
    if (plan.needs[i] & 2) rotation[i].c = a.c * b.c - a.s * b.s;
  }
  const V power[3] = {splat(1.0), e, e * e};
  // The three sums side by side, each in the order of its rows.
  SeriesSums sums{splat(0.0), splat(0.0), splat(0.0)};
  const SeriesPlan::Row* longitude = plan.rows;
  const SeriesPlan::Row* latitude = longitude + plan.longitude_rows;
  const SeriesPlan::Row* parallax = latitude + plan.latitude_rows;
#pragma GCC unroll 128
  for (int r = 0; r < plan.longitude_rows; ++r) {
    sums.longitude += longitude[r].amplitude * power[longitude[r].power] * rotation[longitude[r].rotation].s;
    if (r < plan.latitude_rows) {
      sums.latitude += latitude[r].amplitude * power[latitude[r].power] * rotation[latitude[r].rotation].s;
    }
    if (r < plan.parallax_rows) {
      sums.parallax += parallax[r].amplitude * power[parallax[r].power] * rotation[parallax[r].rotation].c;
    }
  }
  return sums;
}

// ---- positions ----

struct MoonPlace {
  V longitude, latitude, parallax;
};

inline MoonPlace moon_position(V d) {
  const V t = d / 36525.0;
  const V t2 = t * t;
  V mean_longitude = 270.434164 + 360.0 * frac(d / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  V sun_anomaly = 358.475833 + 360.0 * frac(d / 365.2596407) - (0.0000033 * t + 0.00015) * t2;
  V moon_anomaly = 296.104608 + 360.0 * frac(d / 27.55455094) + (0.0000144 * t + 0.009192) * t2;
  V elongation = 350.737486 + 360.0 * frac(d / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  V latitude_arg = 11.250889 + 360.0 * frac(d / 27.21222039) - (0.0000003 * t + 0.003211) * t2;
  const V node = 259.183275 - 360.0 * frac(d / 6798.363307) + (0.000022 * t + 0.002078) * t2;

  const V s1 = sin(radians(20.2 * t + 51.2));
  const SinCos node_sc = sincos(radians(node));
  const V s2 = node_sc.s;
  const V s3 = 0.003964 * sin(radians((132.87 - 0.0091731 * t) * t + 346.56));
  const V omega2 = node + 275.05 - 2.3 * t;
  const SinCos omega2_sc = sincos(radians(omega2));
  const V s4 = omega2_sc.s;
  mean_longitude += 0.000233 * s1 + s3 + 0.001964 * s2;
  sun_anomaly -= 0.001778 * s1;
  moon_anomaly += 0.000817 * s1 + s3 + 0.002541 * s2;
  latitude_arg += s3 - 0.024691 * s2 - 0.004328 * s4;
  elongation += 0.002011 * s1 + s3 + 0.001964 * s2;

  const V e = 1.0 - (0.00000752 * t + 0.002495) * t;
  const SeriesSums sums =
      series_sums(radians(elongation), radians(sun_anomaly), radians(moon_anomaly), radians(latitude_arg), e);
  const V lambda = normalise(radians(sums.longitude) + radians(mean_longitude), TWO_PI);
  const V beta = radians(sums.latitude) * ((1.0 - 0.0004664 * node_sc.c) - 0.0000754 * omega2_sc.c);
  return {lambda, beta, radians(0.950724 + sums.parallax)};
}

inline V sun_longitude(V d) {
  const V t = d / 36525.0;
  const V t2 = t * t;
  const V mean_longitude = 0.0003025 * t2 + 279.69668 + 360.0 * frac(100.0021359 * t);
  const V mean_anomaly = 358.47583 - (0.0000033 * t + 0.00015) * t2 + 360.0 * frac(99.99736042 * t);
  const V eccentricity = 0.016751 - 0.0000418 * t - 0.000000126 * t2;

  // Kepler's equation by Newton's steps, each lane until its own residual is small.
  const V m = radians(mean_anomaly);
  const V m0 = m - TWO_PI * trunc32(m / TWO_PI);
  V e_anomaly = m0;
  M active = m0 == m0;
  SinCos sc = sincos(e_anomaly);
  for (int step = 0; step < 50; ++step) {
    const V residual = e_anomaly - eccentricity * sc.s - m0;
    active &= abs(residual) >= 0.000001;
    if (!any(active)) break;
    e_anomaly = select(active, e_anomaly - residual / (1.0 - eccentricity * sc.c), e_anomaly);
    sc = sincos(e_anomaly);
  }
  // tan(E/2) from sin E and cos E of the final E, by the half-angle form
  // that cancels nothing on each side of a quarter turn.
  const V tan_half = select(sc.c >= 0.0, sc.s / (1.0 + sc.c), (1.0 - sc.c) / sc.s);
  const V true_anomaly = 2.0 * atan(sqrt((1.0 + eccentricity) / (1.0 - eccentricity)) * tan_half);

  const V p1 = radians(153.23 + 360.0 * frac(62.55209472 * t));
  const V p2 = radians(216.57 + 360.0 * frac(125.1041894 * t));
  const V p3 = radians(312.69 + 360.0 * frac(91.56766028 * t));
  const V p4 = radians(350.74 - 0.00144 * t2 + 360.0 * frac(1236.853095 * t));
  const V p5 = radians(20.2 * t + 231.19);
  const V perturbation =
      0.00134 * cos(p1) + 0.00154 * cos(p2) + 0.002 * cos(p3) + 0.00179 * sin(p4) + 0.00178 * sin(p5);
  return normalise(radians(mean_longitude - mean_anomaly + perturbation) + true_anomaly, TWO_PI);
}

struct Nutation {
  V delta_obliquity, delta_longitude;
};

// The 13 + 9 terms from the sines and cosines of five arguments.
inline Nutation nutation(V d) {
  const V t = d / 36525.0;
  const V t2 = t * t;
  const V sun_mean_longitude = 0.000303 * t2 + 279.697 + 360.0 * frac(100.0021358 * t);
  const V moon_mean_longitude = 270.434 - 0.001133 * t2 + 360.0 * frac(1336.855231 * t);
  const V sun_mean_anomaly = 358.476 - 0.00015 * t2 + 360.0 * frac(99.99736056 * t);
  const V moon_mean_anomaly = 0.009192 * t2 + 296.105 + 360.0 * frac(1325.552359 * t);
  const V node_degrees = 0.002078 * t2 + 259.183 - 360.0 * frac(5.372616667 * t);

  const SinCos l2 = sincos(2.0 * radians(sun_mean_longitude));
  const SinCos ml2 = sincos(2.0 * radians(moon_mean_longitude));
  const SinCos m = sincos(radians(sun_mean_anomaly));
  const SinCos mm = sincos(radians(moon_mean_anomaly));
  const SinCos n = sincos(radians(node_degrees));
  auto plus = [](const SinCos& a, const SinCos& b) { return SinCos{a.s * b.c + a.c * b.s, a.c * b.c - a.s * b.s}; };
  auto minus = [](const SinCos& a, const SinCos& b) { return SinCos{a.s * b.c - a.c * b.s, a.c * b.c + a.s * b.s}; };
  const SinCos n2 = plus(n, n);
  const SinCos l2_m = plus(l2, m), ml2_n = minus(ml2, n), ml2_mm = plus(ml2, mm), l2_minus_m = minus(l2, m);
  const SinCos l2_ml2_mm = plus(minus(l2, ml2), mm), l2_n = minus(l2, n), ml2_minus_mm = minus(ml2, mm);

  const V psi = (-17.2327 - 0.01737 * t) * n.s + (-1.2729 - 0.00013 * t) * l2.s + 0.2088 * n2.s - 0.2037 * ml2.s +
                (0.1261 - 0.00031 * t) * m.s + 0.0675 * mm.s - (0.0497 - 0.00012 * t) * l2_m.s - 0.0342 * ml2_n.s -
                0.0261 * ml2_mm.s + 0.0214 * l2_minus_m.s - 0.0149 * l2_ml2_mm.s + 0.0124 * l2_n.s +
                0.0114 * ml2_minus_mm.s;
  const V eps = (9.21 + 0.00091 * t) * n.c + (0.5522 - 0.00029 * t) * l2.c - 0.0904 * n2.c + 0.0884 * ml2.c +
                0.0216 * l2_m.c + 0.0183 * ml2_n.c + 0.0113 * ml2_mm.c - 0.0093 * l2_minus_m.c - 0.0066 * l2_n.c;
  constexpr double RADIANS_PER_ARCSECOND = PI / 180.0 / 3600.0;
  return {eps * RADIANS_PER_ARCSECOND, psi * RADIANS_PER_ARCSECOND};
}

inline V mean_obliquity(V d) {
  const V t = d / 36525.0;
  return radians(23.45229444 - ((-0.00181 * t + 0.0059) * t + 46.845) * t / 3600.0);
}

struct Equatorial {
  V right_ascension;
  V sin_declination;  // in [-1, 1]
  V cos_declination;
};

// sin and cos of the true obliquity: from those of the site's reference
// obliquity, turned by the small difference (nutation and a few days'
// drift, below 1e-4 rad) through its series.
inline SinCos obliquity_rotation(V d, V delta_obliquity, const LaneSite& site) {
  const V small = (mean_obliquity(d) + delta_obliquity) - site.obliquity;
  const V small2 = small * small;
  const V sin_small = small - small * small2 * (1.0 / 6.0 - small2 * (1.0 / 120.0));
  const V cos_small = 1.0 - small2 * (0.5 - small2 * (1.0 / 24.0));
  return {site.sin_obliquity * cos_small + site.cos_obliquity * sin_small,
          site.cos_obliquity * cos_small - site.sin_obliquity * sin_small};
}

inline Equatorial equatorial(V sin_delta, V right_ascension_tangent_numerator, V cos_lambda) {
  sin_delta = select(sin_delta < -1.0, splat(-1.0), sin_delta);
  sin_delta = select(1.0 < sin_delta, splat(1.0), sin_delta);
  V alpha = atan(right_ascension_tangent_numerator / cos_lambda);
  alpha = select(cos_lambda < 0.0, alpha + PI, alpha);
  return {normalise(alpha, TWO_PI), sin_delta, sqrt((1.0 - sin_delta) * (1.0 + sin_delta))};
}

// An ecliptic place on the equator of an obliquity (its sine and cosine).
inline Equatorial equatorial_of(const SinCos& obliquity, V latitude, V longitude) {
  const V se = obliquity.s;
  const V ce = obliquity.c;
  const SinCos beta = sincos(latitude);
  const V cos_beta = select(abs(beta.c) < 1e-20, splat(1e-20), beta.c);
  const V tan_beta = beta.s / cos_beta;
  const SinCos lambda = sincos(longitude);
  return equatorial(beta.s * ce + cos_beta * se * lambda.s, lambda.s * ce - tan_beta * se, lambda.c);
}

// The same on the ecliptic (latitude 0), the Sun's case.
inline Equatorial equatorial_of_longitude(const SinCos& obliquity, V longitude) {
  const SinCos lambda = sincos(longitude);
  return equatorial(obliquity.s * lambda.s, lambda.s * obliquity.c, lambda.c);
}

inline Equatorial ecliptic_to_equatorial(V d, V delta_obliquity, V latitude, V longitude, const LaneSite& site) {
  return equatorial_of(obliquity_rotation(d, delta_obliquity, site), latitude, longitude);
}

inline Equatorial ecliptic_longitude_to_equatorial(V d, V delta_obliquity, V longitude, const LaneSite& site) {
  return equatorial_of_longitude(obliquity_rotation(d, delta_obliquity, site), longitude);
}

// What rise_set_sidereal_times gives for each lane.
struct LaneEvents {
  double rise_lst[LANES];
  double set_lst[LANES];
  Visibility visibility[LANES];
};

// rise_set_sidereal_times for each lane; rise and set are written for the
// lanes whose visibility is rises_and_sets.
template <class Out>
inline void rise_set_sidereal_times(const Equatorial& q, const LaneSite& site, V depression, Out& out) {
  const V cos_delta = q.cos_declination;
  const M degenerate = abs(cos_delta * site.cos_latitude) < 1e-10;
  V x = site.sin_latitude / cos_delta;
  x = select(x < -1.0, splat(-1.0), x);
  x = select(1.0 < x, splat(1.0), x);
  const V hour_angle_shift = depression * sqrt((1.0 - x) * (1.0 + x));  // sin(acos x)
  // tan(delta + a) by the addition theorem, with tan a of the small shift a
  // (below 0.02 rad) from its series.
  const V a = depression * x;
  const V a2 = a * a;
  const V tan_a = a + a * a2 * (1.0 / 3.0 + a2 * (2.0 / 15.0 + a2 * (17.0 / 315.0 + a2 * (62.0 / 2835.0))));
  const V tan_delta = q.sin_declination / cos_delta;
  const V tan_shifted = (tan_delta + tan_a) / (1.0 - tan_delta * tan_a);
  const V cos_hour_angle = -site.sin_latitude * tan_shifted / site.cos_latitude;
  const M above = cos_hour_angle < -1.0;
  const M below = cos_hour_angle > 1.0;
  // Lanes outside [-1, 1] report their visibility only; acos gets a bounded value there.
  const V bounded = select(above, splat(-1.0), select(below, splat(1.0), cos_hour_angle));
  const V hour_angle = acos(bounded) + hour_angle_shift;
  const V rise = normalise((q.right_ascension - hour_angle) * 180.0 / PI / 15.0 + 24.0, 24.0);
  const V set = normalise((q.right_ascension + hour_angle) * 180.0 / PI / 15.0, 24.0);
  for (int i = 0; i < LANES; ++i) {
    if (degenerate[i]) {
      out.visibility[i] = Visibility::position_degenerate;
    } else if (above[i]) {
      out.visibility[i] = Visibility::stays_above;
    } else if (below[i]) {
      out.visibility[i] = Visibility::stays_below;
    } else {
      out.visibility[i] = Visibility::rises_and_sets;
      out.rise_lst[i] = rise[i];
      out.set_lst[i] = set[i];
    }
  }
}

// ---- the report's sky: heights over the horizon, the Moon's right
// ascension and the longitudes of the phase (horizon_events.cpp and
// lunar_events.cpp), at any number of instants ----

// The sine of the altitude above the horizon less that of the event's
// altitude, as horizon_height forms it; cos and sin of the declination
// from its sine.
inline V height_above(const Equatorial& q, V sidereal, const SkySite& site, V sin_event_altitude) {
  const V sin_altitude =
      site.sin_latitude * q.sin_declination + site.cos_latitude * q.cos_declination * cos(sidereal - q.right_ascension);
  return sin_altitude - sin_event_altitude;
}

void sky_steps(const SkyInstant* instants, int count, unsigned bodies, const SkySite& site, SkyValues* out) {
  for (int first = 0; first < count; first += LANES) {
    double tt[LANES], sidereal[LANES];
    for (int i = 0; i < LANES; ++i) {
      const SkyInstant& in = instants[first + i < count ? first + i : count - 1];
      tt[i] = in.tt;
      sidereal[i] = in.sidereal;
    }
    const V t = load(tt);
    const V lst = load(sidereal);
    const Nutation n = nutation(t);
    // The true obliquity of date, as ecliptic_to_equatorial takes it.
    const SinCos obliquity = sincos(mean_obliquity(t) + n.delta_obliquity);
    V sun_height{}, sun_of_date{}, moon_height{}, moon_ra{}, moon_longitude{}, moon_latitude{}, moon_parallax{},
        series_longitude{};
    if ((bodies & SKY_SUN) != 0) {
      const V sun = sun_longitude(t);
      const Equatorial q = equatorial_of_longitude(obliquity, normalise(sun + n.delta_longitude - ABERRATION, TWO_PI));
      sun_height = height_above(q, lst, site, splat(site.sin_sun_event_altitude));
      sun_of_date = normalise(sun + n.delta_longitude, TWO_PI);
    }
    if ((bodies & SKY_MOON) != 0) {
      const MoonPlace moon = moon_position(t);
      moon_longitude = normalise(moon.longitude + n.delta_longitude, TWO_PI);
      const Equatorial q = equatorial_of(obliquity, moon.latitude, moon_longitude);
      const V event_altitude =
          moon.parallax - HORIZON_REFRACTION - asin(MOON_RADIUS_EARTH_RADII * sin(moon.parallax));
      moon_height = height_above(q, lst, site, sin(event_altitude));
      moon_ra = q.right_ascension;
      moon_latitude = moon.latitude;
      moon_parallax = moon.parallax;
      series_longitude = moon.longitude;
    }
    for (int i = 0; i < LANES && first + i < count; ++i) {
      SkyValues& v = out[first + i];
      v.sun_height = sun_height[i];
      v.sun_of_date = sun_of_date[i];
      v.moon_height = moon_height[i];
      v.moon_right_ascension = moon_ra[i];
      v.moon_longitude = moon_longitude[i];
      v.moon_latitude = moon_latitude[i];
      v.moon_parallax = moon_parallax[i];
      v.moon_series_longitude = series_longitude[i];
    }
  }
}

// ---- the steps ----

#if TW_LANE_WIDTH == 4
static_assert(LANES == STEP_LANES);

void sun_steps(const double* instants, const LaneSite& site, LaneStepResult& out) {
  const V t = load(instants);
  const V sun = sun_longitude(t);
  const Nutation n = nutation(t);
  const Equatorial q = ecliptic_longitude_to_equatorial(t, n.delta_obliquity, sun + n.delta_longitude - ABERRATION, site);
  rise_set_sidereal_times(q, site, splat(STANDARD_DEPRESSION), out);
}

void moon_steps(const double* instants, const LaneSite& site, LaneStepResult& out) {
  const V t = load(instants);
  const MoonPlace moon = moon_position(t);
  const Nutation n = nutation(t);
  const Equatorial q =
      ecliptic_to_equatorial(t, n.delta_obliquity, moon.latitude, moon.longitude + n.delta_longitude, site);
  const V depression = STANDARD_DEPRESSION + MOON_RADIUS_EARTH_RADII * sin(moon.parallax) - moon.parallax;
  for (int i = 0; i < LANES; ++i) out.parallax[i] = static_cast<float>(moon.parallax[i]);
  rise_set_sidereal_times(q, site, depression, out);
}

// A step of both bodies, four lanes each, in one stretch of code so that
// the processor can overlap the two chains of dependent operations.
__attribute__((flatten)) void sun_and_moon_steps(const double* sun_instants, const double* moon_instants,
                                                 const LaneSite& site, LaneStepResult& sun, LaneStepResult& moon) {
  sun_steps(sun_instants, site, sun);
  moon_steps(moon_instants, site, moon);
}

void site(double latitude, double day, LaneSite& out) {
  const SinCos phi = sincos(splat(latitude));
  out.sin_latitude = phi.s[0];
  out.cos_latitude = phi.c[0];
  out.obliquity = mean_obliquity(splat(day))[0];
  const SinCos epsilon = sincos(splat(out.obliquity));
  out.sin_obliquity = epsilon.s[0];
  out.cos_obliquity = epsilon.c[0];
}

void phases(const double* instants, float* percent) {
  const V d = load(instants);
  const MoonPlace moon = moon_position(d);
  const Nutation n = nutation(d);
  const V moon_longitude = normalise(moon.longitude + n.delta_longitude, TWO_PI);
  const V sun = sun_longitude(d);
  const V elongation = acos(cos(moon.latitude) * cos(moon_longitude - sun));
  for (int i = 0; i < LANES; ++i) percent[i] = static_cast<float>(elongation[i] / PI * 100.0);
}

void moon_and_phase_steps(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                          LaneStepResult& moon, float* percent) {
  moon_steps(moon_instants, site, moon);
  phases(phase_instants, percent);
}

#else  // eight lanes: the Sun and the Moon side by side

// A step of both bodies in one pass of eight lanes, the Sun's four instants
// in lanes 0 to 3 and the Moon's in 4 to 7.  Every lane works out both
// places (the Sun's longitude and the Moon's series) and keeps its own
// body's; the rest is one computation.  The Sun's lanes go through the
// ecliptic conversion with latitude 0, which gives the bits of the
// conversion on the ecliptic: sin 0 = 0 and cos 0 = 1 exactly, and x + 0,
// 1 * x and x - 0 are x.
//
// With `percent`, lanes 0 to 3 hold instants of the phase instead, and
// their places give the phase percentage as phases() does.
__attribute__((flatten)) void both_bodies_steps(const double* low_instants, const double* moon_instants,
                                                const LaneSite& site, LaneStepResult* sun, LaneStepResult& moon,
                                                float* percent) {
  static_assert(LANES == 2 * STEP_LANES);
  double instants[LANES];
  for (int i = 0; i < STEP_LANES; ++i) {
    instants[i] = low_instants[i];
    instants[STEP_LANES + i] = moon_instants[i];
  }
  M is_sun;
  for (int i = 0; i < LANES; ++i) is_sun[i] = i < STEP_LANES ? -1 : 0;
  const V t = load(instants);
  const V sun_lambda = sun_longitude(t);
  const MoonPlace moon_place = moon_position(t);
  const Nutation n = nutation(t);
  const V longitude =
      select(is_sun, sun_lambda + n.delta_longitude - ABERRATION, moon_place.longitude + n.delta_longitude);
  const V latitude = select(is_sun, splat(0.0), moon_place.latitude);
  const Equatorial q = ecliptic_to_equatorial(t, n.delta_obliquity, latitude, longitude, site);
  const V depression =
      select(is_sun, splat(STANDARD_DEPRESSION),
             STANDARD_DEPRESSION + MOON_RADIUS_EARTH_RADII * sin(moon_place.parallax) - moon_place.parallax);
  LaneEvents events;
  rise_set_sidereal_times(q, site, depression, events);
  for (int i = 0; i < STEP_LANES; ++i) {
    const int lane = STEP_LANES + i;
    moon.visibility[i] = events.visibility[lane];
    if (events.visibility[lane] == Visibility::rises_and_sets) {
      moon.rise_lst[i] = events.rise_lst[lane];
      moon.set_lst[i] = events.set_lst[lane];
    }
    moon.parallax[i] = static_cast<float>(moon_place.parallax[lane]);
  }
  if (percent == nullptr) {
    for (int i = 0; i < STEP_LANES; ++i) {
      sun->visibility[i] = events.visibility[i];
      if (events.visibility[i] == Visibility::rises_and_sets) {
        sun->rise_lst[i] = events.rise_lst[i];
        sun->set_lst[i] = events.set_lst[i];
      }
    }
    return;
  }
  const V moon_longitude = normalise(moon_place.longitude + n.delta_longitude, TWO_PI);
  const V elongation = acos(cos(moon_place.latitude) * cos(moon_longitude - sun_lambda));
  for (int i = 0; i < STEP_LANES; ++i) percent[i] = static_cast<float>(elongation[i] / PI * 100.0);
}

void sun_and_moon_steps(const double* sun_instants, const double* moon_instants, const LaneSite& site,
                        LaneStepResult& sun, LaneStepResult& moon) {
  both_bodies_steps(sun_instants, moon_instants, site, &sun, moon, nullptr);
}

void moon_and_phase_steps(const double* moon_instants, const double* phase_instants, const LaneSite& site,
                          LaneStepResult& moon, float* percent) {
  both_bodies_steps(phase_instants, moon_instants, site, nullptr, moon, percent);
}

#endif

}  // namespace
}  // namespace tw::lanes
