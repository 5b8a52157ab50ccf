// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/sky_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "astro/crossing_search.h"
#include "astro/delta_t.h"
#include "astro/lane_steps_api.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

using crossing::Refinement;
using crossing::signed_angle;

constexpr double NO_FOLD = 10.0;  // horizon_events': the height never jumps
// The lanes' values differ from the scalar functions' by a few units in the
// last place (below 1e-14 for every g here); a sample nearer zero than this
// takes the scalar value, so that every bracket is the scalar search's.
constexpr double SIGN_MARGIN = 1e-12;
// The refinement of a zero stops within about a second of it, at an
// iterate that depends on the last bits of the values on its way: the
// lanes' instants differ from the scalar search's by up to 0.28 s (1.5
// million events from 1900 to 2100; 99.99 % within 0.03 s).  An instant
// nearer than this to the rounding of its minute (hh:mm:30) is refined again
// by the scalar search, so that every minute shown is that search's.
constexpr double MINUTE_MARGIN_SECONDS = 1.0;

// The instants of a grid of `step` days from the last at or before `from`
// to the first at or after `to`, as crossing::each_zero samples them.
std::vector<double> grid(double from, double to, double step) {
  std::vector<double> instants;
  double k = std::floor(from / step);
  double a = k * step;
  instants.push_back(a);
  while (a < to) {
    k += 1.0;
    a = k * step;
    instants.push_back(a);
  }
  return instants;
}

// The sky at batches of instants, through the widest lane steps the
// processor runs.
class SkyLanes {
 public:
  SkyLanes(double latitude, double east_longitude)
      : steps_(lane_steps()), east_longitude_(east_longitude) {
    site_.sin_latitude = std::sin(latitude);
    site_.cos_latitude = std::cos(latitude);
    site_.sin_sun_event_altitude = std::sin(SUN_EVENT_ALTITUDE);
  }

  // The positions only (no place): the heights are then meaningless.
  SkyLanes() : SkyLanes(0.0, 0.0) { with_place_ = false; }

  SkyInstant instant(double d) const {
    const double sidereal = with_place_ ? local_sidereal_time(d, east_longitude_) * 15.0 * PI / 180.0 : 0.0;
    return {terrestrial_day_number(d), sidereal};
  }

  void values(const std::vector<SkyInstant>& instants, unsigned bodies, std::vector<SkyValues>& out) const {
    out.resize(instants.size());
    if (!instants.empty()) steps_.sky(instants.data(), static_cast<int>(instants.size()), bodies, site_, out.data());
  }

  void values(const std::vector<double>& instants, unsigned bodies, std::vector<SkyValues>& out) const {
    std::vector<SkyInstant> in;
    in.reserve(instants.size());
    for (const double d : instants) in.push_back(instant(d));
    values(in, bodies, out);
  }

 private:
  const LaneSteps& steps_;
  double east_longitude_;
  SkySite site_;
  bool with_place_ = true;
};

// Whether an instant (day number) lies far enough from the rounding of its
// minute (the :30 second of every minute, UT as on any whole-hour clock)
// that an instant within MINUTE_MARGIN_SECONDS of it rounds alike.
bool minute_is_certain(double day_number) {
  const double minutes = day_number * 1440.0;
  const double from_rounding = std::fabs(minutes - std::floor(minutes) - 0.5) * 60.0;
  return from_rounding > MINUTE_MARGIN_SECONDS;
}

// The phase angle of a sky: the Moon's longitude less the Sun's, both with
// nutation, in [0, 2 pi), as moon_phase_angle forms it.
double phase_angle_of(const SkyValues& v) {
  double angle = v.moon_longitude - v.sun_of_date;
  normalise_range(angle, TWO_PI);
  return angle;
}

// The Moon's hour angle, as moon_hour_angle forms it.
double hour_angle_of(const SkyInstant& at, const SkyValues& v) { return signed_angle(at.sidereal - v.moon_right_ascension); }

// Every unfinished refinement steps at once: each round gathers the
// instants they ask for, works out g at all of them in one batch
// (g(which, instants, values): values[i] for refinement which[i] at
// instants[i]) and hands each its value.
template <typename G>
void refine_all(std::vector<Refinement>& refinements, G g) {
  std::vector<std::size_t> which;
  std::vector<double> instants, values;
  for (;;) {
    which.clear();
    instants.clear();
    for (std::size_t k = 0; k < refinements.size(); ++k) {
      if (refinements[k].next()) {
        which.push_back(k);
        instants.push_back(refinements[k].x);
      }
    }
    if (which.empty()) return;
    values.assign(which.size(), 0.0);
    g(which, instants, values);
    for (std::size_t i = 0; i < which.size(); ++i) refinements[which[i]].take(values[i]);
  }
}

