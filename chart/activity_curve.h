// SPDX-License-Identifier: GPL-2.0-or-later
// The activity ("prediction") curve: the baseline of each day from the
// moon's phase and the season, the bonuses of the moon's and the sun's
// events, and the smoothing that turns the raw curve into screen heights.
#pragma once

#include <array>
#include <functional>

#include "astro/day_events.h"
#include "chart/chart_layout.h"
#include "chart/chart_time.h"

namespace tw {

// One raw activity value per column, and after smoothing a height in pixels
// above the chart's bottom line.
using ActivityCurve = std::array<float, CHART_COLUMNS>;

// The bonuses, amounts added to every column of their window.
namespace bonus {
inline constexpr int MOON_BEFORE = 8, MOON_AFTER = 7, MOON_LOWEST = 1;  // moon windows never touch column 0
inline constexpr int SUN_BEFORE = 5, SUN_AFTER = 5, SUN_LOWEST = 0;
inline constexpr float SUNRISE = 5.0f;
inline constexpr float SUNSET = 2.0f;
inline constexpr float TIDE_RISING = 5.0f;   // the water rises fast
inline constexpr float TIDE_FALLING = 3.0f;  // the water falls fast
inline constexpr int TIDE_FIRST_COLUMN = 21;  // the tide gets its bonuses from this column on
inline constexpr int TIDE_FAST_CHANGE = 2;    // offset change per column that counts as fast
// Moon bonuses of a nearness n (about 0 at apogee, 1 at perigee).
constexpr float moonrise(float n) { return (n / 2 + 0.25f) * 6.0f; }
constexpr float moonset(float n) { return (n / 2 + 0.5f) * 5.0f; }
constexpr float upper_transit(float n) { return (1.0f - n / 2) * 6.0f; }
constexpr float lower_transit(float n) { return (1.0f - n / 2) * 5.0f; }
}  // namespace bonus

// The baseline of day k (MOONPHASE and SEASON): 2 x |illumination / 100 -
// 0.5| (1 at new and full moon, 0 at the quarters) plus half an activity
// unit for every hour of daylight beyond 10.
float day_baseline(const ChartDayEvents& days, int k);

// Adds `amount` to the columns centre - before to centre + after that lie
// between `lowest` and 639.
void add_bonus(ActivityCurve& curve, int centre, int before, int after, float amount, int lowest);

// Whether the moon is up at clock hour t of a day that it rises at R and
// sets at S: between them when R < S, outside [S, R] when it sets first.
// Both bounds count as up when it rises first; when it sets first, S counts as down.
constexpr bool moon_is_up(double rise, double set, double t) {
  return rise < set ? (rise <= t && t <= set) : (t < set || t > rise);
}
// The sun is up from its rise to its set, both included.
constexpr bool sun_is_up(double rise, double set, double t) { return rise <= t && t <= set; }

// Turns the raw curve into heights: five passes of the kernel 0.1 0.2 0.4
// 0.2 0.1 over columns 2 to 637 of curve / 20 (the four end columns become
// 0), times the layout's curve scale, times 1.5 in the views without tide.
// `blink` is called before each pass and once at the end.
void smooth_curve(ActivityCurve& curve, int chart_view, const ChartLayout& layout,
                  const std::function<void()>& blink = {});

}  // namespace tw
