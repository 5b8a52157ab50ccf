// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/gazetteer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tide/harmonic_stations.h"

namespace tw {
namespace {

const CoastalRegion& region(int number) { return gazetteer.coastal_regions[number - 1]; }

TEST(Gazetteer, StateNameAndBox) {
  EXPECT_STREQ(gazetteer.state_name, "New Jersey");
  EXPECT_EQ(gazetteer.lat_min, 3800);
  EXPECT_EQ(gazetteer.lat_max, 4200);
  EXPECT_EQ(gazetteer.lon_min, 7300);
  EXPECT_EQ(gazetteer.lon_max, 7600);
  EXPECT_EQ(gazetteer.harmonic_stations, harmonic_stations.data());
}

TEST(Gazetteer, CoastalRegionsInOrderWithTheirReferenceRecords) {
  struct Expected {
    const char* name;
    int rows;
    int record;  // 1 to 6
  };
  const std::vector<Expected> expected = {
      {"New York & New Jersey", 4, 3},  {"North Hudson River", 15, 1},
      {"South Hudson River", 16, 1},    {"Albany", 5, 6},
      {"Kill Van Kull & south", 17, 1}, {"Arthur Kill & south", 21, 3},
      {"Northern-Outer Coast", 19, 3},  {"Central-Outer Coast", 18, 3},
      {"Shrewsbury River area", 20, 3}, {"Great Egg Harbor R. S", 21, 3},
      {"New Jersey & Delaware", 14, 4}, {"Delaware Bay,East", 10, 5},
      {"Delaware Bay TriState", 13, 4}, {"Delaware River", 11, 5},
      {"Delaware River, south", 12, 2},
  };
  ASSERT_EQ(gazetteer.coastal_region_count, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CoastalRegion& r = gazetteer.coastal_regions[i];
    EXPECT_STREQ(r.name, expected[i].name);
    EXPECT_EQ(r.station_count, expected[i].rows) << r.name;
    EXPECT_EQ(r.harmonic_station, &harmonic_stations[static_cast<std::size_t>(expected[i].record - 1)]) << r.name;
    EXPECT_EQ(r.time_zone, 5) << r.name;
  }
}

TEST(Gazetteer, StationRowsHeadingsAndSubEntries) {
  int rows = 0, sub_entries = 0;
  std::vector<std::string> headings;
  for (const CoastalRegion& r : gazetteer.regions()) {
    for (const TideStationRecord& s : r.station_rows()) {
      ++rows;
      if (is_heading_row(s.name)) {
        headings.push_back(s.name);
        EXPECT_TRUE(s.latitude == 0 && s.longitude == 0 && s.tide_time_offset == 0 && s.tide_height_percent == 0)
            << s.name;
      } else if (std::strncmp(s.name, ".   ", 4) == 0) {
        ++sub_entries;
      }
    }
  }
  EXPECT_EQ(rows, 216);
  EXPECT_EQ(sub_entries, 43);
  EXPECT_EQ(headings, (std::vector<std::string>{"#Kill Van Kull ...", "#Hackensack River ...", "#Manasquan River ...",
                                                "#Barnegat Bay ...", "#Little Egg Harbor ...", "#Green Bay ...",
                                                "#Shrewsbury River ...", "#Maurice River ...", "#Cohansey River ..."}));
}

struct StationRow {
  const char* name;
  int latitude, longitude, offset, percent;
};

void expect_station(const TideStationRecord& s, const StationRow& e) {
  EXPECT_STREQ(s.name, e.name);
  EXPECT_EQ(s.latitude, e.latitude) << e.name;
  EXPECT_EQ(s.longitude, e.longitude) << e.name;
  EXPECT_EQ(s.tide_time_offset, e.offset) << e.name;
  EXPECT_EQ(s.tide_height_percent, e.percent) << e.name;
}

TEST(Gazetteer, KillVanKullRegionInFull) {
  const std::vector<StationRow> expected = {
      {"#Kill Van Kull ...", 0, 0, 0, 0},         {".   Constable Hook", 4039, 7405, -24, 99},
      {".   New Brighton", 4039, 7405, -11, 100}, {".   Port Richmond", 4038, 7408, 4, 99},
      {".   Bergen Point", 4039, 7408, 6, 101},   {"Shooters Island", 4039, 7410, 15, 101},
      {"Port Elizabeth", 4040, 7408, 6, 114},     {"Port Newark Terminal", 4041, 7408, 12, 112},
      {"Point No Point", 4044, 7407, 11, 115},    {"Newark, Passaic River", 4044, 7410, 40, 112},
      {"Belleville", 4047, 7409, 24, 114},        {"Passaic,Gregory Av br", 4051, 7407, 127, 112},
      {"#Hackensack River ...", 0, 0, 0, 0},      {".   Kearny Point", 4044, 7406, 25, 114},
      {".   Secaucus", 4048, 7404, 114, 112},     {".   Little Ferry", 4051, 7402, 122, 116},
      {".   Hackensack", 4053, 7402, 149, 116},
  };
  ASSERT_EQ(region(5).station_count, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expect_station(region(5).stations[i], expected[i]);
}

const TideStationRecord* find_station(const char* name) {
  for (const CoastalRegion& r : gazetteer.regions()) {
    for (const TideStationRecord& s : r.station_rows()) {
      if (std::strcmp(s.name, name) == 0) return &s;
    }
  }
  return nullptr;
}

TEST(Gazetteer, TellingStationRows) {
  expect_station(region(1).stations[0], {"Coney Island", 4034, 7359, -6, 100});
  expect_station(region(3).stations[region(3).station_count - 1], {"Hudson", 4115, 7348, 705, 86});
  for (const StationRow& e :
       {StationRow{".   Mantoloking", 4002, 7403, 535, 11}, StationRow{"Ship John Shoal Lt", 3918, 7523, -134, 105}}) {
    const TideStationRecord* s = find_station(e.name);
    ASSERT_NE(s, nullptr) << e.name;
    expect_station(*s, e);
  }
  // The reference stations themselves: no time offset, the full range.
  for (const char* name : {"New York (The Battery)", "Albany", "Sandy Hook", "Breakwater Harbor", "Reedy Point"}) {
    const TideStationRecord* s = find_station(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->tide_time_offset, 0) << name;
    EXPECT_EQ(s->tide_height_percent, 100) << name;
  }
}

// Our sources hold five towns fewer than the menus were first laid out
// with: "Bergen S-W" 21, "Burlington O-P" 21, "Cumberland N-R" 18 and
// "Hudson A-H" 13 (2475 towns in all).
TEST(Gazetteer, CountyGroupsAreasAndTownCounts) {
  struct Area {
    const char* name;
    int towns;
  };
  struct Group {
    const char* name;
    std::vector<Area> areas;
  };
  // clang-format off
  const std::vector<Group> expected = {
      {"Atlantic - Bergen", {
          {"Atlantic A-C", 22}, {"Atlantic D-G", 20}, {"Atlantic H-M", 20}, {"Atlantic N-S", 21}, {"Atlantic S-W", 21},
          {"Bergen A-D", 20}, {"Bergen E-H", 21}, {"Bergen K-N", 21}, {"Bergen O-S", 22}, {"Bergen S-W", 21},
      }},
      {"Burlington - Camden", {
          {"Burlington A-B", 20}, {"Burlington B-C", 19}, {"Burlington C-D", 22}, {"Burlington E-F", 18}, {"Burlington F-H", 20},
          {"Burlington H-K", 21}, {"Burlington L-M", 20}, {"Burlington M-N", 22}, {"Burlington O-P", 21}, {"Burlington R-S", 22},
          {"Burlington S-T", 20}, {"Burlington U-W", 19}, {"Camden A-B", 23}, {"Camden C-C", 19}, {"Camden D-F", 19},
          {"Camden G-I", 21}, {"Camden J-M", 19}, {"Camden M-P", 20}, {"Camden R-V", 17}, {"Camden W-W", 18},
      }},
      {"Cape May - Hudson", {
          {"Cape May A-F", 21}, {"Cape May G-N", 22}, {"Cape May O-S", 22}, {"Cape May S-W", 19}, {"Cumberland B-C", 19},
          {"Cumberland D-G", 22}, {"Cumberland H-M", 23}, {"Cumberland N-R", 18}, {"Cumberland S-W", 17}, {"Essex A-M", 23},
          {"Essex N-W", 22}, {"Gloucester A-C", 23}, {"Gloucester D-G", 23}, {"Gloucester H-N", 21}, {"Gloucester O-R", 18},
          {"Gloucester S-W", 22}, {"Hudson A-H", 13}, {"Hudson J-W", 11},
      }},
      {"Hunterdon - Middlesex", {
          {"Hunterdon A-B", 18}, {"Hunterdon C-F", 19}, {"Hunterdon F-J", 20}, {"Hunterdon K-M", 21}, {"Hunterdon M-P", 19},
          {"Hunterdon P-R", 19}, {"Hunterdon S-T", 16}, {"Hunterdon U-S", 12}, {"Mercer A-E", 20}, {"Mercer E-H", 19},
          {"Mercer H-O", 20}, {"Mercer P-R", 17}, {"Mercer S-Y", 20}, {"Middlesex A-C", 23}, {"Middlesex D-G", 21},
          {"Middlesex H-L", 21}, {"Middlesex M-M", 21}, {"Middlesex N-P", 21}, {"Middlesex P-S", 22}, {"Middlesex S-S", 13},
          {"Middlesex T-W", 13},
      }},
      {"Monmouth - Morris", {
          {"Monmouth A-B", 19}, {"Monmouth B-C", 19}, {"Monmouth C-E", 23}, {"Monmouth F-H", 20}, {"Monmouth H-L", 20},
          {"Monmouth L-M", 20}, {"Monmouth M-N", 21}, {"Monmouth N-P", 21}, {"Monmouth P-S", 20}, {"Monmouth S-S", 21},
          {"Monmouth T-W", 14}, {"Monmouth W-W", 16}, {"Morris A-C", 21}, {"Morris D-G", 18}, {"Morris H-L", 19},
          {"Morris L-M", 19}, {"Morris M-O", 19}, {"Morris P-R", 20}, {"Morris R-S", 14}, {"Morris T-Y", 16},
      }},
      {"Ocean - Salem", {
          {"Ocean A-B", 19}, {"Ocean B-B", 21}, {"Ocean B-C", 18}, {"Ocean C-F", 18}, {"Ocean F-H", 17},
          {"Ocean H-L", 20}, {"Ocean L-M", 19}, {"Ocean M-O", 18}, {"Ocean P-R", 17}, {"Ocean R-S", 21},
          {"Ocean S-W", 22}, {"Ocean W-W", 20}, {"Passaic A-H", 19}, {"Passaic L-P", 20}, {"Passaic R-W", 16},
          {"Salem A-C", 21}, {"Salem D-G", 18}, {"Salem H-M", 21}, {"Salem N-P", 19}, {"Salem P-S", 20},
          {"Salem U-Y", 10},
      }},
      {"Somerset - Warren", {
          {"Somerset B-F", 23}, {"Somerset G-M", 20}, {"Somerset M-S", 20}, {"Somerset S-Z", 16}, {"Sussex A-C", 22},
          {"Sussex D-H", 18}, {"Sussex H-M", 21}, {"Sussex M-Q", 19}, {"Sussex R-S", 18}, {"Sussex T-W", 16},
          {"Union A-L", 21}, {"Union M-R", 14}, {"Union S-W", 16}, {"Warren A-C", 22}, {"Warren D-K", 23},
          {"Warren L-P", 20}, {"Warren P-S", 18}, {"Warren T-W", 11},
      }},
  };
  // clang-format on
  ASSERT_EQ(gazetteer.county_group_count, expected.size());
  int areas = 0, towns = 0;
  for (std::size_t g = 0; g < expected.size(); ++g) {
    const CountyGroup& group = gazetteer.county_groups[g];
    EXPECT_STREQ(group.name, expected[g].name);
    ASSERT_EQ(group.area_count, expected[g].areas.size()) << group.name;
    for (std::size_t a = 0; a < group.area_count; ++a) {
      EXPECT_STREQ(group.areas[a].name, expected[g].areas[a].name);
      EXPECT_EQ(group.areas[a].town_count, expected[g].areas[a].towns) << group.areas[a].name;
      EXPECT_EQ(group.areas[a].time_zone, 5) << group.areas[a].name;
      ++areas;
      towns += group.areas[a].town_count;
    }
  }
  EXPECT_EQ(areas, 128);
  EXPECT_EQ(towns, 2475);
}

TEST(Gazetteer, TellingTownRows) {
  const PlaceRecord* atlantic = gazetteer.county_groups[0].areas[0].towns;
  EXPECT_STREQ(atlantic[0].name, "Absecon");
  EXPECT_EQ(atlantic[0].latitude, 3926);
  EXPECT_EQ(atlantic[0].longitude, 7430);
  EXPECT_STREQ(atlantic[2].name, "Atlantic City");
  EXPECT_EQ(atlantic[2].latitude, 3922);
  EXPECT_EQ(atlantic[2].longitude, 7425);

  std::size_t longest = 0;
  bool staten_island = false;
  for (const CountyGroup& g : gazetteer.groups()) {
    for (const CountyArea& a : g.area_rows()) {
      for (const PlaceRecord& t : a.town_rows()) {
        longest = std::max(longest, std::strlen(t.name));
        staten_island |= std::strcmp(t.name, "Staten Island Jnctn") == 0;
      }
    }
  }
  EXPECT_TRUE(staten_island);
  EXPECT_EQ(longest, std::strlen("Staten Island Jnctn"));
}

// Every list must fit one pop-up menu with the " 'Special' Places" entry,
// and a name plus its area must fit the search's result line.
TEST(Gazetteer, EveryListFitsAMenu) {
  EXPECT_LE(gazetteer.coastal_region_count, 21);
  for (const CoastalRegion& r : gazetteer.regions()) {
    EXPECT_LE(r.station_count, 23) << r.name;
    EXPECT_LE(std::strlen(r.name), 21u) << r.name;
    for (const TideStationRecord& s : r.station_rows()) EXPECT_LE(std::strlen(s.name), 25u) << s.name;
  }
  for (const CountyGroup& g : gazetteer.groups()) {
    EXPECT_LE(g.area_count, 21) << g.name;
    EXPECT_LE(std::strlen(g.name), 21u) << g.name;
    for (const CountyArea& a : g.area_rows()) {
      EXPECT_LE(a.town_count, 23) << a.name;
      EXPECT_LE(std::strlen(a.name), 14u) << a.name;
    }
  }
}

TEST(Gazetteer, ClassifySelectionAtTheBoundaries) {
  const std::uint16_t coastal = gazetteer.county_group_count;  // 7
  struct Case {
    PlaceSelection selection;
    PlaceKind kind;
  };
  const Case cases[] = {
      {{0, 0, 0}, PlaceKind::town},
      {{0, 9, 20}, PlaceKind::town},           // "Bergen S-W", the last area of "Atlantic - Bergen"
      {{0, 10, 0}, PlaceKind::special_place},  // its area count: " 'Special' Places"
      {{6, 17, 0}, PlaceKind::town},
      {{6, 18, 0}, PlaceKind::special_place},
      {{coastal, 0, 0}, PlaceKind::tide_station},
      {{coastal, 14, 11}, PlaceKind::tide_station},
      {{coastal, 15, 0}, PlaceKind::special_place},  // coastal special places, not a station
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_selection(c.selection), c.kind)
        << c.selection.region_index << "," << c.selection.area_index << "," << c.selection.place_index;
  }
}

TEST(Gazetteer, DisplayPlaceNameDropsTheSubEntryPrefixOnly) {
  const TideStationRecord& constable_hook = region(5).stations[1];
  EXPECT_EQ(display_place_name(constable_hook.name), "Constable Hook");
  EXPECT_STREQ(constable_hook.name, ".   Constable Hook");  // the stored name is unchanged
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"Coney Island", "Coney Island"},
      {".   Secaucus  ", "Secaucus"},
      {".Secaucus", "Secaucus"},
      {"Trailing  ", "Trailing  "},
      {".", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(display_place_name(c.name), c.shown) << '"' << c.name << '"';
  EXPECT_EQ(display_place_name(nullptr), "");
}

TEST(Gazetteer, StateBoxIsInclusive) {
  struct Case {
    std::int16_t latitude, longitude;
    bool inside;
  };
  const Case cases[] = {
      {3800, 7300, true},  {3800, 7600, true},  {4200, 7300, true},  {4200, 7600, true},  {4034, 7359, true},
      {4201, 7400, false}, {3759, 7400, false}, {4000, 7259, false}, {4000, 7601, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inside_state_bounds(c.latitude, c.longitude), c.inside) << c.latitude << "/" << c.longitude;
}

}  // namespace
}  // namespace tw
