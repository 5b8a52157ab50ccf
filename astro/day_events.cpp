// SPDX-License-Identifier: GPL-2.0-or-later
#include "astro/day_events.h"

#include "astro/moon_phase.h"
#include "astro/time_scale.h"

namespace tw {

namespace {
constexpr std::int64_t SECONDS_PER_DAY = 86400;
}  // namespace

void store_search_events(std::uint16_t status, double rise_time, double set_time, double& rise, double& set) {
  if (status & never_sets) {  // up all day
    rise = 0.0;
    set = 24.0;
    return;
  }
  if (status & never_rises) {  // down all day
    rise = 24.0;
    set = 0.0;
    return;
  }
  rise = (status & rise_not_found) ? 0.0 : rise_time;
  set = (status & set_not_found) ? 24.0 : set_time;
}

DayEventsInput day_events_input(const CurrentSettings& settings) {
  return {settings.prediction_year, settings.month, settings.day, settings.latitude, settings.longitude,
          settings.time_zone};
}

double site_degrees(std::int16_t encoded) {
  const int whole = encoded / 100;
  const double minutes_hundredths = encoded / 100.0 - whole;
  return whole + minutes_hundredths / 0.6;
}

std::array<double, DAY_EVENT_DAYS> day_zones(const DayEventsInput& input, std::int64_t chart_start,
                                             const DaylightSavingRule& is_daylight_saving) {
  std::array<double, DAY_EVENT_DAYS> zones{};
  double zone = input.time_zone;
  bool dst_started = false;
  bool dst_ended = false;
  for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
    const bool dst = is_daylight_saving && is_daylight_saving(chart_start + i * SECONDS_PER_DAY);
    if (dst && !dst_started && !dst_ended) {
      dst_started = true;
      zone -= 1.0;
    }
    if (dst_started && !dst && !dst_ended) {
      dst_ended = true;
      zone += 1.0;
    }
    zones[static_cast<std::size_t>(i)] = zone;
  }
  return zones;
}

void set_search_site(const DayEventsInput& input, EventSearch& search) {
  search.site_latitude = radians_from_degrees(site_degrees(input.latitude));
  search.site_longitude = -radians_from_degrees(site_degrees(input.longitude));
  search.day_reference =
      day_number_from_date(static_cast<std::int16_t>(input.month + 1), input.day,
                           static_cast<std::int16_t>(input.year)) - 0.4;
}

void compute_day_events_reference(const DayEventsInput& input, std::int64_t chart_start,
                                  const DaylightSavingRule& is_daylight_saving, EventSearch& search,
                                  ChartDayEvents& days) {
  const std::array<double, DAY_EVENT_DAYS> zones = day_zones(input, chart_start, is_daylight_saving);
  set_search_site(input, search);
  for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
    DayEvents& day = days[static_cast<std::size_t>(i)];
    day.illumination_percent = phase_percent(search.day_reference);
    search.zone = zones[static_cast<std::size_t>(i)];

    search.body = Body::sun;
    search_day(search);
    day.sun_status = search.status;
    store_search_events(search.status, search.rise_time, search.set_time, day.sunrise, day.sunset);

    search.body = Body::moon;
    search_day(search);
    day.moon_nearness = nearness_from_parallax(search.moon_parallax);
    day.moon_status = search.status;
    store_search_events(search.status, search.rise_time, search.set_time, day.moonrise, day.moonset);

    search.day_reference += 1.0;
  }
}

}  // namespace tw
