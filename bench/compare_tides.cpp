// SPDX-License-Identifier: GPL-2.0-or-later
// How far the 1994 model's tides lie from NOAA's: at every tide-station row
// with a NOAA station, over 27 three-day windows of a year (one every 13
// days from 1 January), each high and low water of NOAA's paired with the
// 1994 model's nearest of the same kind within 3 hours.  Times are compared
// as they are; heights as heights above each model's own mean sea level
// (the 1994 model's "Local MSL" line, NOAA's MSL datum), since the two
// measure from different zero lines.
//
//   build/bench/tw-compare-tides [YEAR]      (default 2026)
//
// Prints the median, 95th percentile and largest time difference, the
// median and the largest of the stations' own largest differences, the
// station with the largest, and the same for heights.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "places/gazetteer.h"
#include "places/noaa_rows.h"
#include "settings/calendar.h"
#include "tide/noaa_tide.h"
#include "tide/tide_extremes.h"

namespace {

using namespace tw;

constexpr int WINDOWS = 27;
constexpr int WINDOW_DAYS = 3;
constexpr int DAYS_BETWEEN_WINDOWS = 13;
constexpr double PAIRED_HOURS = 3.0;
constexpr int ZONE = 5;  // every row's standard time

struct Turn {
  double unix_seconds;
  double height_above_msl;
  bool high;
};

// The 1994 model's turns of the window starting on `date` at 00:00 EST.
std::vector<Turn> turns_1994(const TideStationRecord& row, const HarmonicStation& record, int year, int day_number) {
  const CivilDate date = date_from_days_since_1970(days_since_1970(year, 0, 1) + day_number);
  TideState state;
  prepare_tide(record, tide_year_table(date.year), row.tide_time_offset, {date.year, date.month, date.day}, state);
  // The state's first column is 16:00 on the day before; the window is its hours 8 to 8 + 72.
  const double first_column = static_cast<double>(days_since_1970(date.year, date.month, date.day)) * 86400.0 +
                              (ZONE - 8) * 3600.0;
  const double msl = record.local_msl / 10.0 * row.tide_height_percent / 100.0;
  std::vector<Turn> turns;
  for (const TideExtreme& e : find_tide_extremes(state, 8.0, 8.0 + WINDOW_DAYS * 24.0, row.tide_height_percent)) {
    turns.push_back({first_column + e.hours * 3600.0, e.height_feet - msl, e.high});
  }
  return turns;
}

std::vector<Turn> turns_noaa(const NoaaStation& station, int year, int day_number) {
  const double from = static_cast<double>(days_since_1970(year, 0, 1) + day_number) * 86400.0 + ZONE * 3600.0;
  const double msl = noaa_mean_sea_level_feet(station);
  std::vector<Turn> turns;
  for (const TideTurn& t : noaa_tide_turns(station, from, from + WINDOW_DAYS * 86400.0)) {
    turns.push_back({t.unix_seconds, t.height_feet - msl, t.high});
  }
  return turns;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size() - 1), std::floor(p * static_cast<double>(v.size()))))];
}

struct Station {
  std::string name;
  double worst_minutes = 0.0, worst_feet = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  const int year = argc > 1 ? std::atoi(argv[1]) : 2026;
  if (!is_prediction_year(year)) {
    std::fprintf(stderr, "usage: tw-compare-tides [YEAR 1900..2100]\n");
    return 2;
  }
  std::vector<double> minutes, feet;
  std::vector<Station> stations;
  int unpaired = 0, paired = 0;
  for (const NoaaRow& r : noaa_rows()) {
    const CoastalRegion& region = gazetteer.coastal_regions[r.region_index];
    const TideStationRecord& row = region.stations[r.place_index];
    const NoaaStation& station = *noaa_station_of_row(r.region_index, r.place_index);
    Station s{display_place_name(row.name)};
    for (int w = 0; w < WINDOWS; ++w) {
      const std::vector<Turn> old = turns_1994(row, *region.harmonic_station, year, w * DAYS_BETWEEN_WINDOWS);
      for (const Turn& t : turns_noaa(station, year, w * DAYS_BETWEEN_WINDOWS)) {
        const Turn* best = nullptr;
        for (const Turn& o : old) {
          if (o.high == t.high && (best == nullptr || std::fabs(o.unix_seconds - t.unix_seconds) <
                                                          std::fabs(best->unix_seconds - t.unix_seconds))) {
            best = &o;
          }
        }
        if (best == nullptr || std::fabs(best->unix_seconds - t.unix_seconds) > PAIRED_HOURS * 3600.0) {
          ++unpaired;
          continue;
        }
        ++paired;
        const double m = std::fabs(best->unix_seconds - t.unix_seconds) / 60.0;
        const double f = std::fabs(best->height_above_msl - t.height_above_msl);
        minutes.push_back(m);
        feet.push_back(f);
        s.worst_minutes = std::max(s.worst_minutes, m);
        s.worst_feet = std::max(s.worst_feet, f);
      }
    }
    stations.push_back(s);
  }
  std::vector<double> worst_minutes, worst_feet;
  const Station* latest = &stations.front();
  const Station* farthest = &stations.front();
  for (const Station& s : stations) {
    worst_minutes.push_back(s.worst_minutes);
    worst_feet.push_back(s.worst_feet);
    if (s.worst_minutes > latest->worst_minutes) latest = &s;
    if (s.worst_feet > farthest->worst_feet) farthest = &s;
  }
  std::printf("%zu rows, %d windows of %d days in %d: %d high and low waters paired, %d of NOAA's without a 1994 one "
              "within %.0f hours\n",
              stations.size(), WINDOWS, WINDOW_DAYS, year, paired, unpaired, PAIRED_HOURS);
  std::printf("times:   median %.1f min, 95%% %.1f min, largest %.1f min; a station's largest: median %.1f min, "
              "worst %.1f min (%s)\n",
              percentile(minutes, 0.5), percentile(minutes, 0.95), percentile(minutes, 1.0),
              percentile(worst_minutes, 0.5), latest->worst_minutes, latest->name.c_str());
  std::printf("heights above mean sea level: median %.2f ft, 95%% %.2f ft, largest %.2f ft (%s)\n",
              percentile(feet, 0.5), percentile(feet, 0.95), farthest->worst_feet, farthest->name.c_str());
  return 0;
}
