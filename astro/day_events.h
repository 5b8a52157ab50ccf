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

// The driver's input of the shared settings.
//   Given: settings, the place (latitude, longitude, time zone) and the date
//   (prediction year, month 0..11, day).
//   Returned: the same values, in the same units.
//   Edges: none.
//   Method: copies them.
DayEventsInput day_events_input(const CurrentSettings& settings);

// Whether daylight-saving time is in force at an instant (seconds since
// 1970-01-01 00:00 UT).  The program passes the platform's local-time rule;
// an empty rule means standard time throughout.
using DaylightSavingRule = std::function<bool(std::int64_t unix_seconds)>;

// Degrees of a coordinate stored as degrees x 100 + minutes.
//   Given: encoded, degrees x 100 + minutes (7359 is 73 deg 59').
//   Returned: decimal degrees (73 + 59/60).
//   Edges: a negative value is read with the same sign on degrees and minutes.
//   Method: whole hundreds as degrees, the rest as minutes.
double site_degrees(std::int16_t encoded);

// Fills the four days of a chart.
//   Given: input, the place and date; chart_start, the chart's first instant
//   (16:00 local standard time on the day before the date, seconds since
//   1970), used only to ask is_daylight_saving at 16:00 standard time of
//   each day; is_daylight_saving, the local-time rule; search, the record to
//   work in (its progress hook, if any, is called during the search).
//   Returned: days, local clock hours after local midnight, the phase
//   percentage and the nearness of each day.  Each day's times are in the
//   clock valid at 16:00 of that day: the zone moves one hour forward on the
//   first daylight-saving day and back on the first standard-time day after
//   one, at most once each way.
//   Edges: a rise not found gives 0.0, a set not found 24.0.  A body that
//   stays up all day gives rise 0.0 and set 24.0; one that stays down all day
//   gives rise 24.0 and set 0.0, so that neither shows the body up at any hour.
//   Method: the rise and set search on each day designated by 0h UT + 0.6,
//   the phase percentage at that instant and the nearness from the last
//   Moon parallax of the day's search.  The four days' searches run side by
//   side, one lane each, through the lockstep body steps of lane_steps_api.h
//   (the widest build the processor runs); each lane follows search_day's
//   passes, status words and progress calls exactly, and `search` is left as
//   the eight searches in a row leave it.
void compute_day_events(const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days);

// The same with a given build of the lockstep steps.
//   Given: steps, a build of lane_steps_api.h that runs here; the rest as above.
//   Returned, Edges, Method: as above.
struct LaneSteps;
void compute_day_events(const LaneSteps& steps, const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days);

// The same by the plain scalar search of rise_set.h: the reference the
// lockstep path is held to.
//   Given, Returned, Edges: as compute_day_events.
//   Method: search_day, one body step at a time with the library's
//   elementary functions.  Every status word, pass count and phase is the
//   same as the lockstep path's; times agree to a few units in the last
//   place (tests/astro/lockstep_test.cpp).
void compute_day_events_reference(const DayEventsInput& input, std::int64_t chart_start,
                                  const DaylightSavingRule& is_daylight_saving, EventSearch& search,
                                  ChartDayEvents& days);

// The zone of each of the four days.
//   Given: input (its time zone, hours west of Greenwich); chart_start,
//   seconds since 1970; is_daylight_saving, the local-time rule.
//   Returned: hours to add to each day's local clock for UT.
//   Edges: an empty rule leaves every day at the time zone.
//   Method: the time zone, less one from the first daylight-saving day at
//   16:00 standard time, and back from the first standard-time day after it.
std::array<double, DAY_EVENT_DAYS> day_zones(const DayEventsInput& input, std::int64_t chart_start,
                                             const DaylightSavingRule& is_daylight_saving);

// The site and first day of a chart's searches.
//   Given: input, the place and date.
//   Returned: search.site_latitude and search.site_longitude, radians, north
//   and east positive; search.day_reference, day number of 0h UT of the day
//   before the date plus 0.6.
//   Edges: none.
//   Method: site_degrees of each coordinate, the longitude's sign turned.
void set_search_site(const DayEventsInput& input, EventSearch& search);

// A day's rise and set as DayEvents holds them.
//   Given: status, a search's status word; rise_time and set_time, local
//   clock hours.
//   Returned: rise and set, local clock hours, or the sentinels.
//   Edges: never_sets gives 0.0 and 24.0, never_rises 24.0 and 0.0; a rise
//   not found 0.0, a set not found 24.0.
//   Method: the status bits in that order.
void store_search_events(std::uint16_t status, double rise_time, double set_time, double& rise, double& set);

}  // namespace tw
