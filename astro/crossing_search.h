// SPDX-License-Identifier: GPL-2.0-or-later
// Where a smooth function of time passes zero: the search the report's
// events share (rises and sets, transits, phases).  Internal to astro/.
#pragma once

#include <cmath>

namespace tw::crossing {

inline constexpr double SECOND_DAYS = 1.0 / 86400.0;

// The instant in [a, b] at which g, smooth, negative at a and not negative
// at b, is 0: regula falsi (the Illinois variant), to a second.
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

// Calls found(instant, upward) for every zero of g in [from, to), day
// numbers, in time order: upward when g passes from negative to not
// negative, downward the other way.  g is sampled on a grid of `step` days
// counted from day number 0, so that the searches of neighbouring spans
// sample, and so find, the very same instants; between two samples g must
// pass zero at most once.  A jump of more than `fold` between two samples
// is a fold of an angle (from near pi to near -pi), not a zero.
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
