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
void compute_day_events(const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days);

}  // namespace tw
