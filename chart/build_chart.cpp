// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/build_chart.h"

#include <algorithm>
#include <array>

#include "places/place_selection.h"
#include "platform/civil_days.h"
#include "tide/noaa_tide.h"

namespace tw {

namespace {

constexpr int SUN_LABELS_FIRST_END = 81;
constexpr int TIDE_SCREEN_LINES = 480;        // tide offsets are pixels of a 480-line screen
constexpr int MIDNIGHT_HOUR = 0;

// The walk's working state, fresh for every drawing.
struct Walk {
  int day_index = 0;
  float baseline = 0.0f;
  int moon_start = 0;  // 0: the moon is not up
  int moon_start_day = 0;
  int previous_moonset = 0;
  int sun_start = 0;   // 0: the sun is not up
  // Tide view.
  double tide_factor = 0.0;
  int previous_offset = 0;
  float previous_height = 0.0f;
  float height_before = 0.0f;
  bool drawing = true;  // the canvas draws (ChartCanvas::draws)
};

void progress_blink(void* context) { blink_working(*static_cast<ChartContext*>(context)); }

void compute_astronomy(ChartContext& chart) {
  const ClockReader clock(chart.local_clock);
  const DaylightSavingRule daylight_saving = [&clock](std::int64_t s) { return clock.daylight_saving(s); };
  chart.search.progress = progress_blink;
  chart.search.progress_context = &chart;
  compute_day_events(day_events_input(chart.settings), chart.state.chart_start, daylight_saving, chart.search,
                     chart.days);
  chart.search.progress = nullptr;
  chart.search.progress_context = nullptr;
}

// The tide view needs the station's reference record; the chart display
// and the batch tool choose it only for tide stations.
bool tide_drawn(const ChartContext& chart) {
  return is_tide_view(chart.state.chart_view) && chart.settings.harmonic_station != nullptr;
}

// TIDEFLOW and TIDE_EBB: a fast rise or fall of the water shades the column
// and adds its bonus; highs and lows get a tick.
void walk_tide(ChartContext& chart, Walk& walk, int i) {
  ChartState& s = chart.state;
  const float height = s.noaa_tide ? s.noaa_heights[static_cast<std::size_t>(i - 1)] : next_tide_height(s.tide);
  const int offset = static_cast<int>(height * walk.tide_factor);
  if (i >= bonus::TIDE_FIRST_COLUMN) {
    // Offsets grow downwards on the screen: a growing offset is a falling tide.
    if (offset - walk.previous_offset >= bonus::TIDE_FAST_CHANGE) {
      if (walk.drawing) chart.canvas.draw_tide_fill(i, offset);
      s.activity_curve[static_cast<std::size_t>(i)] += bonus::TIDE_FALLING;
    } else if (walk.previous_offset - offset >= bonus::TIDE_FAST_CHANGE) {
      if (walk.drawing) chart.canvas.draw_tide_fill(i, offset);
      s.activity_curve[static_cast<std::size_t>(i)] += bonus::TIDE_RISING;
    }
    const float h = walk.previous_height;
    if (walk.drawing && ((h > height && h > walk.height_before) || (h < height && h < walk.height_before))) {
      chart.canvas.draw_high_low_tick(i - 1);
    }
  }
  walk.previous_offset = offset;
  if (walk.drawing) chart.canvas.draw_tide_sample(i, offset);
  walk.height_before = walk.previous_height;
  walk.previous_height = height;
}

// MOONRISE, MOONSET, MOON_TRANSIT and EARTH-MOON_DISTANCE, when an interval
// of the moon being up ends at column i.
void close_moon_interval(ChartContext& chart, Walk& walk, int i) {
  ActivityCurve& curve = chart.state.activity_curve;
  const int start = walk.moon_start;
  if (chart.state.texts) {
    chart.canvas.draw_moon_labels(start, i, moon_band_times(start, walk.moon_start_day, i, walk.day_index, chart.days));
  }
  const float n_rise = chart.days[static_cast<std::size_t>(walk.moon_start_day)].moon_nearness;
  const float n_set = chart.days[static_cast<std::size_t>(walk.day_index)].moon_nearness;
  using namespace bonus;
  add_bonus(curve, start, MOON_BEFORE, MOON_AFTER, moonrise(n_rise), MOON_LOWEST);
  add_bonus(curve, i, MOON_BEFORE, MOON_AFTER, moonset(n_set), MOON_LOWEST);
  if (start > 0 && i < CHART_COLUMNS - 1) {
    add_bonus(curve, (start + i) / 2, MOON_BEFORE, MOON_AFTER, upper_transit(n_rise), MOON_LOWEST);
  }
  if (walk.previous_moonset != 0 && start < CHART_COLUMNS - 1) {
    add_bonus(curve, (start + walk.previous_moonset) / 2, MOON_BEFORE, MOON_AFTER, lower_transit(n_rise),
              MOON_LOWEST);
  }
  walk.moon_start = 0;
  walk.previous_moonset = i;
}

void walk_moon(ChartContext& chart, Walk& walk, int i, double t) {
  const DayEvents& day = chart.days[static_cast<std::size_t>(walk.day_index)];
  // The last column closes an interval still open, as if the moon set there.
  const bool up = i != LAST_CHART_COLUMN && moon_is_up(day.moonrise, day.moonset, t);
  if (up) {
    if (walk.drawing) chart.canvas.draw_moon_tick(i);
    if (walk.moon_start == 0) {
      walk.moon_start = i;
      walk.moon_start_day = walk.day_index;
    }
  } else if (walk.moon_start != 0) {
    close_moon_interval(chart, walk, i);
  }
}

// SUNRISE and SUNSET.
void walk_sun(ChartContext& chart, Walk& walk, int i, double t) {
  ActivityCurve& curve = chart.state.activity_curve;
  const DayEvents& day = chart.days[static_cast<std::size_t>(walk.day_index)];
  if (sun_is_up(day.sunrise, day.sunset, t)) {
    if (walk.drawing) chart.canvas.draw_sun_tick(i);
    if (walk.sun_start == 0) walk.sun_start = i;
    return;
  }
  if (walk.sun_start == 0) return;
  if (i >= SUN_LABELS_FIRST_END && chart.state.texts) {
    chart.canvas.draw_sun_labels(walk.sun_start, i, format_event_time(day.sunrise), format_event_time(day.sunset));
  }
  using namespace bonus;
  // A sun already up when the chart begins has no rise on it.
  if (walk.sun_start > 1) add_bonus(curve, walk.sun_start, SUN_BEFORE, SUN_AFTER, SUNRISE, SUN_LOWEST);
  add_bonus(curve, i, SUN_BEFORE, SUN_AFTER, SUNSET, SUN_LOWEST);
  walk.sun_start = 0;
}

// Hours each day's rise and set times are ahead of standard time: the
// astronomy gives a day's times in the clock valid at 16:00 of that day,
// moving the clock forward at most once and back at most once in a chart
// (compute_day_events).
std::array<int, DAY_EVENT_DAYS> day_clock_shifts(const ChartContext& chart, const ClockReader& clock) {
  using platform::SECONDS_PER_DAY;
  std::array<int, DAY_EVENT_DAYS> shifts{};
  bool started = false, ended = false;
  for (int k = 0; k < DAY_EVENT_DAYS; ++k) {
    const bool dst = clock.daylight_saving(chart.state.chart_start + k * SECONDS_PER_DAY);
    if (dst && !started && !ended) started = true;
    if (started && !dst && !ended) ended = true;
    shifts[static_cast<std::size_t>(k)] = started && !ended ? 1 : 0;
  }
  return shifts;
}

// Columns 1 to 638; false when a Ctrl-Break stopped the walk.
bool walk_columns(ChartContext& chart) {
  ChartState& s = chart.state;
  const ClockReader reader(chart.local_clock);
  const std::array<int, DAY_EVENT_DAYS> day_shift = day_clock_shifts(chart, reader);
  Walk walk;
  walk.drawing = chart.canvas.draws();
  walk.baseline = day_baseline(chart.days, 0);
  if (tide_drawn(chart)) {
    walk.tide_factor = chart_tide_percent(s, chart.settings) / 100.0 * s.scale.pixels_per_unit * TIDE_SCREEN_LINES /
                       s.max_y;
  }
  ColumnClocks clocks;
  column_clocks(s.chart_start, chart.settings.time_zone, reader, clocks);
  const bool tide = tide_drawn(chart);
  // minute / 60.0 for every minute, the very quotients.
  static constexpr auto MINUTE_HOURS = [] {
    std::array<double, 60> hours{};
    for (int m = 0; m < 60; ++m) hours[static_cast<std::size_t>(m)] = m / 60.0;
    return hours;
  }();
  const bool can_break = chart.host.can_break();
  for (int i = 1; i <= LAST_CHART_COLUMN; ++i) {
    if (can_break && chart.host.poll_break()) return false;
    s.activity_curve[static_cast<std::size_t>(i)] += walk.baseline;
    const ColumnClock& clock = clocks[static_cast<std::size_t>(i - 1)];
    if (s.texts) s.column_times[static_cast<std::size_t>(i - 1)] = format_column_time(clock.hour, clock.minute);
    if (tide) walk_tide(chart, walk, i);
    if (clock.minute == 0 && clock.hour % 2 == 0) {
      if (clock.hour == MIDNIGHT_HOUR && walk.day_index < DAY_EVENT_DAYS - 1) {
        // The midnight column itself still has the old day's baseline.
        ++walk.day_index;
        walk.baseline = day_baseline(chart.days, walk.day_index);
      }
      if (walk.drawing) chart.canvas.draw_hour_mark(i, clock.hour, s.day_labels[static_cast<std::size_t>(walk.day_index)]);
    }
    // The clock hour in the clock the day's events are given in: they differ
    // only in the hours around a change to or from daylight-saving time, when
    // the wall clock skips or repeats an hour (a moonrise in the repeated
    // hour would otherwise be passed twice).
    const int shift = day_shift[static_cast<std::size_t>(walk.day_index)] - (clock.daylight_saving ? 1 : 0);
    const double t = clock.hour + MINUTE_HOURS[static_cast<std::size_t>(clock.minute)] + shift;
    walk_moon(chart, walk, i, t);
    walk_sun(chart, walk, i, t);
  }
  if (walk.sun_start != 0) {
    add_bonus(s.activity_curve, walk.sun_start, bonus::SUN_BEFORE, bonus::SUN_AFTER, bonus::SUNRISE, bonus::SUN_LOWEST);
  }
  return true;
}

// The date of the chart's last column, as the species levels read it.
int last_column_species_day(const ChartContext& chart) {
  const platform::LocalTime last = place_time(column_instant(chart.state.chart_start, LAST_CHART_COLUMN),
                                             chart.settings.time_zone, chart.local_clock);
  return species_day(last.day_of_year);
}

bool stop(ChartState& s) {
  s.stopped = true;
  return false;
}

}  // namespace

bool show_status(ChartContext& chart, std::string_view text) {
  if (chart.state.stopped || chart.host.poll_break()) return stop(chart.state);
  chart.canvas.draw_status(text);
  return true;
}

bool blink_working(ChartContext& chart) {
  ChartState& s = chart.state;
  if (s.stopped || chart.host.poll_break()) return stop(s);
  s.working_shown = !s.working_shown;
  chart.canvas.draw_working_mark(s.working_shown);
  return true;
}

bool prepare_chart(ChartContext& chart) {
  ChartState& s = chart.state;
  const CurrentSettings& settings = chart.settings;
  s.layout_mode = layout_mode(s.max_y);
  s.layout = CHART_LAYOUTS[static_cast<std::size_t>(s.layout_mode)];
  s.noaa_tide = noaa_tide_drawn(settings, s.chart_view);
  s.scale = s.noaa_tide ? noaa_chart_scale(s.chart_view, s.layout, noaa_mean_sea_level_feet(*settings.noaa_station),
                                           noaa_highest_tide_feet(*settings.noaa_station))
                        : chart_scale(s.chart_view, s.layout, settings.harmonic_station, settings.tide_height_percent);
  s.activity_curve = {};
  s.activity_raw = {};
  if (s.texts) s.column_times = {};
  s.chart_start = chart_start(settings.prediction_year, settings.month, settings.day, settings.time_zone);
  chart.host.delay_ms(CHART_PAUSE_BEFORE_DRAWING_MS);

  chart.canvas.begin_drawing(s);
  if (s.texts) {
    chart.canvas.draw_titles(chart_title(settings.place_name, settings.prediction_year, s.noaa_tide));
    s.day_labels = day_labels(settings.prediction_year, settings.month, settings.day);
  }

  if (!show_status(chart, "Performing Astronomy Calculations ...")) return false;
  if (!s.skip_astronomy) compute_astronomy(chart);
  if (s.stopped) return false;
  if (s.texts) {
    s.moon_text = moon_text(chart.days);
    chart.canvas.draw_moon_text(s.moon_text);
  }

  if (tide_drawn(chart)) {
    if (!show_status(chart, "Calculating Oceanographics and Plotting ...")) return false;
    if (s.noaa_tide) {
      const auto first = static_cast<double>(s.chart_start);
      const double last = first + (LAST_CHART_COLUMN - 1) * COLUMN_SECONDS;
      if (s.noaa_run != nullptr && s.noaa_run->covers(first, last)) {
        s.noaa_run->heights(first, COLUMN_SECONDS, LAST_CHART_COLUMN, s.noaa_heights.data());
      } else {
        noaa_tide_heights(*settings.noaa_station, first, COLUMN_SECONDS, LAST_CHART_COLUMN, s.noaa_heights.data());
      }
    } else {
      prepare_tide(*settings.harmonic_station, s.tide_years.table_for(settings.prediction_year),
                   settings.tide_time_offset, tide_date(settings), s.tide);
    }
  } else if (!show_status(chart, "Calculating Predictions ...")) {
    return false;
  }
  chart.canvas.draw_top_line();
  return true;
}

bool build_chart(ChartContext& chart) {
  ChartState& s = chart.state;
  s.stopped = false;
  if (!prepare_chart(chart)) return false;
  chart.canvas.draw_band_captions();
  if (!walk_columns(chart)) return stop(s);
  s.activity_raw = s.activity_curve;

  if (s.texts) {
    chart.canvas.draw_axis(axis_labels(s.chart_view, s.layout_mode, s.scale, chart_tide_percent(s, chart.settings)),
                           species_legend(s.chart_view, last_column_species_day(chart)));
  }
  if (!show_status(chart, "Computing and Smoothing Fishing Prediction Curve ...")) return false;
  smooth_curve(s.activity_curve, s.chart_view, s.layout, [&chart] { blink_working(chart); });
  if (s.stopped) return false;
  chart.canvas.draw_activity_curve(s.activity_curve);
  return show_status(chart, " ");
}

bool noaa_tide_drawn(const CurrentSettings& settings, ChartView chart_view) {
  return is_tide_view(chart_view) && settings.harmonic_station != nullptr && noaa_tides_shown(settings);
}

int chart_tide_percent(const ChartState& state, const CurrentSettings& settings) {
  return state.noaa_tide ? 100 : settings.tide_height_percent;
}

TideDate tide_date(const CurrentSettings& settings) {
  return {settings.prediction_year, settings.month, settings.day};
}

ChartView initial_chart_view(const CurrentSettings& settings) {
  const bool station = classify_selection(selection_of(settings)) == PlaceKind::tide_station;
  return station && settings.harmonic_station != nullptr ? ChartView::tide : ChartView::freshwater;
}

}  // namespace tw
