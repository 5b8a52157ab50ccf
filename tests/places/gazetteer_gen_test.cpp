// SPDX-License-Identifier: GPL-2.0-or-later
// The gazetteer generator's checks, on a small fixture of four data files
// (tests/places/fixtures/gazetteer): each case breaks one rule on one line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/gazetteer_source.h"

namespace tw::gazetteer_gen {
namespace {

const std::string FIXTURES = std::string(PLACES_FIXTURES_DIR) + "/gazetteer/";

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

DataFiles fixture() {
  return {{"coastal_regions.tsv", read_text(FIXTURES + "coastal_regions.tsv")},
          {"tide_stations.tsv", read_text(FIXTURES + "tide_stations.tsv")},
          {"county_groups.tsv", read_text(FIXTURES + "county_groups.tsv")},
          {"towns.tsv", read_text(FIXTURES + "towns.tsv")}};
}

// Replaces line `line` (from 1) of the text.
void replace_line(std::string& text, int line, const std::string& content) {
  std::size_t begin = 0;
  for (int i = 1; i < line; ++i) begin = text.find('\n', begin) + 1;
  std::size_t end = text.find('\n', begin);
  text.replace(begin, end - begin, content);
}

DataFile& file_named(DataFiles& files, const std::string& path) {
  for (DataFile* f : {&files.coastal_regions, &files.tide_stations, &files.county_groups, &files.towns}) {
    if (f->path == path) return *f;
  }
  throw std::invalid_argument(path);
}

std::vector<std::string> errors_of(const DataFiles& files) {
  GazetteerSource source;
  std::vector<std::string> errors;
  bool loaded = load_gazetteer_source(files, source, errors);
  EXPECT_EQ(loaded, errors.empty());
  return errors;
}

TEST(GazetteerGen, FixtureLoadsAndEmitsTables) {
  GazetteerSource source;
  std::vector<std::string> errors;
  ASSERT_TRUE(load_gazetteer_source(fixture(), source, errors)) << errors.front();
  ASSERT_EQ(source.regions.size(), 1u);
  EXPECT_EQ(source.regions[0].stations.size(), 4u);
  ASSERT_EQ(source.groups.size(), 1u);
  EXPECT_EQ(source.groups[0].areas.size(), 2u);
  std::string tables = emit_gazetteer_tables(source);
  EXPECT_NE(tables.find("{\"#Inner Creek ...\", 0, 0, 0, 0}"), std::string::npos);
  EXPECT_NE(tables.find("{\"Test Bay\", &harmonic_stations[2], region_1_stations, 5, 4}"), std::string::npos);
  EXPECT_NE(tables.find("{\"Birch D-F\", group_1_area_2_towns, 2, 5}"), std::string::npos);
}

TEST(GazetteerGen, EachBrokenRuleIsReportedWithFileAndLine) {
  const std::string S = "tide_stations.tsv", T = "towns.tsv", R = "coastal_regions.tsv", G = "county_groups.tsv";
  struct Case {
    std::string file;
    int line;
    std::string content;
    std::string rule;  // a part of the message
    int reported = 0;  // the line the message names, when not `line`
  };
  const std::vector<Case> cases = {
      {S, 2, "1\tTest Bay\t0\tOuter Point Of The Long Bar\t4034\t7359\t-6\t100\tt", "longer than 25 characters"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tCedar Run Heights Sth\t3940\t7420\tt", "longer than 19 characters"},
      {R, 2, "1\tTest Bay And The Long Shore\t3\t5\t4", "longer than 21 characters"},
      {G, 2, "1\tAlder - Birch And Other Wood\t5\t2", "longer than 21 characters"},
      {T, 3, "1\tAlder - Birch\t1\tAlderwoods A-C\t1\tCedar Run\t3940\t7420\tt",
       "area_name \"Alderwoods A-C\" differs"},
      {T, 2, "1\tAlder - Birch\t1\tAlderwoodsy A-C\t0\tAbsecon\t3926\t7430\tt", "longer than 14 characters"},
      {S, 2, "1\tTest Bay\t0\tOuter Point\t4060\t7359\t-6\t100\tt", "minutes above 59"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tCedar Run\t3940\t7475\tt", "minutes above 59"},
      {S, 2, "1\tTest Bay\t0\tOuter Point\t4034\t7359\t-175\t100\tt", "tide_time_offset -175"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tCedar Run\t3759\t7420\tt", "outside the box"},
      {S, 5, "1\tTest Bay\t3\tFar Shoal\t3918\t7601\t-134\t105\tt", "outside the box"},
      {S, 3, "1\tTest Bay\t1\t#Inner Creek\t0\t0\t0\t0\th", "heading row must end in \" ...\""},
      {S, 3, "1\tTest Bay\t1\t#Inner Creek ...\t4039\t0\t0\t0\th", "all-zero"},
      {S, 4, "1\tTest Bay\t2\t.  Upper Landing\t4039\t7405\t-24\t99\tt", "sub-entry must be"},
      {S, 2, "1\tTest Bay\t0\t.   Outer Point\t4034\t7359\t-6\t100\tt", "sub-entry without a heading"},
      {S, 5, "1\tTest Bay\t3\tFar Shoal\t3918\t7523\t-134\t0\tt", "tide_height_percent 0"},
      {S, 5, "2\tTest Bay\t0\tFar Shoal\t3918\t7523\t-134\t105\tt", "not in the coastal regions file"},
      {S, 5, "1\tTest Bay\t4\tFar Shoal\t3918\t7523\t-134\t105\tt", "row numbers must run 0, 1, 2"},
      {S, 5, "1\tTest Bay\t3\tFar Shoal\t39x8\t7523\t-134\t105\tt", "latitude is not a 16-bit whole number"},
      {S, 1, "region\tregion_name\trow\tname\tlat\tlongitude\ttide_time_offset\ttide_height_percent",
       "lacks the column \"latitude\""},
      {R, 2, "1\tTest Bay\t3\t5\t5", "has 4 station rows in tide_stations.tsv, not 5"},
      {R, 2, "1\tTest Bay\t7\t5\t4", "harmonic_record 7 is not 1 to 6"},
      {R, 2, "1\tTest Bay\t3\t4\t4", "time_zone 4 is not 5 to 10"},
      {R, 2, "1\tTest Bay\t3\t5\t24", "station_rows 24 is not 1 to 23"},
      {G, 2, "1\tAlder - Birch\t5\t22", "area_count 22 is not 1 to 21"},
      {G, 2, "1\tAlder - Birch\t5\t3", "has 2 areas in towns.tsv, not 3"},
      {G, 2, "1\tAlder - Cedar\t5\t2", "should be named after its first and last counties"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tAardvark\t3940\t7420\tt", "out of alphabetical order"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tBrook\t3940\t7420\tt", "ends with a town of another letter", 2},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\t#Cedar Run\t3940\t7420\tt", "must not begin with '#'"},
      {T, 4, "1\tAlder - Birch\t3\tBirch D-F\t0\tDover\t4053\t7433\tt", "area numbers must run 1, 2, 3"},
      {T, 4, "1\tAlder - Birch\t2\tBirch-D-F\t0\tDover\t4053\t7433\tt", "letter range"},
      {T, 3, "1\tAlder - Birch\t1\tAlder A-C\t1\tCedar Run\t3940", "has 7 fields; the header names 9"},
  };
  for (const Case& c : cases) {
    DataFiles files = fixture();
    replace_line(file_named(files, c.file).text, c.line, c.content);
    std::vector<std::string> errors = errors_of(files);
    const std::string where = c.file + ":" + std::to_string(c.reported ? c.reported : c.line) + ": ";
    bool found = false;
    for (const std::string& e : errors) found |= e.starts_with(where) && e.find(c.rule) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << where << "..." << c.rule << "\"; got "
                       << (errors.empty() ? std::string("no error") : errors.front());
  }
}

TEST(GazetteerGen, ListsLongerThanAMenuAreRejected) {
  DataFiles files = fixture();
  std::string& towns = files.towns.text;
  for (int i = 0; i < 22; ++i)
    towns += "1\tAlder - Birch\t2\tBirch D-F\t" + std::to_string(i + 2) + "\tFox\t4049\t7400\tt\n";
  std::vector<std::string> errors = errors_of(files);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("\"Birch D-F\" has more than 23 towns"), std::string::npos) << errors.front();
}

// The build step itself: a bad row fails it with the file and the line,
// and leaves no table behind.
TEST(GazetteerGen, BadRowFailsTheBuildStep) {
  std::string directory = (std::filesystem::temp_directory_path() / "gazetteer-gen-XXXXXX").string();
  ASSERT_NE(::mkdtemp(directory.data()), nullptr);
  const std::filesystem::path output = std::filesystem::path(directory) / "gazetteer_tables.cpp";
  std::ofstream(output) << "stale";
  std::string command = std::string(GAZETTEER_GEN_PATH) + " " + FIXTURES + "coastal_regions.tsv " + FIXTURES +
                        "tide_stations.tsv " + FIXTURES + "county_groups.tsv " + FIXTURES + "bad_towns.tsv " +
                        output.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string messages;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) messages += buffer;
  int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(messages.find(FIXTURES + "bad_towns.tsv:3: minutes above 59 in latitude 3961"), std::string::npos)
      << messages;
  EXPECT_FALSE(std::filesystem::exists(output));
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tw::gazetteer_gen
