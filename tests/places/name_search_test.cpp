// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/name_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {
namespace {

const std::uint16_t COASTAL = gazetteer.county_group_count;

std::string code_of(std::string_view text) {
  SoundexCode code{};
  soundex_code(text, code);
  return code.data();
}

std::vector<std::string> lines_of(const SearchOutcome& outcome) {
  std::vector<std::string> lines;
  for (const SearchResult& r : outcome.results) lines.push_back(search_result_line(r));
  return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Soundex, Codes) {
  struct Case {
    const char* text;
    const char* code;
  };
  // clang-format off
  const Case cases[] = {
      {"Trenton", "T653"},
      {"Coney Island", "C524"},
      {"Kill", "K400"},
      {"Bay", "B000"},
      {"Pfister", "P236"},   // the first letter's digit suppresses the same digit after it
      {"Mill", "M400"},
      {"trenton", "T653"},
      {"Ashcraft", "A226"},  // H separates like a vowel
      {"Tymczak", "T522"},
      {"", "?000"},
      {" Bay", " 100"},
      {"....................", ".000"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(code_of(c.text), c.code) << '"' << c.text << '"';

  SoundexCode code = {'X', 'Y', 'Z', 'W', '\0'};
  EXPECT_EQ(soundex_code(std::string(31, 'a'), code), -1);
  EXPECT_STREQ(code.data(), "XYZW");  // untouched
  EXPECT_EQ(soundex_code(std::string(30, 'a'), code), 1);
}

TEST(Soundex, SoundsLikeCodesFromTheFirstLetter) {
  SoundexCode kill{}, secaucus{}, bay{}, blank_bay{}, street{};
  soundex_code("Kill", kill);
  soundex_code("Secaucus", secaucus);
  soundex_code("Bay", bay);
  soundex_code(" Bay", blank_bay);
  soundex_code("Thstreet", street);
  EXPECT_TRUE(sounds_like("#Kill Van Kull ...", kill));
  EXPECT_TRUE(sounds_like(".   Secaucus", secaucus));
  EXPECT_TRUE(sounds_like("130th Street", street));  // coded from "th Street"
  EXPECT_TRUE(sounds_like("Barnegat Light", bay));   // B000 matches every name beginning with B
  EXPECT_FALSE(sounds_like("Absecon", bay));
  EXPECT_FALSE(sounds_like("Kearny", kill));         // K650: differs at the first digit
  EXPECT_FALSE(sounds_like("Bay Head", blank_bay));  // a leading blank matches no name
  EXPECT_FALSE(sounds_like("...", bay));
}

// The search's counts depend on the gazetteer's towns; ours come from other
// sources than the lists the search was first tuned on, so the counts below
// are the ones our data gives (Bay 246, New 95 narrowed to 42, M 236) while
// the mechanisms are the same.
// The two places named Trenton come first, town before station, then the
// one whose name begins so.
TEST(SearchPlaces, TrentonFindsTwoTownsAndTheStation) {
  SearchOutcome outcome = search_places("Trenton");
  EXPECT_EQ(lines_of(outcome), (std::vector<std::string>{"Trenton, Mercer S-Y", "Trenton, Delaware River, south",
                                                         "Trenton Gardens, Mercer S-Y"}));
  EXPECT_EQ(outcome.count_after_narrowing, 3u);
  EXPECT_FALSE(outcome.more());
  EXPECT_EQ(outcome.results[1].selection, (PlaceSelection{COASTAL, 14, 11}));
  EXPECT_EQ(lines_of(search_places("  Trenton ")), lines_of(outcome)) << "blanks at the ends do not count";
}

// The list is ranked by closeness to what was typed, stations and towns
// together; a misspelt or abbreviated name finds its place.
TEST(SearchPlaces, TheClosestNameComesFirst) {
  struct Case {
    const char* typed;
    const char* first;
  };
  const Case cases[] = {
      {"Barnagat Inlet", "Barnegat Inlet, Central-Outer Coast"},
      {"Sandy Hok", "Sandy Hook, Shrewsbury River area"},
      {"Sany Hook", "Sandy Hook, Shrewsbury River area"},
      {"Mt Holly", "Mount Holly, Burlington M-N"},
      {"Seaside Heights", "Seaside Heights, Ocean R-S"},
      {"Point Pleasant Bch", "Pt Pleasant Beach, Ocean P-R"},
      {" Bay Head", "Bay Head, Ocean A-B"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = lines_of(search_places(c.typed));
    ASSERT_FALSE(lines.empty()) << c.typed;
    EXPECT_EQ(lines.front(), c.first) << c.typed;
  }
}

TEST(SearchPlaces, BayNarrowsToExactlyTwentyThreeInTheSecondPass) {
  SoundexCode code{};
  soundex_code("Bay", code);
  std::vector<SearchResult> collected = collect_sounds_like(code);
  EXPECT_EQ(collected.size(), 246u);

  // Position 1 alone leaves more than 23, so the narrowing goes on into position 2.
  std::size_t with_a =
      std::count_if(collected.begin(), collected.end(), [](const SearchResult& r) { return r.name[1] == 'a'; });
  EXPECT_GT(with_a, 23u);

  SearchOutcome outcome = search_places("Bay");
  EXPECT_EQ(outcome.results.size(), 23u);
  EXPECT_EQ(outcome.count_after_narrowing, 23u);
  EXPECT_FALSE(outcome.more());
  std::vector<std::string> lines = lines_of(outcome);
  // The pass stopped before reaching these, so they were compared at position 1 only.
  EXPECT_TRUE(contains(lines, "Barnegat Light, Ocean A-B"));
  EXPECT_TRUE(contains(lines, "Back Creek, Delaware Bay,East"));
  EXPECT_TRUE(contains(lines, "Bayonne, Hudson A-H"));
}

TEST(SearchPlaces, NewNarrowsAtTwoPositionsAndShowsTheLastTwentyThree) {
  SoundexCode code{};
  soundex_code("New", code);
  EXPECT_EQ(collect_sounds_like(code).size(), 95u);
  SearchOutcome outcome = search_places("New");
  EXPECT_EQ(outcome.count_after_narrowing, 42u);
  EXPECT_TRUE(outcome.more());
  ASSERT_EQ(outcome.results.size(), 23u);
  for (const SearchResult& r : outcome.results) EXPECT_EQ(std::string_view(r.name).substr(0, 3), "New") << r.name;
  EXPECT_EQ(search_result_line(outcome.results.back()), "New Castle, Delaware River");
}

TEST(SearchPlaces, OneLetterIsNotNarrowed) {
  SoundexCode code{};
  soundex_code("M", code);
  std::vector<SearchResult> collected = collect_sounds_like(code);
  EXPECT_EQ(collected.size(), 236u);
  SearchOutcome outcome = search_places("M");
  EXPECT_EQ(outcome.count_after_narrowing, 236u);
  EXPECT_TRUE(outcome.more());
  ASSERT_EQ(outcome.results.size(), 23u);
  EXPECT_STREQ(outcome.results.front().name, collected[236 - 23].name);
  EXPECT_STREQ(outcome.results.back().name, collected.back().name);
}

TEST(SearchPlaces, HeadingsAndSubEntriesAreFoundAsStored) {
  EXPECT_TRUE(contains(lines_of(search_places("Kill")), "#Kill Van Kull ..., Kill Van Kull & south"));
  EXPECT_TRUE(contains(lines_of(search_places("Secaucus")), ".   Secaucus, Kill Van Kull & south"));
  EXPECT_EQ(lines_of(search_places(" Bay")), lines_of(search_places("Bay")));  // blanks at the ends do not count
  for (const char* nothing : {"7th", "....................", "", "   "}) {
    EXPECT_TRUE(search_places(nothing).results.empty()) << '"' << nothing << '"';
  }
}

// The narrowing on a list made for it: 30 names, typed "Bay".
TEST(NarrowSearchResults, StopsAsSoonAsTwentyThreeRemain) {
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) names.push_back("Bo" + std::to_string(i));  // differ at position 1
  for (int i = 0; i < 26; ++i) names.push_back("Ba" + std::string(1, static_cast<char>('a' + i)));
  std::vector<SearchResult> results;
  for (const std::string& n : names) results.push_back({n.c_str(), {}, {}});

  narrow_search_results(results, "Bay");
  // Position 1 removes the four "Bo" names (26 left); position 2 removes
  // "Baa", "Bab", "Bac" and stops at 23 with "Bad" onward never compared there.
  ASSERT_EQ(results.size(), 23u);
  EXPECT_STREQ(results.front().name, "Bad");
  EXPECT_STREQ(results.back().name, "Baz");

  std::vector<SearchResult> short_list(results.begin(), results.begin() + 5);
  narrow_search_results(short_list, "Bay");
  EXPECT_EQ(short_list.size(), 5u);  // 23 or fewer are never narrowed
}

TEST(FindPlaceByName, FirstMatchInMenuOrder) {
  struct Case {
    const char* name;
    bool found;
    PlaceSelection selection;
  };
  const Case cases[] = {
      {"Trenton", true, {3, 12, 8}},  // the town comes before the station
      {"Absecon", true, {0, 0, 0}},
      {"coney island", true, {COASTAL, 0, 0}},    // ignoring case when nothing matches exactly
      {"Constable Hook", true, {COASTAL, 4, 1}},  // as displayed
      {".   Constable Hook", true, {COASTAL, 4, 1}},
      {"#Kill Van Kull ...", false, {}},  // headings are not places
      {"Kill Van Kull ...", false, {}},
      {"Atlantis", false, {}},
      {"", false, {}},
      {"  Absecon ", true, {0, 0, 0}},           // blanks at the ends do not count
      {"Mt Holly", true, {1, 7, 16}},           // abbreviations stand for their words
      {"Point Pleasant Bch", true, {5, 8, 15}},  // and the other way round
  };
  for (const Case& c : cases) {
    PlaceSelection found{99, 99, 99};
    EXPECT_EQ(find_place_by_name(c.name, found), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(found, c.selection) << c.name << " -> " << found.region_index << "," << found.area_index << ","
                                    << found.place_index;
    }
  }
}

TEST(FindPlaceByName, TideStationsOnly) {
  PlaceSelection town, station;
  ASSERT_TRUE(find_place_by_name("Waretown", town));
  ASSERT_TRUE(find_place_by_name("waretown", station, PlaceKinds::tide_stations));
  EXPECT_LT(town.region_index, COASTAL);
  EXPECT_EQ(station.region_index, COASTAL);
  EXPECT_FALSE(find_place_by_name("Barnegat Light", station, PlaceKinds::tide_stations));
  EXPECT_EQ(similar_place_names("Barnegat Lite", 5, PlaceKinds::tide_stations).size(), 3u);
}

TEST(SimilarPlaceNames, SoundAlikesFirstThenSharedLetters) {
  std::vector<std::string> trenton = similar_place_names("Trentn");
  ASSERT_GE(trenton.size(), 2u);
  EXPECT_EQ(trenton[0], "Trenton");
  EXPECT_EQ(trenton[1], "Trenton Gardens");
  EXPECT_EQ(std::count(trenton.begin(), trenton.end(), "Trenton"), 1);  // town and station, once

  EXPECT_EQ(similar_place_names("Atlantc City").front(), "Atlantic City");
  EXPECT_EQ(similar_place_names("Secaucas").front(), "Secaucus");
  EXPECT_EQ(similar_place_names("Bay").size(), 5u);
  EXPECT_EQ(similar_place_names("Bay", 2).size(), 2u);
  EXPECT_TRUE(similar_place_names("").empty());
  EXPECT_TRUE(similar_place_names("Xyzzy").empty());
}

}  // namespace
}  // namespace tw
