// SPDX-License-Identifier: GPL-2.0-or-later
#include "report/day_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "astro/day_events.h"
#include "astro/time_scale.h"
#include "chart/chart_picture.h"
#include "places/gazetteer.h"
#include "places/place_finder.h"
#include "platform/civil_days.h"
#include "report/best_periods.h"
#include "report/report_sky.h"
#include "tide/noaa_tide.h"
#include "tide/tide_extremes.h"

namespace tw {

namespace {

constexpr std::int64_t SECONDS_PER_HOUR = 3600;
using platform::SECONDS_PER_DAY;
constexpr int CHART_SCREEN_LINES = 480;            // the layout only sets the curve's scale, which cancels

// Days of at least this many hours of daylight add to the curve (each hour
// beyond 10 adds half an activity unit); from 13 hours on it is worth saying.
constexpr double LONG_DAY_HOURS = 13.0;
constexpr std::size_t MOST_REASONS = 4;

ReportTime report_time(double unix_seconds, int time_zone, const ClockReader& clock) {
  return report_time_at(unix_seconds, time_zone, clock);
}

// The instant the place's clock reads `hour`:00 on a date: that hour of
// standard time, or an hour earlier when daylight-saving time is in force then.
std::int64_t local_instant(int year, int month, int day, int hour, int time_zone, const ClockReader& clock) {
  const std::int64_t standard =
      days_since_1970(year, month, day) * SECONDS_PER_DAY + (time_zone + hour) * SECONDS_PER_HOUR;
  const std::int64_t daylight = standard - SECONDS_PER_HOUR;
  return clock.daylight_saving(daylight) ? daylight : standard;
}

struct DayWindow {
  std::int64_t midnight = 0, next_midnight = 0;
  std::int64_t chart_start = 0;
  int first_column = 0, last_column = 0;  // the day's columns of the chart
};

DayWindow day_window(const CurrentSettings& s, std::int64_t chart_start_seconds, const ClockReader& clock) {
  DayWindow w;
  w.chart_start = chart_start_seconds;
  w.midnight = local_instant(s.prediction_year, s.month, s.day, 0, s.time_zone, clock);
  // The next date, through the day count (it may be in the next year).
  const CivilDate next = date_from_days_since_1970(days_since_1970(s.prediction_year, s.month, s.day) + 1);
  w.next_midnight = local_instant(next.year, next.month, next.day, 0, s.time_zone, clock);
  w.first_column = static_cast<int>((w.midnight - chart_start_seconds) / COLUMN_SECONDS) + 1;
  w.last_column = static_cast<int>((w.next_midnight - chart_start_seconds) / COLUMN_SECONDS);
  return w;
}

std::vector<std::string> reasons_of(const DayReport& r) {
  std::vector<std::string> reasons;
  // The moon's phase gives every column of the day its baseline: 1 at new
  // and full moon, 0 at the quarters.
  const double phase_part = 2.0 * std::fabs(r.elongation_percent / 100.0 - 0.5);
  if (r.phase == PhaseName::new_moon || r.phase == PhaseName::full_moon) {
    reasons.emplace_back(phase_name_text(r.phase));
  } else if (phase_part >= 0.7) {
    reasons.emplace_back(r.elongation_percent > 50.0 ? "moon nearly full" : "moon nearly new");
  }
  if (r.nearness == Nearness::nearest) {
    reasons.emplace_back("moon nearest the Earth");
  } else if (r.moon_nearness >= 0.8) {
    reasons.emplace_back("moon near the Earth");
  }
  // The events of the best period: their bonuses stack where it stands.
  if (!r.best_periods.empty()) {
    const ReportPeriod& best = *std::max_element(
        r.best_periods.begin(), r.best_periods.end(),
        [](const ReportPeriod& a, const ReportPeriod& b) { return a.rating < b.rating; });
    const std::int64_t from = best.start.unix_seconds - SECONDS_PER_HOUR / 2;
    const std::int64_t to = best.end.unix_seconds + SECONDS_PER_HOUR / 2;
    std::vector<std::pair<std::int64_t, std::string>> events;
    const std::pair<const std::vector<ReportTime>*, const char*> named[] = {
        {&r.sunrises, "sunrise"}, {&r.sunsets, "sunset"}, {&r.moonrises, "moonrise"}, {&r.moonsets, "moonset"},
        {&r.moon_upper_transits, "moon overhead"}, {&r.moon_lower_transits, "moon underfoot"}};
    for (const auto& [times, name] : named) {
      for (const ReportTime& time : *times) {
        if (time.unix_seconds >= from && time.unix_seconds <= to) {
          events.emplace_back(time.unix_seconds, std::string(name) + " " + clock_text(time));
        }
      }
    }
    std::sort(events.begin(), events.end());
    if (!events.empty()) {
      std::string text;
      for (std::size_t k = 0; k < events.size(); ++k) {
        text += (k == 0 ? "" : k + 1 == events.size() ? " and " : ", ") + events[k].second;
      }
      reasons.push_back(text + (events.size() == 1 ? " in the best period" : " together"));
    }
  }
  // The tide at the best peak: a fast rise or fall adds to the curve.
  if (!r.best_periods.empty() && !r.tides.empty()) {
    const auto best = std::max_element(r.best_periods.begin(), r.best_periods.end(),
                                       [](const ReportPeriod& a, const ReportPeriod& b) { return a.rating < b.rating; });
    const std::int64_t peak = best->peak.unix_seconds;
    const auto next = std::find_if(r.tides.begin(), r.tides.end(),
                                   [peak](const ReportTide& t) { return t.time.unix_seconds > peak; });
    const auto last = std::find_if(r.tides.rbegin(), r.tides.rend(),
                                   [peak](const ReportTide& t) { return t.time.unix_seconds <= peak; });
    const bool away_from_next = next == r.tides.end() || next->time.unix_seconds - peak > SECONDS_PER_HOUR;
    const bool away_from_last = last == r.tides.rend() || peak - last->time.unix_seconds > SECONDS_PER_HOUR;
    if (next != r.tides.end() && away_from_next && away_from_last) {
      reasons.push_back(std::string(next->high ? "rising tide, high water " : "falling tide, low water ") +
                        clock_text(next->time));
    } else if (last != r.tides.rend() && !away_from_last) {
      reasons.push_back(std::string(last->high ? "high water " : "low water ") + clock_text(last->time));
    } else if (next != r.tides.end() && !away_from_next) {
      reasons.push_back(std::string(next->high ? "high water " : "low water ") + clock_text(next->time));
    }
  }
  if (r.sunrises.size() == 1 && r.sunsets.size() == 1) {
    const double daylight =
        static_cast<double>(r.sunsets.front().unix_seconds - r.sunrises.front().unix_seconds) / SECONDS_PER_HOUR;
    if (daylight >= LONG_DAY_HOURS) {
      char text[48];
      std::snprintf(text, sizeof text, "long day (%.1f h of daylight)", daylight);
      reasons.emplace_back(text);
    }
  }
  if (reasons.empty()) {
    reasons.emplace_back(phase_part < 0.3 ? "quarter moon, no events together" : "no events together");
  }
  if (reasons.size() > MOST_REASONS) reasons.resize(MOST_REASONS);
  return reasons;
}

DayReport report_of_day(const CurrentSettings& settings, bool tide_station, const ClockReader& clock, ChartWork& work) {
  DayReport r;
  r.year = settings.prediction_year;
  r.month = settings.month;
  r.day = settings.day;
  r.weekday = weekday_of(r.year, r.month, r.day);
  r.tide_station = tide_station && settings.harmonic_station != nullptr;

  work.state.skip_astronomy = false;
  work.state.texts = false;  // only the numbers are read
  compute_chart(settings, r.tide_station ? ChartView::tide : ChartView::freshwater, CHART_SCREEN_LINES, work, clock.clock());
  const ChartState& chart = work.state;
  const DayWindow w = day_window(settings, chart.chart_start, clock);
  r.midnight = report_time(static_cast<double>(w.midnight), settings.time_zone, clock);
  r.next_midnight = report_time(static_cast<double>(w.next_midnight), settings.time_zone, clock);
  if (r.midnight.utc_offset_minutes != r.next_midnight.utc_offset_minutes) {
    // The first minute on the other clock, by halving the day.
    std::int64_t before = w.midnight, after = w.next_midnight;
    const bool dst_before = clock.daylight_saving(before);
    while (after - before > 60) {
      const std::int64_t middle = before + (after - before) / 120 * 60;
      (clock.daylight_saving(middle) == dst_before ? before : after) = middle;
    }
    r.clock_change = report_time(static_cast<double>(after), settings.time_zone, clock);
  }

  // The moon's figures of the chart (its percentage, nearness and marks)
  // from its day 1; the sun and moon events come from the report's own
  // searches over the run (fill_report_sky).
  const DayEvents& day = work.astronomy.days[1];
  r.elongation_percent = day.illumination_percent;
  r.moon_nearness = day.moon_nearness;
  const MoonMarks marks = moon_marks(work.astronomy.days, 1);
  r.nearness = marks.nearest ? Nearness::nearest : marks.farthest ? Nearness::farthest : Nearness::neither;

  const BestCurve curve = best_scale(chart.activity_curve, chart.layout);
  auto column_time = [&](int column) {
    return report_time(static_cast<double>(column_instant(w.chart_start, column)), settings.time_zone, clock);
  };
  const DayLevels levels = day_levels(curve, w.first_column, w.last_column);
  for (const BestPeriod& p : best_periods(curve, w.first_column, w.last_column, levels)) {
    const int rating = std::clamp(static_cast<int>(std::lround(p.value)), 0, 100);
    r.best_periods.push_back({column_time(p.start), column_time(p.peak), column_time(p.end), rating, p.peak});
  }
  r.rating = day_rating(levels.highest, levels.mean);
  return r;
}

// The high and low waters of a run of days, found once for the whole run so
// that none is lost or doubled at a midnight or at New Year; each belongs to
// the day its rounded minute falls in.  NOAA's tide is one curve over the
// run, passing from one year's table to the next across New Year; the 1994
// model's is each day's own prepared state, as the chart of the day
// prepares it, with the tables `tables` says.
class RunTides {
 public:
  RunTides(const CurrentSettings& settings, const ClockReader& clock, ReportTideTables tables, const NoaaTideRun* run)
      : settings_(settings), clock_(clock), tables_(tables), run_(run) {}

