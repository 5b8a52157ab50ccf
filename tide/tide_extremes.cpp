// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/tide_extremes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/cpu_features.h"
#include "tide/phase_rotation.h"
#include "tide/phase_rotation_kernel.h"

namespace tw {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double RADIANS_PER_UNIT = 2.0 * PI / TURN_UNITS;
constexpr double STEP_HOURS = TIDE_STEP_MINUTES / 60.0;
constexpr double STEPS_PER_HOUR = 60.0 / TIDE_STEP_MINUTES;
constexpr double SETTLED_HOURS = 1.0 / 3600.0;  // a second
constexpr int NEWTON_LIMIT = 30;

// The height of a sum at t and its first and second derivative, in one
// pass over the terms (each term's arithmetic as height() and
// derivatives() form it, so the same bits).
void height_and_derivatives(const HarmonicSum& t, double hours, double& height, double& first, double& second) {
  height = t.mean;
  first = 0.0;
  second = 0.0;
  for (int j = 0; j < t.count; ++j) {
    const HarmonicTerm& c = t.term[static_cast<std::size_t>(j)];
    const double x = c.phase0 + c.speed * hours;
    const double sine = std::sin(x), cosine = std::cos(x);
    height += c.amplitude * cosine;
    first -= c.amplitude * c.speed * sine;
    second -= c.amplitude * c.speed * c.speed * cosine;
  }
}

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

// A sum laid out for the lanes' refinement (phase_rotation.h).
class LaneSum {
 public:
  explicit LaneSum(const HarmonicSum& sum) {
    lanes_.slots = (sum.count + 7) / 8 * 8;
    lanes_.mean = sum.mean;
    for (int j = 0; j < sum.count; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const HarmonicTerm& term = sum.term[k];
      phase0_[k] = term.phase0;
      speed_[k] = term.speed;
      amplitude_[k] = term.amplitude;
      rate_weight_[k] = -term.amplitude * term.speed;
      curvature_weight_[k] = -term.amplitude * term.speed * term.speed;
    }
    lanes_.phase0 = phase0_.data();
    lanes_.speed = speed_.data();
    lanes_.amplitude = amplitude_.data();
    lanes_.rate_weight = rate_weight_.data();
    lanes_.curvature_weight = curvature_weight_.data();
  }
  LaneSum(const LaneSum&) = delete;
  LaneSum& operator=(const LaneSum&) = delete;

  // Height, rate and curvature at `hours`.
  void value(double hours, double& height, double& rate, double& curvature) const {
    static const HarmonicValue kernel = extreme_kernels().value;
    double v[3];
    kernel(lanes_, hours, v);
    height = v[0];
    rate = v[1];
    curvature = v[2];
  }

 private:
  using Slots = std::array<double, CONSTITUENT_SLOTS>;
  HarmonicLanes lanes_;
  alignas(64) Slots phase0_{}, speed_{}, amplitude_{}, rate_weight_{}, curvature_weight_{};
};

// Whether the minute and the printed digits of an extreme found by the
// lanes are those the library's arithmetic gives (see find_harmonic_extremes).
bool printed_alike(double hours, double height_feet, const PrintedExtremes& printed) {
  constexpr double MINUTE_MARGIN = 0.010 / 60.0;  // 10 ms, in minutes
  constexpr double HEIGHT_MARGIN = 1e-7;          // 1e-9 ft, in hundredths
  const double minutes = hours * 60.0;
  const double hundredths = height_feet * printed.height_scale * 100.0;
  return std::fabs(minutes - std::floor(minutes) - 0.5) > MINUTE_MARGIN &&
         std::fabs(hundredths - std::floor(hundredths) - 0.5) > HEIGHT_MARGIN;
}

// A sign change of the rate between two samples: a high water when it
// falls from positive.
bool turns(double previous, double rate) { return (previous > 0.0 && rate <= 0.0) || (previous < 0.0 && rate >= 0.0); }

// Each constituent's sin and cos of its phase on a grid of instants, `step`
// hours apart, advanced by one rotation per step (phase_rotation.h).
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

