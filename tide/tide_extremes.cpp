// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/tide_extremes.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double RADIANS_PER_UNIT = 2.0 * PI / TURN_UNITS;
constexpr double STEP_HOURS = TIDE_STEP_MINUTES / 60.0;
constexpr double STEPS_PER_HOUR = 60.0 / TIDE_STEP_MINUTES;
constexpr double SETTLED_HOURS = 1.0 / 3600.0;  // a second
constexpr int NEWTON_LIMIT = 30;

// The first and second derivative of a sum at t.
void derivatives(const HarmonicSum& t, double hours, double& first, double& second) {
  first = 0.0;
  second = 0.0;
  for (int j = 0; j < t.count; ++j) {
    const HarmonicTerm& c = t.term[static_cast<std::size_t>(j)];
    const double x = c.phase0 + c.speed * hours;
    first -= c.amplitude * c.speed * std::sin(x);
    second -= c.amplitude * c.speed * c.speed * std::cos(x);
  }
}

double height(const HarmonicSum& t, double hours) {
  double sum = t.mean;
  for (int j = 0; j < t.count; ++j) {
    const HarmonicTerm& c = t.term[static_cast<std::size_t>(j)];
    sum += c.amplitude * std::cos(c.phase0 + c.speed * hours);
  }
  return sum;
}

// The root of the derivative in [a, b], where it has the opposite signs
// rate_a and rate_b at the ends; `derivs(x, first, second)` gives the first
// and second derivative at x.  The derivative is nearly straight over a
// step, so the line between the ends starts Newton's method close to the
// root, and a step or two settles it.
template <typename Derivatives>
double refine_root(const Derivatives& derivs, double a, double b, double rate_a, double rate_b) {
  double x = rate_a != rate_b ? a + (b - a) * rate_a / (rate_a - rate_b) : 0.5 * (a + b);
  if (!(x > a && x < b)) x = 0.5 * (a + b);
  for (int pass = 0; pass < NEWTON_LIMIT && b - a > SETTLED_HOURS; ++pass) {
    double first = 0.0, second = 0.0;
    derivs(x, first, second);
    if (first == 0.0) return x;
    // Keep the bracket: the root lies on the side where the sign differs from a's.
    if ((first > 0.0) == (rate_a > 0.0)) {
      a = x;
      rate_a = first;
    } else {
      b = x;
    }
    const double newton = second != 0.0 ? x - first / second : a - 1.0;
    const double next = newton > a && newton < b ? newton : 0.5 * (a + b);
    if (std::fabs(next - x) < SETTLED_HOURS) return next;
    x = next;
  }
  return x;
}

// A sign change of the rate between two samples: a high water when it
// falls from positive.
bool turns(double previous, double rate) { return (previous > 0.0 && rate <= 0.0) || (previous < 0.0 && rate >= 0.0); }

// Each constituent's sin and cos of its phase on a grid of instants, `step`
// hours apart, advanced by one rotation per step.
class PhaseRotation {
 public:
  PhaseRotation() = default;
  PhaseRotation(const HarmonicSum& sum, double start_hours, double step_hours) { reset(sum, start_hours, step_hours); }

  void reset(const HarmonicSum& sum, double start_hours, double step_hours) {
    *this = PhaseRotation();
    slots_ = (sum.count + 3) / 4 * 4;
    for (int j = 0; j < sum.count; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const HarmonicTerm& term = sum.term[k];
      s_[k] = std::sin(term.phase0 + term.speed * start_hours);
      c_[k] = std::cos(term.phase0 + term.speed * start_hours);
      rs_[k] = std::sin(term.speed * step_hours);
      rc_[k] = std::cos(term.speed * step_hours);
      rate_weight_[k] = -term.amplitude * term.speed;
      height_weight_[k] = term.amplitude;
    }
  }

  // The rate at the current instant, in four partial sums that do not wait
  // for one another (slots up to a multiple of four; the unused ones have
  // weight 0).
  double rate() const { return weighted(rate_weight_, s_); }
  double height_less_mean() const { return weighted(height_weight_, c_); }
  // Both at once.
  void rate_and_height_less_mean(double& rate, double& height) const {
    double r[4] = {0.0, 0.0, 0.0, 0.0}, h[4] = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < slots_; j += 4) {
      for (int q = 0; q < 4; ++q) {
        const auto k = static_cast<std::size_t>(j + q);
        r[q] += rate_weight_[k] * s_[k];
        h[q] += height_weight_[k] * c_[k];
      }
    }
    rate = (r[0] + r[1]) + (r[2] + r[3]);
    height = (h[0] + h[1]) + (h[2] + h[3]);
  }

  void advance() {
    for (int j = 0; j < slots_; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const double sn = s_[k] * rc_[k] + c_[k] * rs_[k];
      c_[k] = c_[k] * rc_[k] - s_[k] * rs_[k];
      s_[k] = sn;
    }
  }

 private:
  using Slots = std::array<double, CONSTITUENT_SLOTS>;
  double weighted(const Slots& weight, const Slots& value) const {
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < slots_; j += 4) {
      for (int q = 0; q < 4; ++q) sum[q] += weight[static_cast<std::size_t>(j + q)] * value[static_cast<std::size_t>(j + q)];
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
  }

  int slots_ = 0;
  alignas(16) Slots s_{}, c_{}, rs_{}, rc_{}, rate_weight_{}, height_weight_{};
};

