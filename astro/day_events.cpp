#include "astro/day_events.h"

#include "astro/moon_phase.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// The rise and set of the last search as the chart's clock hours.
void store_events(const EventSearch& search, double& rise, double& set) {
  if (search.status & never_sets) {  // up all day
    rise = 0.0;
    set = 24.0;
    return;
  }
  if (search.status & never_rises) {  // down all day
    rise = 24.0;
    set = 0.0;
    return;
  }
  rise = (search.status & rise_not_found) ? 0.0 : search.rise_time;
  set = (search.status & set_not_found) ? 24.0 : search.set_time;
}

}  // namespace

DayEventsInput day_events_input(const CurrentSettings& settings) {
  return {settings.prediction_year, settings.month, settings.day, settings.latitude, settings.longitude,
          settings.time_zone};
}

double site_degrees(std::int16_t encoded) {
  const int whole = encoded / 100;
  const double minutes_hundredths = encoded / 100.0 - whole;
  return whole + minutes_hundredths / 0.6;
}

void compute_day_events(const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days) {
  double zone = input.time_zone;
  bool dst_started = false;
  bool dst_ended = false;
  search.site_latitude = radians_from_degrees(site_degrees(input.latitude));
  search.site_longitude = -radians_from_degrees(site_degrees(input.longitude));
  search.day_reference =
      day_number_from_date(static_cast<std::int16_t>(input.month + 1), input.day,
                           static_cast<std::int16_t>(input.year)) - 0.4;

  for (int i = 0; i < DAY_EVENT_DAYS; ++i) {
    DayEvents& day = days[static_cast<std::size_t>(i)];
    day.illumination_percent = phase_percent(search.day_reference);
    const bool dst = is_daylight_saving && is_daylight_saving(chart_start + i * SECONDS_PER_DAY);
    if (dst && !dst_started && !dst_ended) {
      dst_started = true;
      zone -= 1.0;
    }
    if (dst_started && !dst && !dst_ended) {
      dst_ended = true;
      zone += 1.0;
    }
    search.zone = zone;

    search.body = Body::sun;
    search_day(search);
    day.sun_status = search.status;
    store_events(search, day.sunrise, day.sunset);

    search.body = Body::moon;
    search_day(search);
    day.moon_nearness = nearness_from_parallax(search.moon_parallax);
    day.moon_status = search.status;
    store_events(search, day.moonrise, day.moonset);

    search.day_reference += 1.0;
  }
}

}  // namespace tw
