// SPDX-License-Identifier: GPL-2.0-or-later
// Where a smooth function of time passes zero: the search the report's
// events share (rises and sets, transits, phases).  Internal to astro/.
#pragma once

#include <cmath>

#include "platform/civil_days.h"

namespace tw::crossing {

inline constexpr double SECOND_DAYS = 1.0 / platform::SECONDS_PER_DAY;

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