// The zeros of sampled g on a grid (instants[i], values[i]), as
// crossing::each_zero brackets them: a pair of samples with the sign
// changing and no fold between them.  `upward_only` leaves out the zeros
// where g falls (no passage of an angle).
struct Bracketed {
  std::vector<Refinement> refinements;
  std::vector<bool> upward;
  std::vector<double> a, b;  // each bracket's ends, samples of the grid
};

Bracketed bracket(const std::vector<double>& instants, const std::vector<double>& values, double fold,
                  bool upward_only) {
  Bracketed found;
  for (std::size_t i = 1; i < instants.size(); ++i) {
    const double a = instants[i - 1], b = instants[i], ga = values[i - 1], gb = values[i];
    if (!(std::fabs(gb - ga) < fold)) continue;
    if (ga < 0.0 && gb >= 0.0) {
      found.refinements.emplace_back(a, ga, b, gb, false);
      found.upward.push_back(true);
    } else if (!upward_only && ga >= 0.0 && gb < 0.0) {
      found.refinements.emplace_back(a, ga, b, gb, true);
      found.upward.push_back(false);
    } else {
      continue;
    }
    found.a.push_back(a);
    found.b.push_back(b);
  }
  return found;
}

// The samples' signs as the scalar g gives them: a lane value near zero is
// replaced by g's own.
template <typename G>
void make_signs_certain(const std::vector<double>& instants, std::vector<double>& values, G g) {
  for (std::size_t i = 0; i < instants.size(); ++i) {
    if (std::fabs(values[i]) < SIGN_MARGIN) values[i] = g(instants[i]);
  }
}

// The instant the scalar search finds in bracket k: crossing::each_zero's
// refinement from the scalar g at the bracket's ends.
template <typename G>
double scalar_zero(const Bracketed& zeros, std::size_t k, G g) {
  const double a = zeros.a[k], b = zeros.b[k];
  if (zeros.upward[k]) return crossing::refine(g, a, g(a), b, g(b));
  return crossing::refine([&g](double d) { return -g(d); }, a, -g(a), b, -g(b));
}

// Each refinement's instant, or where its minute is uncertain the scalar
// search's.
template <typename G>
std::vector<double> certain_zeros(const Bracketed& zeros, G g) {
  std::vector<double> at(zeros.refinements.size());
  for (std::size_t k = 0; k < at.size(); ++k) {
    at[k] = zeros.refinements[k].result;
    if (!minute_is_certain(at[k])) at[k] = scalar_zero(zeros, k, g);
  }
  return at;
}

}  // namespace