  void fill(std::vector<DayReport>& days) {
    if (days.empty()) return;
    if (noaa_tides_shown(settings_)) {
      fill_noaa(days);
    } else {
      fill_1994(days);
    }
    for (DayReport& d : days) {
      std::sort(d.tides.begin(), d.tides.end(),
                [](const ReportTide& a, const ReportTide& b) { return a.time.unix_seconds < b.time.unix_seconds; });
    }
  }

 private:
  // An extreme as found: its exact instant, and the day its minute falls in.
  struct Found {
    double unix_seconds = 0.0;
    ReportTide tide;
  };
  static constexpr double MARGIN_SECONDS = 60.0;  // extremes that round onto a day's first or last minute
  static constexpr double SAME_EXTREME_SECONDS = 600.0;

  static bool in_day(const DayReport& d, const ReportTime& t) {
    return t.unix_seconds >= d.midnight.unix_seconds && t.unix_seconds < d.next_midnight.unix_seconds;
  }

  Found found(double unix_seconds, double height_feet, bool high) const {
    return {unix_seconds, {report_time(unix_seconds, settings_.time_zone, clock_), height_feet, high}};
  }

  void fill_noaa(std::vector<DayReport>& days) const {
    const double from = static_cast<double>(days.front().midnight.unix_seconds) - MARGIN_SECONDS;
    const double to = static_cast<double>(days.back().next_midnight.unix_seconds) + MARGIN_SECONDS;
    std::size_t k = 0;
    for (const TideTurn& turn : run_->turns(from, to)) {
      const Found f = found(turn.unix_seconds, turn.height_feet, turn.high);
      while (k < days.size() && f.tide.time.unix_seconds >= days[k].next_midnight.unix_seconds) ++k;
      if (k < days.size() && in_day(days[k], f.tide.time)) days[k].tides.push_back(f.tide);
    }
  }

