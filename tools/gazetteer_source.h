// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and checking the gazetteer's data files, and writing the constant
// tables the program is built with.  Used by the gazetteer_gen build step
// and by its tests; nothing here is part of the program itself.
#pragma once

#include <string>
#include <vector>

namespace tw::gazetteer_gen {

// Limits every table must keep so that each list fits one pop-up menu and
// each result line of the name search fits its 50-byte buffer.
inline constexpr std::size_t STATION_NAME_CHARS = 25;
inline constexpr std::size_t TOWN_NAME_CHARS = 19;
inline constexpr std::size_t REGION_NAME_CHARS = 21;  // coastal regions and county groups
inline constexpr std::size_t AREA_NAME_CHARS = 14;
inline constexpr std::size_t MENU_ROWS = 23;        // places in one list
inline constexpr std::size_t AREA_MENU_ROWS = 21;   // areas of one group or coastal regions, before " 'Special' Places"
inline constexpr std::size_t GROUP_MENU_ROWS = 22;  // county groups, before "Coastal Area"
inline constexpr int HARMONIC_RECORDS = 6;

// The state: its name and its box (degrees x 100 + minutes, north and west).
inline constexpr const char* STATE_NAME = "New Jersey";
inline constexpr int LAT_MIN = 3800;
inline constexpr int LAT_MAX = 4200;
inline constexpr int LON_MIN = 7300;
inline constexpr int LON_MAX = 7600;
// Tide stations may lie north of the state box: the upper Hudson River
// stations (up to Troy, 42 deg 43 min N) are in New York.
inline constexpr int STATION_LAT_MAX = 4300;

struct Station {
  std::string name;
  int latitude = 0;
  int longitude = 0;
  int tide_time_offset = 0;
  int tide_height_percent = 0;
};

struct Region {
  std::string name;
  int harmonic_record = 0;  // 1 to 6
  int time_zone = 0;
  std::vector<Station> stations;
};

struct Town {
  std::string name;
  int latitude = 0;
  int longitude = 0;
};

struct Area {
  std::string name;
  int time_zone = 0;
  std::vector<Town> towns;
};

struct Group {
  std::string name;
  std::vector<Area> areas;
};

struct GazetteerSource {
  std::vector<Region> regions;
  std::vector<Group> groups;
};

// A data file: the name to use in messages, and its text.
struct DataFile {
  std::string path;
  std::string text;
};

struct DataFiles {
  DataFile coastal_regions;  // region, name, harmonic_record, time_zone, station_rows
  DataFile tide_stations;  // region, region_name, row, name, latitude, longitude, tide_time_offset, tide_height_percent
  DataFile county_groups;  // group, name, time_zone, area_count
  DataFile towns;          // group, group_name, area, area_name, row, name, latitude, longitude
};

// Reads the four files into `source` and checks every rule.  Each broken
// rule adds one message "path:line: what is wrong" to `errors`; the result
// is true when there was none.
bool load_gazetteer_source(const DataFiles& files, GazetteerSource& source, std::vector<std::string>& errors);

// The C++ source of the constant tables (defines tw::gazetteer).
std::string emit_gazetteer_tables(const GazetteerSource& source);

}  // namespace tw::gazetteer_gen
