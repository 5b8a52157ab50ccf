// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/chart_texts.h"

#include <cmath>
#include <cstdio>

#include "places/gazetteer.h"
#include "settings/current_settings.h"

namespace tw {

namespace {

constexpr const char* WEEKDAY_ABBREVIATIONS[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CalendarDay {
  int month;    // 0..11
  int day;      // 1..31
  int weekday;  // 0 = Sunday
};

// The day after a date of `year`; 31 December is followed by 1 January.
CalendarDay next_day(int year, CalendarDay d) {
  d.weekday = (d.weekday + 1) % 7;
  if (++d.day > days_in_month(year, d.month)) {
    d.day = 1;
    d.month = (d.month + 1) % 12;
  }
  return d;
}

std::string day_label(CalendarDay d) {
  char date[16];
  std::snprintf(date, sizeof date, "%s %s %02d", WEEKDAY_ABBREVIATIONS[d.weekday], MONTH_ABBREVIATIONS[d.month],
                d.day % 100);
  char label[24];
  std::snprintf(label, sizeof label, "am %10.10s pm", date);
  return label;
}

// "FULL and " / "NEW and " and "nearest and " / "farthest and " for day k
// among its two neighbours.
std::string moon_prefix(const ChartDayEvents& days, std::size_t k) {
  const MoonMarks marks = moon_marks(days, k);
  std::string prefix = marks.full ? "FULL and " : marks.new_moon ? "NEW and " : "";
  if (marks.nearest) {
    prefix += "nearest and ";
  } else if (marks.farthest) {
    prefix += "farthest and ";
  }
  return prefix;
}

}  // namespace

MoonMarks moon_marks(const ChartDayEvents& days, std::size_t k) {
  const DayEvents& before = days[k - 1];
  const DayEvents& day = days[k];
  const DayEvents& after = days[k + 1];
  MoonMarks marks;
  marks.full = day.illumination_percent > before.illumination_percent &&
               day.illumination_percent > after.illumination_percent;
  marks.new_moon = !marks.full && day.illumination_percent < before.illumination_percent &&
                   day.illumination_percent < after.illumination_percent;
  marks.nearest = day.moon_nearness > before.moon_nearness && day.moon_nearness > after.moon_nearness;
  marks.farthest = !marks.nearest && day.moon_nearness < before.moon_nearness && day.moon_nearness < after.moon_nearness;
  return marks;
}

std::string chart_title(const char* place_name, int year, bool noaa_tides) {
  return "Chart of " + display_place_name(place_name) + " Predictions { " + std::to_string(year) +
         (noaa_tides ? ", NOAA tides }" : " }");
}

DayLabels day_labels(int year, int month, int day) {
  const CalendarDay chosen{month, day, weekday_of(year, month, day)};
  return {"", day_label(chosen), day_label(next_day(year, chosen)), ""};
}

std::string format_event_time(double hours) {
  int h = static_cast<int>(hours);
  float minutes = static_cast<float>((hours - h) * 60.0);
  if (minutes >= 59.5f) {
    h = (h + 1) % 24;
    minutes = 0.0f;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d", h, static_cast<int>(minutes + 0.5f));
  return text;
}

std::string moon_text(const ChartDayEvents& days) {
  char text[160];
  std::snprintf(text, sizeof text, "Moon is %s%2d%% illuminated   \263   Moon is %s%2d%% illuminated",
                moon_prefix(days, 1).c_str(), static_cast<int>(days[1].illumination_percent),
                moon_prefix(days, 2).c_str(), static_cast<int>(days[2].illumination_percent));
  return text;
}

BandTimes moon_band_times(int start, int start_day, int end, int end_day, const ChartDayEvents& days) {
  BandTimes times;
  if (end > 80) times.rise = format_event_time(days[static_cast<std::size_t>(start_day)].moonrise);
  if (start < 560) times.set = format_event_time(days[static_cast<std::size_t>(end_day)].moonset);
  return times;
}

AxisLabels axis_labels(int chart_view, int mode, const ChartScale& scale, int tide_height_percent) {
  const ChartLayout& layout = CHART_LAYOUTS[static_cast<std::size_t>(mode)];
  AxisLabels axis;
  const bool tide = is_tide_view(chart_view);
  axis.tide = tide;
  axis.caption = tide ? "Height (ft)" : "Best";
  for (int j = 0; j < 8; ++j) {
    AxisLabel& label = axis.labels[static_cast<std::size_t>(j)];
    const double v = scale.full_scale - j * scale.full_scale / 4;
    label.y = layout.zero_line + truncate_position(v * scale.pixels_per_unit);
    char text[32];
    if (tide) {
      std::snprintf(text, sizeof text, "%+2.1f", v);
      label.shown = j != 4;
    } else {
      std::snprintf(text, sizeof text, "%2.1f", scale.full_scale - j * scale.full_scale / 8);
    }
    label.text = text;
  }
  if (tide) {
    axis.ocean_msl_y = layout.zero_line + low_screen_shift(mode);
    if (scale.above_mllw) axis.zero_line_caption = "MLLW";
    axis.local_msl_y = truncate_position(scale.msl_height * scale.pixels_per_unit * tide_height_percent / 100.0) +
                       layout.zero_line + low_screen_shift(mode);
  }
  return axis;
}

SpeciesLine species_line(int mode, const ChartScale& scale, int text_height, int name_width, int r, int n, int level) {
  const ChartLayout& layout = CHART_LAYOUTS[static_cast<std::size_t>(mode)];
  // The legend starts three text heights below the top of the axis, one and a half per entry.
  const double legend_top = layout.zero_line + 100 * scale.pixels_per_unit;
  SpeciesLine line;
  line.name_x = 636 - name_width;
  line.name_y = truncate_position(legend_top + (1.5 * r + 3) * text_height);
  line.erase_top = line.name_y;
  line.erase_bottom = truncate_position(line.name_y + 1.5 * text_height);
  line.level_y = truncate_position((level - 50) * 2 * scale.pixels_per_unit) + layout.zero_line + low_screen_shift(mode);
  line.level_end_x = 80 + 546 - name_width - (n - r) * 10;
  line.leader_x = 626 - name_width;
  line.leader_y = truncate_position(legend_top + (1.5 * r + 4) * text_height);
  return line;
}

}  // namespace tw