  // Each day's extremes over the day and a minute either side, by that
  // day's own state; an extreme near a midnight is then seen by both days,
  // whose computations differ by the rounding of their states, and is kept
  // once: in the day its minute falls in by its own day's computation, or
  // else by the earlier day's.
  // The day's state with the table of `table_year` (the day's first column its origin).
  TideState state_of(const DayReport& d, int table_year) const {
    TideState state;
    prepare_tide(*settings_.harmonic_station, tide_year_table(table_year), table_year, settings_.tide_time_offset,
                 {d.year, d.month, d.day}, state);
    return state;
  }

  // A day's extremes from `first` to `last` hours after its first column:
  // its own state's; near New Year those of the curve passing from the old
  // year's table to the new one's over the hours around the new year's
  // origin (00:00 local standard time on 1 January).
  std::vector<TideExtreme> day_extremes(const DayReport& d, double start, double first, double last,
                                        int first_year) const {
    const int percent = settings_.tide_height_percent;
    // They only go to print (find_harmonic_extremes: the lanes' refinement).
    if (tables_ == ReportTideTables::as_on_the_chart) {
      return find_tide_extremes(state_of(d, first_year), first, last, percent, true);
    }
    for (const int year : {d.year, d.year + 1}) {
      const double new_year =
          (static_cast<double>(days_since_1970(year, 0, 1) * SECONDS_PER_DAY + settings_.time_zone * SECONDS_PER_HOUR) -
           start) / SECONDS_PER_HOUR;
      if (last < new_year - NEW_YEAR_BLEND_HOURS / 2 || first > new_year + NEW_YEAR_BLEND_HOURS / 2) continue;
      const YearSums curve{{harmonic_sum_of(state_of(d, year - 1)), harmonic_sum_of(state_of(d, year))}, {new_year}};
      std::vector<TideExtreme> found = find_year_sums_extremes(curve, first, last, PrintedExtremes{percent / 100.0});
      for (TideExtreme& e : found) e.height_feet *= percent / 100.0;
      return found;
    }
    return find_tide_extremes(state_of(d, d.year), first, last, percent, true);
  }