  // `count` samples from the current instant on (a step on first when
  // `advance_first`), leaving the phases at the last of them.
  void samples(int count, bool advance_first, double* rate, double* height_less_mean) {
    static const RotationSamples kernel = extreme_kernels().samples;
    const RotationArrays arrays{slots_,           s_.data(), c_.data(), rs_.data(), rc_.data(), rate_weight_.data(),
                                height_weight_.data()};
    kernel(arrays, count, advance_first, rate, height_less_mean);
  }

 private:
  using Slots = std::array<double, CONSTITUENT_SLOTS>;
  int slots_ = 0;
  alignas(64) Slots s_{}, c_{}, rs_{}, rc_{}, rate_weight_{}, height_weight_{};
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
  height_and_derivatives(sum, hours, v.height, v.rate, v.curvature);
  return v;
}

// The curve's value at an instant from the values of its sums (value(k,
// hours): sum k's).
template <typename SumValue>
CurveValue curve_value_of(const YearSums& curve, double hours, const SumValue& value) {
  const Place p = place_of(curve, hours);
  if (!p.passage) return value(p.sum, hours);
  const CurveValue a = value(p.sum, hours);
  const CurveValue b = value(p.sum + 1, hours);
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

CurveValue curve_value(const YearSums& curve, double hours) {
  return curve_value_of(curve, hours, [&curve](std::size_t k, double h) { return value_of(curve.sums[k], h); });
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

std::vector<TideExtreme> find_harmonic_extremes(const HarmonicSum& t, double first_hours, double last_hours,
                                                const std::optional<PrintedExtremes>& printed) {
  std::vector<TideExtreme> found;
  if (!(last_hours > first_hours)) return found;
  // Sample on the grid of steps: from the last step at or before
  // first_hours to the first at or after last_hours.
  const double first_step = std::floor(first_hours / STEP_HOURS);
  const int steps = static_cast<int>(std::ceil(last_hours / STEP_HOURS) - first_step);
  const double start = first_step * STEP_HOURS;
  PhaseRotation phases(t, start, STEP_HOURS);
  std::vector<double> rates(static_cast<std::size_t>(std::max(steps, 0)) + 1);
  phases.samples(static_cast<int>(rates.size()), false, rates.data(), nullptr);
  const auto derivs = [&t](double x, double& first, double& second) { derivatives(t, x, first, second); };
  const std::optional<LaneSum> lanes = printed ? std::optional<LaneSum>(std::in_place, t) : std::nullopt;
  const auto lane_derivs = [&lanes](double x, double& first, double& second) {
    double height = 0.0;
    lanes->value(x, height, first, second);
  };
  double previous = rates[0];
  for (int step = 1; step <= steps; ++step) {
    const double rate = rates[static_cast<std::size_t>(step)];
    if (turns(previous, rate)) {
      const double a = start + (step - 1) * STEP_HOURS;
      const double b = start + step * STEP_HOURS;
      double hours = b, feet = 0.0;
      if (rate != 0.0 && lanes) {
        hours = refine_root(lane_derivs, a, b, previous, rate);
        double first = 0.0, second = 0.0;
        lanes->value(hours, feet, first, second);
        if (!printed_alike(hours, feet, *printed)) {
          hours = refine_root(derivs, a, b, previous, rate);
          feet = height(t, hours);
        }
      } else {
        if (rate != 0.0) hours = refine_root(derivs, a, b, previous, rate);
        feet = height(t, hours);
      }
      if (hours >= first_hours && hours < last_hours) found.push_back({hours, feet, previous > 0.0});
    }
    if (rate != 0.0) previous = rate;
  }
  return found;
}

std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent, bool printed) {
  const double ratio = height_percent / 100.0;
  std::vector<TideExtreme> found =
      find_harmonic_extremes(harmonic_sum_of(prepared), first_hours, last_hours,
                             printed ? std::optional<PrintedExtremes>(PrintedExtremes{ratio}) : std::nullopt);
  for (TideExtreme& e : found) e.height_feet *= ratio;
  return found;
}

double year_sums_height(const YearSums& curve, double hours) { return curve_value(curve, hours).height; }

CurveSamples sample_year_sums(const YearSums& curve, double first_hours, double last_hours) {
  CurveSamples samples;
  if (curve.sums.empty() || !(last_hours >= first_hours)) return samples;
  const double first_step = std::floor(first_hours / STEP_HOURS);
  const int steps = static_cast<int>(std::ceil(last_hours / STEP_HOURS) - first_step);
  samples.first_hours = first_step * STEP_HOURS;
  const auto count = static_cast<std::size_t>(steps) + 1;
  samples.height.resize(count);
  samples.rate.resize(count);
  // Inside a passage both sums are evaluated; elsewhere the year's phases
  // are rotated, from where they are set at the first sample of each
  // stretch of one year's sum.
  PhaseRotation rotation;
  const auto hours_of = [&](std::size_t i) { return samples.first_hours + static_cast<double>(i) * STEP_HOURS; };
  for (std::size_t i = 0; i < count;) {
    const Place p = place_of(curve, hours_of(i));
    if (p.passage) {
      const CurveValue v = curve_value(curve, hours_of(i));
      samples.height[i] = v.height;
      samples.rate[i] = v.rate;
      ++i;
      continue;
    }
    // The stretch of this sum runs to the next border's passage, by
    // place_of's test of that border (those before it stay passed, the
    // instants only growing); after the last border, to the end.
    std::size_t end = i + 1;
    if (p.sum < curve.borders.size()) {
      const double half = curve.blend_hours / 2.0;
      const double border = curve.borders[p.sum];
      for (; end < count; ++end) {
        const double hours = hours_of(end);
        if (hours >= border + half || hours > border - half) break;
      }
    } else {
      end = count;
    }
    const HarmonicSum& sum = curve.sums[p.sum];
    rotation.reset(sum, hours_of(i), STEP_HOURS);
    rotation.samples(static_cast<int>(end - i), false, samples.rate.data() + i, samples.height.data() + i);
    for (std::size_t k = i; k < end; ++k) samples.height[k] += sum.mean;
    i = end;
  }
  return samples;
}

std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, const CurveSamples& samples,
                                                 double first_hours, double last_hours,
                                                 const std::optional<PrintedExtremes>& printed) {
  std::vector<TideExtreme> found;
  if (!(last_hours > first_hours) || samples.rate.empty()) return found;
  const auto derivs = [&curve](double x, double& first, double& second) {
    const CurveValue v = curve_value(curve, x);
    first = v.rate;
    second = v.curvature;
  };
  std::vector<std::unique_ptr<LaneSum>> lanes;
  if (printed) {
    for (const HarmonicSum& sum : curve.sums) lanes.push_back(std::make_unique<LaneSum>(sum));
  }
  const auto lane_value = [&curve, &lanes](double x) {
    return curve_value_of(curve, x, [&lanes](std::size_t k, double h) {
      CurveValue v;
      lanes[k]->value(h, v.height, v.rate, v.curvature);
      return v;
    });
  };
  const auto lane_derivs = [&lane_value](double x, double& first, double& second) {
    const CurveValue v = lane_value(x);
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
      double hours = b, feet = 0.0;
      if (rate != 0.0 && printed) {
        hours = refine_root(lane_derivs, a, b, previous, rate);
        feet = lane_value(hours).height;
        if (!printed_alike(hours, feet, *printed)) {
          hours = refine_root(derivs, a, b, previous, rate);
          feet = curve_value(curve, hours).height;
        }
      } else {
        if (rate != 0.0) hours = refine_root(derivs, a, b, previous, rate);
        feet = curve_value(curve, hours).height;
      }
      if (hours >= first_hours && hours < last_hours) found.push_back({hours, feet, previous > 0.0});
    }
    if (rate != 0.0) previous = rate;
  }
  return found;
}

std::vector<TideExtreme> find_year_sums_extremes(const YearSums& curve, double first_hours, double last_hours,
                                                 const std::optional<PrintedExtremes>& printed) {
  return find_year_sums_extremes(curve, sample_year_sums(curve, first_hours, last_hours), first_hours, last_hours,
                                 printed);
}

const ExtremeKernels EXTREME_KERNELS_GENERIC = {&sample_phases, &sum_derivatives, &curve_heights, &curve_heights_at};

const ExtremeKernels& extreme_kernels() {
#if defined(__x86_64__) || defined(__i386__)
  if (platform::processor_has_avx512()) return EXTREME_KERNELS_AVX512;
  if (platform::processor_has_avx2()) return EXTREME_KERNELS_AVX2;
#endif
  return EXTREME_KERNELS_GENERIC;
}

}  // namespace tw