SkyRun sky_run(double from, double to, double latitude, double east_longitude) {
  SkyRun run;
  const SkyLanes lanes(latitude, east_longitude);
  // The hourly samples of both bodies' heights; every second one is also
  // a sample of the transits' two-hourly grid (k (2/24) is (2k) (1/24)
  // exactly), which may reach an hour further.
  const double first_hour = std::floor(from / HORIZON_SAMPLE_DAYS);
  const std::vector<double> transit_samples = grid(from, to, MOON_TRANSIT_SAMPLE_DAYS);
  const double first_transit_hour = 2.0 * std::floor(from / MOON_TRANSIT_SAMPLE_DAYS);
  std::vector<double> hourly = grid(from, to, HORIZON_SAMPLE_DAYS);
  const std::size_t horizon_count = hourly.size();
  const double lowest = std::min(first_hour, first_transit_hour);
  std::vector<double> samples;
  for (double k = lowest; k < first_hour; k += 1.0) samples.push_back(k * HORIZON_SAMPLE_DAYS);
  const auto horizon_first = samples.size();
  samples.insert(samples.end(), hourly.begin(), hourly.end());
  while (samples.back() < transit_samples.back()) {
    samples.push_back((lowest + static_cast<double>(samples.size())) * HORIZON_SAMPLE_DAYS);
  }
  std::vector<SkyInstant> instants;
  for (const double d : samples) instants.push_back(lanes.instant(d));
  std::vector<SkyValues> values;
  lanes.values(instants, SKY_SUN | SKY_MOON, values);

  // Rises and sets: the heights' zeros.
  for (const Body body : {Body::sun, Body::moon}) {
    std::vector<double> t(samples.begin() + static_cast<std::ptrdiff_t>(horizon_first),
                          samples.begin() + static_cast<std::ptrdiff_t>(horizon_first + horizon_count));
    std::vector<double> g(horizon_count);
    for (std::size_t i = 0; i < horizon_count; ++i) {
      const SkyValues& v = values[horizon_first + i];
      g[i] = body == Body::sun ? v.sun_height : v.moon_height;
    }
    const auto scalar_height = [&](double d) { return horizon_height(body, d, latitude, east_longitude); };
    make_signs_certain(t, g, scalar_height);
    Bracketed zeros = bracket(t, g, NO_FOLD, false);
    const unsigned bodies = body == Body::sun ? SKY_SUN : SKY_MOON;
    std::vector<SkyValues> step;
    refine_all(zeros.refinements, [&](const std::vector<std::size_t>&, const std::vector<double>& at,
                                      std::vector<double>& out) {
      lanes.values(at, bodies, step);
      for (std::size_t i = 0; i < at.size(); ++i) out[i] = body == Body::sun ? step[i].sun_height : step[i].moon_height;
    });
    std::vector<HorizonEvent>& events = body == Body::sun ? run.sun : run.moon;
    const std::vector<double> at = certain_zeros(zeros, scalar_height);
    for (std::size_t k = 0; k < at.size(); ++k) {
      if (at[k] >= from && at[k] < to) events.push_back({at[k], zeros.upward[k]});
    }
  }

  // Transits: the passages of the hour angle through 0 and pi.
  {
    std::vector<double> hour_angle(transit_samples.size());
    for (std::size_t i = 0; i < transit_samples.size(); ++i) {
      const auto k = static_cast<std::size_t>(first_transit_hour - lowest) + 2 * i;
      hour_angle[i] = hour_angle_of(instants[k], values[k]);
    }
    for (const bool upper : {true, false}) {
      const double target = upper ? 0.0 : PI;
      std::vector<double> g(transit_samples.size());
      for (std::size_t i = 0; i < g.size(); ++i) g[i] = signed_angle(hour_angle[i] - target);
      const auto scalar_g = [&](double d) { return signed_angle(moon_hour_angle(d, east_longitude) - target); };
      make_signs_certain(transit_samples, g, scalar_g);
      Bracketed zeros = bracket(transit_samples, g, PI, true);
      std::vector<SkyInstant> in;
      std::vector<SkyValues> step;
      refine_all(zeros.refinements, [&](const std::vector<std::size_t>&, const std::vector<double>& at,
                                        std::vector<double>& out) {
        in.clear();
        for (const double d : at) in.push_back(lanes.instant(d));
        lanes.values(in, SKY_MOON, step);
        for (std::size_t i = 0; i < at.size(); ++i) out[i] = signed_angle(hour_angle_of(in[i], step[i]) - target);
      });
      for (const double at : certain_zeros(zeros, scalar_g)) {
        if (at >= from && at < to) run.transits.push_back({at, upper});
      }
    }
    std::sort(run.transits.begin(), run.transits.end(),
              [](const TransitEvent& a, const TransitEvent& b) { return a.day_number < b.day_number; });
  }

  return run;
}

void moon_phase_angles(std::span<const double> instants, std::span<double> out) {
  const SkyLanes lanes;
  std::vector<SkyValues> values;
  lanes.values(std::vector<double>(instants.begin(), instants.end()), SKY_SUN | SKY_MOON, values);
  for (std::size_t i = 0; i < instants.size(); ++i) {
    out[i] = phase_angle_of(values[i]);
    // Near a quarter turn (where a day's name changes) the scalar angle's own.
    const double quarters = out[i] / (PI / 2.0);
    if (std::fabs(quarters - std::round(quarters)) < 1e-9) out[i] = moon_phase_angle(instants[i]);
  }
}

void moon_illuminated_fractions(std::span<const double> instants, std::span<double> out) {
  const SkyLanes lanes;
  std::vector<SkyValues> values;
  lanes.values(std::vector<double>(instants.begin(), instants.end()), SKY_SUN | SKY_MOON, values);
  for (std::size_t i = 0; i < instants.size(); ++i) {
    const SkyValues& v = values[i];
    out[i] = illuminated_fraction_of(v.moon_latitude, v.moon_longitude, v.moon_parallax, v.sun_of_date);
    // Near the rounding of a tenth of a percent the scalar fraction's own.
    const double tenths = out[i] * 1000.0;
    if (std::fabs(tenths - std::floor(tenths) - 0.5) < 1e-9) out[i] = moon_illuminated_fraction(instants[i]);
  }
}

}  // namespace tw