  void fill_1994(std::vector<DayReport>& days) {
    std::vector<std::vector<Found>> seen(days.size());
    for (std::size_t k = 0; k < days.size(); ++k) {
      const DayReport& d = days[k];
      const auto start = static_cast<double>(chart_start(d.year, d.month, d.day, settings_.time_zone));
      const double first = (static_cast<double>(d.midnight.unix_seconds) - MARGIN_SECONDS - start) / SECONDS_PER_HOUR;
      const double last = (static_cast<double>(d.next_midnight.unix_seconds) + MARGIN_SECONDS - start) / SECONDS_PER_HOUR;
      for (const TideExtreme& e : day_extremes(d, start, first, last, days.front().year)) {
        seen[k].push_back(found(start + e.hours * SECONDS_PER_HOUR, e.height_feet, e.high));
      }
    }
    std::vector<std::vector<Found>> kept(days.size());
    for (std::size_t k = 0; k < days.size(); ++k) {
      for (const Found& f : seen[k]) {
        if (in_day(days[k], f.tide.time) && !(k > 0 && holds(kept[k - 1], f))) kept[k].push_back(f);
      }
      if (k == 0) continue;
      // An extreme at the midnight that neither day kept: the earlier day
      // says it falls after midnight, this one that it falls before.
      for (const Found& f : seen[k - 1]) {
        if (in_day(days[k], f.tide.time) && !holds(kept[k], f) && !holds(kept[k - 1], f)) kept[k].push_back(f);
      }
    }
    for (std::size_t k = 0; k < days.size(); ++k) {
      for (const Found& f : kept[k]) days[k].tides.push_back(f.tide);
    }
  }