// The passage between two years' sums: where each instant of a YearSums
// curve takes its values from.
struct Place {
  std::size_t sum = 0;  // the sum of the year, or the first of the two in a passage
  bool passage = false;
  double x = 0.0;       // 0 to 1 through the passage
};

Place place_of(const YearSums& curve, double hours) {
  const double half = curve.blend_hours / 2.0;
  Place p;
  for (std::size_t k = 0; k < curve.borders.size(); ++k) {
    const double border = curve.borders[k];
    if (hours >= border + half) {
      p.sum = k + 1;
      continue;
    }
    if (hours > border - half) {
      p.sum = k;
      p.passage = true;
      p.x = (hours - (border - half)) / curve.blend_hours;
    }
    break;
  }
  return p;
}

// Height, rate and curvature of the curve at an instant.
struct CurveValue {
  double height = 0.0, rate = 0.0, curvature = 0.0;
};

CurveValue value_of(const HarmonicSum& sum, double hours) {
  CurveValue v;
  v.height = height(sum, hours);
  derivatives(sum, hours, v.rate, v.curvature);
  return v;
}

CurveValue curve_value(const YearSums& curve, double hours) {
  const Place p = place_of(curve, hours);
  if (!p.passage) return value_of(curve.sums[p.sum], hours);
  const CurveValue a = value_of(curve.sums[p.sum], hours);
  const CurveValue b = value_of(curve.sums[p.sum + 1], hours);
  // w = (1 - cos(pi x)) / 2 and its derivatives in hours.
  const double k = PI / curve.blend_hours;
  const double w = (1.0 - std::cos(PI * p.x)) / 2.0;
  const double w1 = k * std::sin(PI * p.x) / 2.0;
  const double w2 = k * k * std::cos(PI * p.x) / 2.0;
  CurveValue v;
  v.height = a.height + w * (b.height - a.height);
  v.rate = a.rate + w * (b.rate - a.rate) + w1 * (b.height - a.height);
  v.curvature = a.curvature + w * (b.curvature - a.curvature) + 2.0 * w1 * (b.rate - a.rate) +
                w2 * (b.height - a.height);
  return v;
}

}  // namespace

HarmonicSum harmonic_sum_of(const TideState& s) {
  HarmonicSum t;
  t.count = s.active_count;
  t.mean = s.mean_sea_level;
  for (int j = 0; j < s.active_count; ++j) {
    const auto k = static_cast<std::size_t>(j);
    t.term[k] = {s.amplitude[k], s.argument[k] * RADIANS_PER_UNIT, s.step[k] * STEPS_PER_HOUR * RADIANS_PER_UNIT};
  }
  return t;
}

double harmonic_height(const HarmonicSum& sum, double hours) { return height(sum, hours); }

double harmonic_rate(const HarmonicSum& sum, double hours) {
  double first = 0.0, second = 0.0;
  derivatives(sum, hours, first, second);
  return first;
}

double tide_height_at(const TideState& prepared, double hours) { return height(harmonic_sum_of(prepared), hours); }

double tide_rate_at(const TideState& prepared, double hours) { return harmonic_rate(harmonic_sum_of(prepared), hours); }

std::vector<TideExtreme> find_harmonic_extremes(const HarmonicSum& t, double first_hours, double last_hours) {
  std::vector<TideExtreme> found;
  if (!(last_hours > first_hours)) return found;
  // Sample on the grid of steps: from the last step at or before
  // first_hours to the first at or after last_hours.
  const double first_step = std::floor(first_hours / STEP_HOURS);
  const int steps = static_cast<int>(std::ceil(last_hours / STEP_HOURS) - first_step);
  const double start = first_step * STEP_HOURS;
  PhaseRotation phases(t, start, STEP_HOURS);
  const auto derivs = [&t](double x, double& first, double& second) { derivatives(t, x, first, second); };
  double previous = phases.rate();
  for (int step = 1; step <= steps; ++step) {
    phases.advance();
    const double rate = phases.rate();
    if (turns(previous, rate)) {
      const double a = start + (step - 1) * STEP_HOURS;
      const double b = start + step * STEP_HOURS;
      const double hours = rate == 0.0 ? b : refine_root(derivs, a, b, previous, rate);
      if (hours >= first_hours && hours < last_hours) found.push_back({hours, height(t, hours), previous > 0.0});
    }
    if (rate != 0.0) previous = rate;
  }
  return found;
}

std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent) {
  std::vector<TideExtreme> found = find_harmonic_extremes(harmonic_sum_of(prepared), first_hours, last_hours);
  const double ratio = height_percent / 100.0;
  for (TideExtreme& e : found) e.height_feet *= ratio;
  return found;
}

