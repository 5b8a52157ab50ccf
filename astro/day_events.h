// SPDX-License-Identifier: GPL-2.0-or-later
// The daily astronomy driver: sun and moon rise and set, moon phase and
// nearness for the four calendar days a chart touches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "astro/rise_set.h"
#include "settings/current_settings.h"

namespace tw {

// One day of a chart.  Times are local clock hours after local midnight.
struct DayEvents {
  double sunrise = 0.0;   // 0.0: rise not found
  double sunset = 24.0;   // 24.0: set not found
  double moonrise = 0.0;  // 0.0: rise not found
  double moonset = 24.0;  // 24.0: set not found
  float illumination_percent = 0.0f;  // phase percentage: 0 new, 100 full
  float moon_nearness = 0.0f;         // about 0 at apogee, about 1 at perigee
  std::uint16_t sun_status = 0;       // the day's search status words (rise_not_found, ...)
  std::uint16_t moon_status = 0;
};

inline constexpr int DAY_EVENT_DAYS = 4;

// Index 0 is the day before the chosen date, 1 the chosen date, 2 and 3 the
// two days after.
using ChartDayEvents = std::array<DayEvents, DAY_EVENT_DAYS>;

// The place and date the driver works for, in the units of CurrentSettings.
struct DayEventsInput {
  int year = PREDICTION_YEAR;
  std::int16_t month = 0;       // 0 = January
  std::int16_t day = 1;         // of the month
  std::int16_t latitude = 0;    // degrees x 100 + minutes, north
  std::int16_t longitude = 0;   // degrees x 100 + minutes, west
  std::int16_t time_zone = 5;   // whole hours west of Greenwich (standard time)
};

DayEventsInput day_events_input(const CurrentSettings& settings);

// Whether daylight-saving time is in force at an instant (seconds since
// 1970-01-01 00:00 UT).  The program passes the platform's local-time rule;
// an empty rule means standard time throughout.
using DaylightSavingRule = std::function<bool(std::int64_t unix_seconds)>;

// Degrees of a coordinate stored as degrees x 100 + minutes: 7359 -> 73 + 59/60.
// Negative values are read with the same sign on degrees and minutes.
double site_degrees(std::int16_t encoded);

// Fills the four days of a chart.
//   In: the place and date; chart_start, the chart's first instant (16:00
//   local standard time on the day before the date, Unix seconds), used only
//   to ask is_daylight_saving at 16:00 standard time of each day; the search
//   record to work in (its progress hook, if any, is called during the search).
//   Out: days.  Each day's times are in the clock valid at 16:00 of that day:
//   the zone moves one hour forward on the first daylight-saving day and back
//   on the first standard-time day after one, at most once each way.
//   A rise not found gives 0.0, a set not found 24.0.  A body that stays up
//   all day gives rise 0.0 and set 24.0; one that stays down all day gives
//   rise 24.0 and set 0.0, so that neither shows the body up at any hour.
// Method: the rise and set search on each day designated by 0h UT + 0.6,
// the phase percentage at that instant and the nearness from the last Moon
// parallax of the day's search.
// Method: the four days' searches run side by side, one lane each, through
// the lockstep body steps of lane_steps_api.h (AVX2 where the processor has
// it); each lane follows search_day's passes, status words and progress
// calls exactly, and `search` is left as the eight searches in a row leave it.
void compute_day_events(const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days);

// The same with the given build of the lockstep steps (lane_steps_api.h).
struct LaneSteps;
void compute_day_events(const LaneSteps& steps, const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days);

// The same by the plain scalar search of rise_set.h, one body step at a time
// with the library's elementary functions: the reference the lockstep path
// is held to.  Every status word, pass count and phase is the same; times
// agree to a few units in the last place (tests/astro/lockstep_test.cpp).
void compute_day_events_reference(const DayEventsInput& input, std::int64_t chart_start,
                                  const DaylightSavingRule& is_daylight_saving, EventSearch& search,
                                  ChartDayEvents& days);

// The zone (hours to add to the local clock for UT) of each of the four days:
// the time zone, less one from the first daylight-saving day at 16:00
// standard time, and back from the first standard-time day after it.
std::array<double, DAY_EVENT_DAYS> day_zones(const DayEventsInput& input, std::int64_t chart_start,
                                             const DaylightSavingRule& is_daylight_saving);

// Sets the site of the search and its day_reference to day 0 of the chart
// (0h UT of the day before the date, plus 0.6).
void set_search_site(const DayEventsInput& input, EventSearch& search);

// A day's rise and set as DayEvents holds them, from a search's status word
// and times: the sentinels for events not found and bodies up or down all day.
void store_search_events(std::uint16_t status, double rise_time, double set_time, double& rise, double& set);

}  // namespace tw
