// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/species_seasons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace tw {
namespace {

const SpeciesSeason& species(std::string_view name) {
  for (const SpeciesSeason& s : species_table) {
    if (name == s.name) return s;
  }
  ADD_FAILURE() << "no species " << name;
  return species_table[0];
}

TEST(SpeciesSeasons, TableIsWellFormed) {
  std::size_t longest = 0;
  for (const SpeciesSeason& s : species_table) {
    EXPECT_LE(std::strlen(s.name), SPECIES_NAME_CHARS) << s.name;
    longest = std::max(longest, std::strlen(s.name));
    EXPECT_EQ(s.breakpoints.front().day, 0) << s.name;
    EXPECT_EQ(s.breakpoints.back().day, 365) << s.name;
    EXPECT_EQ(s.breakpoints.back().slope, 0) << s.name << ": the level holds beyond the year";
    for (std::size_t k = 0; k < SEASON_BREAKPOINTS; ++k) {
      EXPECT_LE(s.breakpoints[k].level, 100) << s.name;
      if (k > 0) {
        EXPECT_LE(s.breakpoints[k - 1].day, s.breakpoints[k].day) << s.name << " " << k;
      }
    }
  }
  EXPECT_EQ(longest, LONGEST_SPECIES_NAME.size());
  EXPECT_STREQ(species_table[0].name, "Catfish");
  EXPECT_STREQ(species_table[FRESHWATER_SPECIES].name, "Speckled Trout");
  EXPECT_EQ(species_of_view(0).size(), 8u);
  EXPECT_EQ(species_of_view(2).size(), 10u);
  EXPECT_TRUE(species_of_view(1).empty());
  EXPECT_TRUE(species_of_view(3).empty());
}

TEST(SpeciesSeasons, LevelsAlongTheBreakpoints) {
  struct Case {
    const char* name;
    int d;
    int level;
  };
  const Case cases[] = {
      {"Trout", 45, 90},        // on a breakpoint's day: the end of the previous segment, 50 + 2 x 80 / 4
      {"Trout", 44, 70},
      {"Trout", 46, 90},        // 90 + 1 x (-3) / 4 truncates toward zero
      {"Trout", 50, 87},
      {"Trout", 181, 0},        // 90 - 136 x 3 / 4 goes below 0: drawn as 0
      {"Trout", 170, 0},
      {"Catfish", 97, 26},      // 2 + 97 / 4
      {"Catfish", 99, 28},      // 25 + 2 x 6 / 4
      {"Walleye", 151, 1},      // three breakpoints on one day: 5 - 18 / 4
      {"Walleye", 152, 2},
      {"Tarpon", 366, 0},
      {"Striped Bass", 366, 90},  // beyond the last breakpoint its base holds
      {"Black Drum", 367, 20},
      {"Catfish", 0, 2},
      {"Catfish", -3, 2},         // before the year: the first breakpoint
  };
  for (const Case& c : cases) EXPECT_EQ(seasonal_level(species(c.name), c.d), c.level) << c.name << " day " << c.d;
}

TEST(SpeciesSeasons, LegendFromTheHighestLevelDownKeepingTableOrderOnTies) {
  const auto legend = species_legend(2, 2);  // early January, saltwater
  ASSERT_EQ(legend.size(), 10u);
  for (std::size_t r = 1; r < legend.size(); ++r) {
    EXPECT_GE(legend[r - 1].level, legend[r].level) << r;
    if (legend[r - 1].level == legend[r].level) {
      EXPECT_LT(legend[r - 1].species, legend[r].species) << "ties keep the table's order at " << r;
    }
  }
  EXPECT_STREQ(legend[0].species->name, "Sheepshead");  // 85
  // Croaker, Pompano, Spanish Mackerel, Sailfish and Tarpon all stand at 0, in table order.
  const char* zeros[] = {"Croaker", "Pompano", "Spanish Mackerel", "Sailfish", "Tarpon"};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_STREQ(legend[5 + k].species->name, zeros[k]);
    EXPECT_EQ(legend[5 + k].level, 0);
  }
  EXPECT_TRUE(species_legend(1, 100).empty());
  EXPECT_TRUE(species_legend(3, 100).empty());
}

}  // namespace
}  // namespace tw
