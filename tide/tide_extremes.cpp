#include "tide/tide_extremes.h"

#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double RADIANS_PER_UNIT = 2.0 * PI / TURN_UNITS;
constexpr double STEP_HOURS = TIDE_STEP_MINUTES / 60.0;
constexpr double STEPS_PER_HOUR = 60.0 / TIDE_STEP_MINUTES;
constexpr double SETTLED_HOURS = 1.0 / 3600.0;  // a second
constexpr int NEWTON_LIMIT = 30;

// One constituent of the sum: A cos(phase0 + speed t), t in hours.
struct Term {
  double amplitude = 0.0;  // feet
  double phase0 = 0.0;     // radians at the first column
  double speed = 0.0;      // radians per hour
};

struct Terms {
  std::array<Term, CONSTITUENT_SLOTS> term{};
  int count = 0;
  double mean_sea_level = 0.0;
};

Terms terms_of(const TideState& s) {
  Terms t;
  t.count = s.active_count;
  t.mean_sea_level = s.mean_sea_level;
  for (int j = 0; j < s.active_count; ++j) {
    const auto k = static_cast<std::size_t>(j);
    t.term[k] = {s.amplitude[k], s.argument[k] * RADIANS_PER_UNIT, s.step[k] * STEPS_PER_HOUR * RADIANS_PER_UNIT};
  }
  return t;
}

// The first and second derivative at t.
void derivatives(const Terms& t, double hours, double& first, double& second) {
  first = 0.0;
  second = 0.0;
  for (int j = 0; j < t.count; ++j) {
    const Term& c = t.term[static_cast<std::size_t>(j)];
    const double x = c.phase0 + c.speed * hours;
    first -= c.amplitude * c.speed * std::sin(x);
    second -= c.amplitude * c.speed * c.speed * std::cos(x);
  }
}

double height(const Terms& t, double hours) {
  double sum = t.mean_sea_level;
  for (int j = 0; j < t.count; ++j) {
    const Term& c = t.term[static_cast<std::size_t>(j)];
    sum += c.amplitude * std::cos(c.phase0 + c.speed * hours);
  }
  return sum;
}

// The root of the derivative in [a, b], where it has the opposite signs
// rate_a and rate_b at the ends.  The derivative is nearly straight over a
// step, so the line between the ends starts Newton's method close to the
// root, and a step or two settles it.
double refine_root(const Terms& t, double a, double b, double rate_a, double rate_b) {
  double x = rate_a != rate_b ? a + (b - a) * rate_a / (rate_a - rate_b) : 0.5 * (a + b);
  if (!(x > a && x < b)) x = 0.5 * (a + b);
  for (int pass = 0; pass < NEWTON_LIMIT && b - a > SETTLED_HOURS; ++pass) {
    double first = 0.0, second = 0.0;
    derivatives(t, x, first, second);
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

}  // namespace

double tide_height_at(const TideState& prepared, double hours) { return height(terms_of(prepared), hours); }

double tide_rate_at(const TideState& prepared, double hours) {
  double first = 0.0, second = 0.0;
  derivatives(terms_of(prepared), hours, first, second);
  return first;
}

std::vector<TideExtreme> find_tide_extremes(const TideState& prepared, double first_hours, double last_hours,
                                            int height_percent) {
  std::vector<TideExtreme> found;
  if (!(last_hours > first_hours)) return found;
  const Terms t = terms_of(prepared);
  const double ratio = height_percent / 100.0;

  // Sample on the columns: from the last column at or before first_hours to
  // the first at or after last_hours.  Each constituent's sin and cos of its
  // phase advance by one rotation per step.
  const double first_step = std::floor(first_hours / STEP_HOURS);
  const int steps = static_cast<int>(std::ceil(last_hours / STEP_HOURS) - first_step);
  const double start = first_step * STEP_HOURS;
  // Slots up to a multiple of four; the unused ones have weight 0.
  const int slots = (t.count + 3) / 4 * 4;
  alignas(16) std::array<double, CONSTITUENT_SLOTS> s{}, c{}, rs{}, rc{}, weight{};
  for (int j = 0; j < t.count; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const Term& term = t.term[k];
    s[k] = std::sin(term.phase0 + term.speed * start);
    c[k] = std::cos(term.phase0 + term.speed * start);
    rs[k] = std::sin(term.speed * STEP_HOURS);
    rc[k] = std::cos(term.speed * STEP_HOURS);
    weight[k] = -term.amplitude * term.speed;
  }
  // The rate now, in four partial sums that do not wait for one another.
  auto rate_now = [&] {
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < slots; j += 4) {
      for (int q = 0; q < 4; ++q) sum[q] += weight[static_cast<std::size_t>(j + q)] * s[static_cast<std::size_t>(j + q)];
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
  };
  double previous = rate_now();
  for (int step = 1; step <= steps; ++step) {
    for (int j = 0; j < slots; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const double sn = s[k] * rc[k] + c[k] * rs[k];
      c[k] = c[k] * rc[k] - s[k] * rs[k];
      s[k] = sn;
    }
    const double rate = rate_now();
    if ((previous > 0.0 && rate <= 0.0) || (previous < 0.0 && rate >= 0.0)) {
      const double a = start + (step - 1) * STEP_HOURS;
      const double b = start + step * STEP_HOURS;
      const double hours = rate == 0.0 ? b : refine_root(t, a, b, previous, rate);
      if (hours >= first_hours && hours < last_hours) {
        found.push_back({hours, height(t, hours) * ratio, previous > 0.0});
      }
    }
    if (rate != 0.0) previous = rate;
  }
  return found;
}

}  // namespace tw
