// SPDX-License-Identifier: GPL-2.0-or-later
// The day's answers in words: for a place and a run of days, the sun and
// moon events, the moon's phase and nearness, the high and low waters, the
// best fishing periods and a rating, all taken from the same engines and
// the same chart as the program draws, so that the two never disagree.
// Pure computation: no screen, no file; the local clock is a parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/lunar_events.h"
#include "chart/chart_time.h"
#include "settings/current_settings.h"

namespace tw {

// An instant and the local clock's offset from UT at it.
struct ReportTime {
  std::int64_t unix_seconds = 0;  // rounded to the whole minute
  int utc_offset_minutes = 0;     // -300 for Eastern standard time, -240 in daylight-saving time
  friend constexpr bool operator==(ReportTime, ReportTime) = default;
};

struct ReportTide {
  ReportTime time;
  // NOAA's tide: above the station's MLLW; the 1994 model's: above the
  // chart's zero line, the station's height ratio applied.
  double height_feet = 0.0;
  bool high = false;
};

struct ReportPeriod {
  ReportTime start, peak, end;
  int rating = 0;  // the curve at the peak on the "Best" scale, 0 to 100
  int peak_column = 0;  // the chart's column of the peak (the chart of this day)
};

// What the moon text says of the moon's distance on this day.
enum class Nearness { neither, nearest, farthest };

struct DayReport {
  int year = PREDICTION_YEAR;
  int month = 0;  // 0 = January
  int day = 1;
  int weekday = 0;  // 0 = Sunday
  ReportTime midnight;        // the local day: from this midnight ...
  ReportTime next_midnight;   // ... to the next (23 or 25 hours on a change of the clock)
  std::optional<ReportTime> clock_change;  // the first minute of the day's other UTC offset, if any
  // The sun's and the moon's events of the day, each kind in time order:
  // none, one, or two (the moon comes back some 50 minutes later each day,
  // so a day of 25 hours, or rarely one of 24, can hold two of a kind).
  // An event belongs to the day its rounded minute falls in.
  std::vector<ReportTime> sunrises, sunsets, moonrises, moonsets;
  std::vector<ReportTime> moon_upper_transits, moon_lower_transits;
  PhaseName phase = PhaseName::new_moon;
  std::optional<ReportTime> phase_instant;  // the instant of a new, quarter or full moon on the day
  double illumination_percent = 0.0;        // the lit share of the moon's disc at 12:00 of the day, 0 to 100
  double elongation_percent = 0.0;          // the chart's moon figure: the moon's angle from the sun / 1.8
  double moon_nearness = 0.0;               // about 0 at apogee, 1 at perigee
  Nearness nearness = Nearness::neither;
  bool tide_station = false;
  std::vector<ReportTide> tides;  // tide stations only
  std::vector<ReportPeriod> best_periods;
  int rating = 0;  // 0 to 100
  std::vector<std::string> reasons;
};

// The rating of a day: the mean of its highest value and its average value
// on the "Best" scale, over the day's columns, rounded and held to 0..100.
int day_rating(double highest, double mean);

// The report of the day of `settings` (its prediction year, month and day),
// for the place of `settings`; a tide station when `tide_station` (and its
// harmonic station is set), else a town, as the chart starts for it.
DayReport compute_day_report(const CurrentSettings& settings, bool tide_station, LocalClock local_clock);

// Which year tables the 1994 model's tide of a report takes.  (NOAA's tide
// always takes each year's own, passing from one to the next across New
// Year, on the chart as in the report.)
enum class ReportTideTables {
  // Each day its own year's table, the curve passing from one to the next
  // over the NEW_YEAR_BLEND_HOURS around 00:00 local standard time on
  // 1 January: tidewicker-report.
  each_year,
  // The first day's year throughout, as the chart of that day draws its
  // tide into the next year: the chart's key L, which must say what the
  // chart under it shows.
  as_on_the_chart,
};

// `days` reports from the date of `settings` on, one per local day.  The
// high and low waters are found once for the whole run: none is lost or
// doubled at a midnight or at New Year.
std::vector<DayReport> compute_report(const CurrentSettings& settings, bool tide_station, int days,
                                      LocalClock local_clock, ReportTideTables tables = ReportTideTables::each_year);

// The place of a report, as its heading and the outputs describe it.
struct ReportPlace {
  std::string name;  // as displayed (code page 437)
  std::string area;  // the coastal region or county area; empty for coordinates
  enum class Kind { town, tide_station, coordinates, coordinates_with_tide } kind = Kind::town;
  std::int16_t latitude = 0;   // degrees x 100 + minutes, north
  std::int16_t longitude = 0;  // degrees x 100 + minutes, west
  std::int16_t time_zone = 5;  // standard time, whole hours west of Greenwich
  int harmonic_record = 0;     // 1 to 6 for a tide station
  std::int16_t tide_time_offset = 0;     // hours x 100 + minutes after the reference station
  std::int16_t tide_height_percent = 100;
  // NOAA's tide: the NOAA station whose tide is given (nullptr: the 1994
  // model's); noaa_unlisted when NOAA's tides were chosen for a tide station
  // NOAA no longer lists, which keeps the 1994 model.
  const NoaaStation* noaa_station = nullptr;
  bool noaa_unlisted = false;
  // For a place without tide: the nearest tide station, to point the way.
  std::string nearest_station;  // as displayed (code page 437); empty with tide, or none within NEAR_STATION_MILES
  double nearest_station_miles = 0.0;
  std::string nearest_station_direction;  // compass point from the place

  bool has_tide() const { return kind == Kind::tide_station || kind == Kind::coordinates_with_tide; }
};

// The place of settings that hold a chosen place.
ReportPlace report_place(const CurrentSettings& settings, bool tide_station, bool by_coordinates,
                         int harmonic_record);

// The report time of an instant (seconds since 1970, UT): rounded to the
// whole minute, with the offset of the place's clock at that minute (its
// standard zone, an hour ahead while the local-time rule says
// daylight-saving time is in force, as the chart reads its columns).
ReportTime report_time_at(double unix_seconds, int time_zone, const ClockReader& clock);

// The local clock reading of a report time: local seconds since 1970.
constexpr std::int64_t local_seconds(ReportTime t) { return t.unix_seconds + t.utc_offset_minutes * 60; }

// "06:03": the local clock reading.
inline constexpr int CLOCK_TEXT_SIZE = 5;
std::string clock_text(ReportTime t);
// "2026-07-04T06:03-04:00": the local date and time with the UTC offset.
std::string iso_local_time(ReportTime t);
// The same into out (room for ISO_TIME_TEXT_CAPACITY bytes; 22 are written
// for the years 0 to 9999), without a terminating zero; the number of
// bytes written.
inline constexpr int ISO_TIME_TEXT_CAPACITY = 40;
std::size_t write_iso_local_time(ReportTime t, char* out);

}  // namespace tw
