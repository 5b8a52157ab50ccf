// SPDX-License-Identifier: GPL-2.0-or-later
#include "report/report_sky.h"

#include <algorithm>
#include <optional>

#include "astro/day_events.h"
#include "astro/horizon_events.h"
#include "astro/lunar_events.h"
#include "astro/phase_table.h"
#include "astro/sky_run.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double UNIX_EPOCH_DAY_NUMBER = 25567.5;  // 1970-01-01 00:00 UT on the astronomy's time scale

double day_number_of(std::int64_t unix_seconds) {
  return UNIX_EPOCH_DAY_NUMBER + static_cast<double>(unix_seconds) / SECONDS_PER_DAY;
}

// A day of the run and the span its searches cover: the day, widened so
// that every event rounded onto its first or last minute is among those
// found.
struct DaySpan {
  const DayReport& day;
  int time_zone;
  const ClockReader& clock;

  double search_from() const { return day_number_of(day.midnight.unix_seconds - 90); }
  double search_to() const { return day_number_of(day.next_midnight.unix_seconds + 30); }

  // The event's report time if its rounded minute falls in the day.
  std::optional<ReportTime> in_day(double day_number) const {
    const ReportTime t = report_time_at((day_number - UNIX_EPOCH_DAY_NUMBER) * SECONDS_PER_DAY, time_zone, clock);
    if (t.unix_seconds < day.midnight.unix_seconds || t.unix_seconds >= day.next_midnight.unix_seconds) return std::nullopt;
    return t;
  }
};

// The instant the place's clock reads 12:00 on the day: noon of standard
// time, or an hour earlier while daylight-saving time is in force then.
std::int64_t noon_of(const DayReport& d, int time_zone, const ClockReader& clock) {
  const std::int64_t standard = days_since_1970(d.year, d.month, d.day) * 86400 + (time_zone + 12) * 3600;
  const std::int64_t daylight = standard - 3600;
  return clock.daylight_saving(daylight) ? daylight : standard;
}

double middle_of(const DayReport& d) {
  return 0.5 * (day_number_of(d.midnight.unix_seconds) + day_number_of(d.next_midnight.unix_seconds));
}

void set_phase(DayReport& r, const DaySpan& span, const std::optional<PhaseInstant>& principal) {
  r.phase_instant = principal ? span.in_day(principal->day_number) : std::nullopt;
  if (r.phase_instant) r.phase = day_phase_name(principal, 0.0, 0.0);
}

void day_by_day(const CurrentSettings& s, const ClockReader& clock, double latitude, double east_longitude,
                std::vector<DayReport>& days) {
  for (DayReport& r : days) {
    const DaySpan span{r, s.time_zone, clock};
    const double from = span.search_from(), to = span.search_to();
    for (const Body body : {Body::sun, Body::moon}) {
      std::vector<ReportTime>& rises = body == Body::sun ? r.sunrises : r.moonrises;
      std::vector<ReportTime>& sets = body == Body::sun ? r.sunsets : r.moonsets;
      for (const HorizonEvent& e : horizon_events(body, from, to, latitude, east_longitude)) {
        if (const auto t = span.in_day(e.day_number)) (e.rising ? rises : sets).push_back(*t);
      }
    }
    for (const TransitEvent& e : moon_transit_events(from, to, east_longitude)) {
      if (const auto t = span.in_day(e.day_number)) (e.upper ? r.moon_upper_transits : r.moon_lower_transits).push_back(*t);
    }
    r.illumination_percent = 100.0 * moon_illuminated_fraction(day_number_of(noon_of(r, s.time_zone, clock)));
    set_phase(r, span, principal_phase_between(from, to));
    if (!r.phase_instant) r.phase = day_phase_name(std::nullopt, day_number_of(r.midnight.unix_seconds),
                                                   day_number_of(r.next_midnight.unix_seconds));
  }
}

// The day of the run (index into days) whose local day holds t's minute, if any.
std::optional<std::size_t> day_of(const std::vector<DayReport>& days, const ReportTime& t) {
  const auto after = std::upper_bound(days.begin(), days.end(), t.unix_seconds, [](std::int64_t s, const DayReport& d) {
    return s < d.next_midnight.unix_seconds;
  });
  if (after == days.end() || t.unix_seconds < after->midnight.unix_seconds) return std::nullopt;
  return static_cast<std::size_t>(after - days.begin());
}

void whole_run(const CurrentSettings& s, const ClockReader& clock, double latitude, double east_longitude,
               std::vector<DayReport>& days) {
  const DaySpan first{days.front(), s.time_zone, clock}, last{days.back(), s.time_zone, clock};
  const SkyRun run = sky_run(first.search_from(), last.search_to(), latitude, east_longitude);
  // Each event on the day its rounded minute falls in: the day whose own
  // search finds it and keeps it.
  const auto place = [&](double day_number, auto field) {
    const ReportTime t = report_time_at((day_number - UNIX_EPOCH_DAY_NUMBER) * SECONDS_PER_DAY, s.time_zone, clock);
    if (const auto k = day_of(days, t)) (days[*k].*field).push_back(t);
  };
  for (const HorizonEvent& e : run.sun) place(e.day_number, e.rising ? &DayReport::sunrises : &DayReport::sunsets);
  for (const HorizonEvent& e : run.moon) place(e.day_number, e.rising ? &DayReport::moonrises : &DayReport::moonsets);
  for (const TransitEvent& e : run.transits) {
    place(e.day_number, e.upper ? &DayReport::moon_upper_transits : &DayReport::moon_lower_transits);
  }
  // The phase of each day, the phase angle at the middle of the days
  // without one and the lit share at noon of every day, side by side.
  // The phases from the table (every span the program reaches lies in it),
  // else by each day's own search.
  const auto phases = tabled_phases(first.search_from() - PHASE_BRACKET_DAYS, last.search_to() + PHASE_BRACKET_DAYS);
  std::vector<double> noons, middles;
  std::vector<std::size_t> unnamed;
  for (std::size_t k = 0; k < days.size(); ++k) {
    DayReport& r = days[k];
    const DaySpan span{r, s.time_zone, clock};
    const double from = span.search_from(), to = span.search_to();
    set_phase(r, span, phases ? principal_phase_in(*phases, from, to) : principal_phase_between(from, to));
    if (!r.phase_instant) {
      unnamed.push_back(k);
      middles.push_back(middle_of(r));
    }
    noons.push_back(day_number_of(noon_of(r, s.time_zone, clock)));
  }
  std::vector<double> fractions(noons.size()), angles(middles.size());
  moon_illuminated_fractions(noons, fractions);
  moon_phase_angles(middles, angles);
  for (std::size_t k = 0; k < days.size(); ++k) days[k].illumination_percent = 100.0 * fractions[k];
  for (std::size_t i = 0; i < unnamed.size(); ++i) days[unnamed[i]].phase = crescent_or_gibbous(angles[i]);
}

}  // namespace

void fill_report_sky(const CurrentSettings& settings, const ClockReader& clock, std::vector<DayReport>& days,
                     SkySearch search) {
  if (days.empty()) return;
  const double latitude = radians_from_degrees(site_degrees(settings.latitude));
  const double east_longitude = -radians_from_degrees(site_degrees(settings.longitude));
  if (search == SkySearch::day_by_day) {
    day_by_day(settings, clock, latitude, east_longitude, days);
  } else {
    whole_run(settings, clock, latitude, east_longitude, days);
  }
}

}  // namespace tw
