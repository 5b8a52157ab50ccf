// SPDX-License-Identifier: GPL-2.0-or-later
// Where a smooth function of time passes zero: the search the report's
// events share (rises and sets, transits, phases).  Internal to astro/.
#pragma once

#include <cmath>

#include "platform/civil_days.h"

namespace tw::crossing {

inline constexpr double SECOND_DAYS = 1.0 / platform::SECONDS_PER_DAY;

// An angle folded into [-pi, pi).
inline double signed_angle(double a) {
  constexpr double PI = 3.141592653589793, TWO_PI = 2.0 * PI;
  a = std::fmod(a + PI, TWO_PI);
  if (a < 0.0) a += TWO_PI;
  return a - PI;
}

// refine() one step at a time, for many searches side by side: next()
// gives the instant at which g is wanted (false once the search has its
// result), take() the value there.  Every step is refine()'s, so each
// search ends on the very instant refine() returns.  With `negated`, the
// search is that of -g (a zero where g falls), as each_zero runs it.
struct Refinement {
  double a = 0.0, ga = 0.0, b = 0.0, gb = 0.0;
  bool negated = false;
  int side = 0, pass = 0;
  double x = 0.0;
  bool done = false;
  double result = 0.0;

  Refinement() = default;
  Refinement(double a_, double ga_, double b_, double gb_, bool negated_)
      : a(a_), ga(negated_ ? -ga_ : ga_), b(b_), gb(negated_ ? -gb_ : gb_), negated(negated_) {}

  bool next() {
    if (done) return false;
    if (pass < 40 && b - a > SECOND_DAYS) {
      x = (a * gb - b * ga) / (gb - ga);
      return true;
    }
    finish(0.5 * (a + b));
    return false;
  }

  void take(double gx) {
    if (negated) gx = -gx;
    if (gx < 0.0) {
      if (x - a < SECOND_DAYS / 2) return finish(x);
      a = x;
      ga = gx;
      if (side == -1) gb /= 2;
      side = -1;
    } else {
      if (b - x < SECOND_DAYS / 2) return finish(x);
      b = x;
      gb = gx;
      if (side == 1) ga /= 2;
      side = 1;
    }
    ++pass;
  }

 private:
  void finish(double at) {
    done = true;
    result = at;
  }
};

// The instant at which a function passes zero between two instants.
//   Given: g, smooth, of a day number; a and b, day numbers, with ga = g(a)
//   negative and gb = g(b) not negative.
//   Returned: a day number in [a, b] at which g is 0, to a second.
//   Edges: after 40 passes without settling, the middle of what is left.
//   Method: regula falsi, the Illinois variant (the retained end's value
//   halved when the same end is kept twice).
template <typename G>
double refine(G g, double a, double ga, double b, double gb) {
  int side = 0;
  for (int pass = 0; pass < 40 && b - a > SECOND_DAYS; ++pass) {
    const double x = (a * gb - b * ga) / (gb - ga);
    const double gx = g(x);
    if (gx < 0.0) {
      if (x - a < SECOND_DAYS / 2) return x;
      a = x;
      ga = gx;
      if (side == -1) gb /= 2;
      side = -1;
    } else {
      if (b - x < SECOND_DAYS / 2) return x;
      b = x;
      gb = gx;
      if (side == 1) ga /= 2;
      side = 1;
    }
  }
  return 0.5 * (a + b);
}

// Every zero of a function in a span of time, in time order.
//   Given: g, of a day number; from (included) and to (excluded), day
//   numbers; step, days between samples; fold, in g's unit; found, called
//   with each zero.
//   Returned: found(instant, upward) for each zero, instant a day number,
//   upward when g passes from negative to not negative, downward the other way.
//   Edges: between two samples g must pass zero at most once; a jump of more
//   than `fold` between two samples is a fold of an angle (from near pi to
//   near -pi), not a zero.
//   Method: g sampled on a grid of `step` days counted from day number 0,
//   so that the searches of neighbouring spans sample, and so find, the very
//   same instants; each change of sign refined by `refine`.
template <typename G, typename Found>
void each_zero(G g, double from, double to, double step, double fold, Found found) {
  double k = std::floor(from / step);
  double a = k * step;
  double ga = g(a);
  while (a < to) {
    k += 1.0;
    const double b = k * step;
    const double gb = g(b);
    if (std::fabs(gb - ga) < fold) {
      double at = -1.0;
      bool upward = false;
      if (ga < 0.0 && gb >= 0.0) {
        at = refine(g, a, ga, b, gb);
        upward = true;
      } else if (ga >= 0.0 && gb < 0.0) {
        at = refine([&g](double d) { return -g(d); }, a, -ga, b, -gb);
      }
      if (at >= from && at < to) found(at, upward);
    }
    a = b;
    ga = gb;
  }
}

}  // namespace tw::crossing