  static bool holds(const std::vector<Found>& list, const Found& f) {
    return std::any_of(list.begin(), list.end(), [&f](const Found& g) {
      return g.tide.high == f.tide.high && std::fabs(g.unix_seconds - f.unix_seconds) < SAME_EXTREME_SECONDS;
    });
  }

  const CurrentSettings& settings_;
  const ClockReader& clock_;
  ReportTideTables tables_;
  const NoaaTideRun* run_;  // NOAA's tide of the whole run
};

}  // namespace

ReportTime report_time_at(double unix_seconds, int time_zone, const ClockReader& clock) {
  ReportTime t;
  t.unix_seconds = static_cast<std::int64_t>(std::floor((unix_seconds + 30.0) / 60.0)) * 60;
  const bool dst = clock.daylight_saving(t.unix_seconds);
  t.utc_offset_minutes = -(time_zone - (dst ? 1 : 0)) * 60;
  return t;
}

namespace {

char* two_digits(char* p, int value) {
  p[0] = static_cast<char>('0' + value / 10);
  p[1] = static_cast<char>('0' + value % 10);
  return p + 2;
}

// "06:03" of a clock's seconds since 1970, into p; the end.
char* clock_digits(char* p, std::int64_t local_seconds) {
  const std::int64_t of_day = ((local_seconds % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  p = two_digits(p, static_cast<int>(of_day / 3600));
  *p++ = ':';
  return two_digits(p, static_cast<int>(of_day / 60 % 60));
}

}  // namespace

std::string clock_text(ReportTime t) {
  char text[CLOCK_TEXT_SIZE];
  return std::string(text, clock_digits(text, local_seconds(t)));
}

std::size_t write_iso_local_time(ReportTime t, char* out) {
  const std::int64_t local = local_seconds(t);
  const std::int64_t days = platform::floor_div(local, SECONDS_PER_DAY);
  const CivilDate date = date_from_days_since_1970(days);
  const int offset = t.utc_offset_minutes < 0 ? -t.utc_offset_minutes : t.utc_offset_minutes;
  if (date.year < 0 || date.year > 9999 || offset >= 100 * 60) {
    // Beyond four digits of year or two of offset hours: as printf writes them.
    char text[ISO_TIME_TEXT_CAPACITY + 1];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%s%c%02d:%02d", date.year, date.month + 1, date.day,
                                clock_text(t).c_str(), t.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
    const auto size = static_cast<std::size_t>(std::clamp(n, 0, ISO_TIME_TEXT_CAPACITY));
    std::memcpy(out, text, size);
    return size;
  }
  char* p = out;
  p = two_digits(p, date.year / 100);
  p = two_digits(p, date.year % 100);
  *p++ = '-';
  p = two_digits(p, date.month + 1);
  *p++ = '-';
  p = two_digits(p, date.day);
  *p++ = 'T';
  p = clock_digits(p, local);
  *p++ = t.utc_offset_minutes < 0 ? '-' : '+';
  p = two_digits(p, offset / 60);
  *p++ = ':';
  p = two_digits(p, offset % 60);
  return static_cast<std::size_t>(p - out);
}

std::string iso_local_time(ReportTime t) {
  char text[ISO_TIME_TEXT_CAPACITY];
  return std::string(text, write_iso_local_time(t, text));
}

ReportPlace report_place(const CurrentSettings& settings, bool tide_station, bool by_coordinates,
                         int harmonic_record) {
  ReportPlace p;
  p.name = display_place_name(settings.place_name);
  p.area = settings.area_name != nullptr ? settings.area_name : "";
  const bool tide = tide_station && settings.harmonic_station != nullptr;
  using Kind = ReportPlace::Kind;
  p.kind = by_coordinates ? (tide ? Kind::coordinates_with_tide : Kind::coordinates)
                          : (tide ? Kind::tide_station : Kind::town);
  p.latitude = settings.latitude;
  p.longitude = settings.longitude;
  p.time_zone = settings.time_zone;
  if (tide) {
    p.harmonic_record = harmonic_record;
    p.tide_time_offset = settings.tide_time_offset;
    p.tide_height_percent = settings.tide_height_percent;
    if (noaa_tides_shown(settings)) {
      p.noaa_station = settings.noaa_station;
    } else {
      p.noaa_unlisted = !by_coordinates && noaa_tides_chosen(settings.tide_choice, settings.prediction_year);
    }
  } else if (const auto near = nearest_tide_stations(p.latitude, p.longitude, 1); !near.empty()) {
    p.nearest_station = display_place_name(near.front().station.name);
    p.nearest_station_miles = near.front().miles;
    p.nearest_station_direction = std::string(compass_point(near.front().bearing_degrees));
  }
  return p;
}

int day_rating(double highest, double mean) {
  return std::clamp(static_cast<int>(std::lround((highest + mean) / 2.0)), 0, 100);
}

DayReport compute_day_report(const CurrentSettings& settings, bool tide_station, LocalClock local_clock) {
  return compute_report(settings, tide_station, 1, local_clock).front();
}

std::vector<DayReport> compute_report(const CurrentSettings& settings, bool tide_station, int days,
                                      LocalClock local_clock, ReportTideTables tables) {
  std::vector<DayReport> reports;
  reports.reserve(static_cast<std::size_t>(std::max(days, 0)));
  const auto work = std::make_unique<ChartWork>();
  // NOAA's tide of the whole run at once, from the first day's chart to the
  // last one's: each day's chart takes its columns from it.
  std::optional<NoaaTideRun> noaa_run;
  const bool tide = tide_station && settings.harmonic_station != nullptr;
  if (tide && noaa_tides_shown(settings) && days > 0) {
    const std::int64_t last_day = days_since_1970(settings.prediction_year, settings.month, settings.day) + days - 1;
    const CivilDate last = date_from_days_since_1970(last_day);
    const auto from = static_cast<double>(chart_start(settings.prediction_year, settings.month, settings.day, settings.time_zone));
    const auto to = static_cast<double>(column_instant(chart_start(last.year, last.month, last.day, settings.time_zone),
                                                       LAST_CHART_COLUMN));
    noaa_run.emplace(*settings.noaa_station, from, to);
    // The charts of successive days start a whole number of columns apart:
    // their columns' heights are worked out once.
    if (days > 1) noaa_run->keep_heights(from, COLUMN_SECONDS, static_cast<int>((to - from) / COLUMN_SECONDS) + 1);
    work->state.noaa_run = &*noaa_run;
  }
  const ClockReader clock(local_clock);
  CurrentSettings day = settings;
  for (int k = 0; k < days; ++k) {
    reports.push_back(report_of_day(day, tide_station, clock, *work));
    // The next date, into the next year after 31 December.
    if (day.day < days_in_month(day.prediction_year, day.month)) {
      ++day.day;
    } else if (day.month < 11) {
      ++day.month;
      day.day = 1;
    } else {
      ++day.prediction_year;
      day.month = 0;
      day.day = 1;
    }
  }
  work->state.noaa_run = nullptr;
  fill_report_sky(settings, clock, reports);
  if (tide) RunTides(settings, clock, tables, noaa_run ? &*noaa_run : nullptr).fill(reports);
  for (DayReport& r : reports) r.reasons = reasons_of(r);
  return reports;
}

}  // namespace tw
