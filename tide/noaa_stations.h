// SPDX-License-Identifier: GPL-2.0-or-later
// NOAA's tide stations for the gazetteer's tide-station rows, as NOAA
// publishes them: a station NOAA predicts from its own harmonic constants
// with its datums, or a subordinate station predicted from the high and
// low waters of a reference station by separate time offsets and height
// corrections.  Constant tables generated at build time from
// data/noaa_stations.tsv (tools/noaa_station_gen).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tide/harmonic_station.h"

namespace tw {

inline constexpr double METRES_PER_FOOT = 0.3048;

enum class NoaaStationKind : std::uint8_t { harmonic, subordinate };
enum class HeightCorrection : std::uint8_t { ratio, fixed };

// One constituent of a harmonic station, as NOAA publishes it.
struct NoaaConstant {
  float amplitude_m = 0.0f;      // metres; 0: the constituent takes no part
  float phase_degrees = 0.0f;    // Greenwich phase lag G (epoch referred to UT), 0 to 360
};

// A harmonic station's tidal datums, metres above its station datum.
struct NoaaDatums {
  float mllw = 0.0f, msl = 0.0f, mhw = 0.0f, mlw = 0.0f, mhhw = 0.0f;
};

struct NoaaStation {
  std::string_view id;     // NOAA's station id, "8531680"
  std::string_view name;   // NOAA's name, "Sandy Hook"
  std::string_view state;  // "NJ"
  double latitude = 0.0;   // decimal degrees, north positive
  double longitude = 0.0;  // decimal degrees, east positive
  NoaaStationKind kind = NoaaStationKind::harmonic;
  // A harmonic station.
  std::array<NoaaConstant, CONSTITUENT_COUNT> constants{};  // in the order of `constituents`
  NoaaDatums datums;
  // A subordinate station.
  std::int16_t reference = -1;  // index of its reference station in noaa_stations()
  std::int16_t time_offset_high_minutes = 0;  // added to the reference's high waters
  std::int16_t time_offset_low_minutes = 0;   // and to its low waters
  HeightCorrection height_type = HeightCorrection::ratio;
  float height_high = 1.0f;  // the reference's high waters times this (ratio) or plus this many metres (fixed)
  float height_low = 1.0f;   // the same for its low waters
  // Highest astronomical tide, metres above MLLW; 0 when not known.
  float highest_tide_m = 0.0f;
};

// Every station of the table, in the order of NOAA's ids.
std::span<const NoaaStation> noaa_stations();

// The station with NOAA's id `id`; nullptr when the table has none.
const NoaaStation* find_noaa_station(std::string_view id);

// The reference station of a subordinate station (the station itself for a
// harmonic one).
const NoaaStation& reference_station(const NoaaStation& station);

}  // namespace tw