double year_sums_height(const YearSums& curve, double hours) { return curve_value(curve, hours).height; }

namespace {

// Walks a YearSums curve over a grid of instants, giving the rate and the
// height at each: inside a year by rotating that year's phases, inside a
// passage by evaluating both sums.
class CurveWalk {
 public:
  CurveWalk(const YearSums& curve, double start_hours, double step_hours)
      : curve_(curve), start_(start_hours), step_(step_hours) {}

  // The value at grid instant i; i must not go down from one call to the next.
  CurveValue at(int i) {
    const double hours = start_ + i * step_;
    const Place p = place_of(curve_, hours);
    if (p.passage) {
      rotation_sum_ = NONE;
      return curve_value(curve_, hours);
    }
    if (rotation_sum_ != p.sum) {
      rotation_.reset(curve_.sums[p.sum], hours, step_);
      rotation_sum_ = p.sum;
    } else {
      for (; rotation_index_ < i; ++rotation_index_) rotation_.advance();
    }
    rotation_index_ = i;
    CurveValue v;
    rotation_.rate_and_height_less_mean(v.rate, v.height);
    v.height += curve_.sums[p.sum].mean;
    return v;
  }

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  const YearSums& curve_;
  double start_, step_;
  PhaseRotation rotation_;
  std::size_t rotation_sum_ = NONE;
  int rotation_index_ = 0;
};

}  // namespace

CurveSamples sample_year_sums(const YearSums& curve, double first_hours, double last_hours) {
  CurveSamples samples;
  if (curve.sums.empty() || !(last_hours >= first_hours)) return samples;
  const double first_step = std::floor(first_hours / STEP_HOURS);
  const int steps = static_cast<int>(std::ceil(last_hours / STEP_HOURS) - first_step);
  samples.first_hours = first_step * STEP_HOURS;
  samples.height.resize(static_cast<std::size_t>(steps) + 1);
  samples.rate.resize(static_cast<std::size_t>(steps) + 1);
  CurveWalk walk(curve, samples.first_hours, STEP_HOURS);
  for (int i = 0; i <= steps; ++i) {
    const CurveValue v = walk.at(i);
    samples.height[static_cast<std::size_t>(i)] = v.height;
    samples.rate[static_cast<std::size_t>(i)] = v.rate;
  }
  return samples;
}

std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, const CurveSamples& samples,
                                                 double first_hours, double last_hours) {
  std::vector<TideExtreme> found;
  if (!(last_hours > first_hours) || samples.rate.empty()) return found;
  const auto derivs = [&curve](double x, double& first, double& second) {
    const CurveValue v = curve_value(curve, x);
    first = v.rate;
    second = v.curvature;
  };
  // The samples from the last at or before first_hours to the first at or after last_hours.
  const auto index_of = [&samples](double hours) { return (hours - samples.first_hours) / STEP_HOURS; };
  const auto last_index = static_cast<std::ptrdiff_t>(samples.rate.size()) - 1;
  const std::ptrdiff_t from = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::floor(index_of(first_hours))), 0, last_index);
  const std::ptrdiff_t to = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::ceil(index_of(last_hours))), 0, last_index);
  double previous = samples.rate[static_cast<std::size_t>(from)];
  for (std::ptrdiff_t i = from + 1; i <= to; ++i) {
    const double rate = samples.rate[static_cast<std::size_t>(i)];
    if (turns(previous, rate)) {
      const double a = samples.first_hours + static_cast<double>(i - 1) * STEP_HOURS;
      const double b = samples.first_hours + static_cast<double>(i) * STEP_HOURS;
      const double hours = rate == 0.0 ? b : refine_root(derivs, a, b, previous, rate);
      if (hours >= first_hours && hours < last_hours) {
        found.push_back({hours, curve_value(curve, hours).height, previous > 0.0});
      }
    }
    if (rate != 0.0) previous = rate;
  }
  return found;
}

std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, double first_hours, double last_hours) {
  return find_year_sums_extremes(curve, sample_year_sums(curve, first_hours, last_hours), first_hours, last_hours);
}

double sampled_height(const CurveSamples& samples, double hours) {
  if (samples.height.empty()) return 0.0;
  const double x = (hours - samples.first_hours) / STEP_HOURS;
  const auto last = samples.height.size() - 1;
  if (!(x > 0.0)) return samples.height.front();
  if (x >= static_cast<double>(last)) return samples.height.back();
  const auto i = static_cast<std::size_t>(x);
  const double t = x - static_cast<double>(i);
  // Cubic Hermite: heights h0, h1 and slopes per step at the two ends.
  const double h0 = samples.height[i], h1 = samples.height[i + 1];
  const double m0 = samples.rate[i] * STEP_HOURS, m1 = samples.rate[i + 1] * STEP_HOURS;
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * h0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * h1 + (t3 - t2) * m1;
}

}  // namespace tw
