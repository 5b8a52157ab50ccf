// SPDX-License-Identifier: GPL-2.0-or-later
// The NOAA station generator's checks, on copies of data/noaa_stations.tsv
// that break one rule each: the build must refuse them with a line naming
// the file, the line and the rule, and leave no table behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every part, the empty ones at the end too.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find(separator, at)) != std::string::npos; at = end + 1) {
    parts.push_back(text.substr(at, end - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

std::string join(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? "" : std::string(1, separator)) + parts[k];
  return text;
}

// The data file as lines of fields; a change edits them.
using Table = std::vector<std::vector<std::string>>;

class NoaaStationGen : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("noaa_station_gen_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    load();
  }

  void load() {
    table_.clear();
    for (const std::string& line : split(read_text(fs::path(DATA_DIR) / "noaa_stations.tsv"), '\n')) {
      if (!line.empty()) table_.push_back(split(line, '\t'));
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The line and column of the station `id` and the column `name`.
  std::string& field(const std::string& id, const std::string& name) {
    std::size_t header = 0;
    while (table_[header][0].rfind("#", 0) == 0) ++header;
    std::size_t column = 0;
    while (table_[header][column] != name) ++column;
    for (auto& row : table_) {
      if (row[0] == id) return row[column];
    }
    throw std::invalid_argument(id);
  }

  // Runs the generator on the table: its exit status and its messages.
  int generate(std::string& messages) {
    std::vector<std::string> lines;
    for (const auto& row : table_) lines.push_back(join(row, '\t'));
    std::ofstream(dir_ / "noaa.tsv") << join(lines, '\n') << '\n';
    const fs::path out = dir_ / "tables.cpp";
    std::ofstream(out) << "old";  // a failed run removes an older table
    const std::string command = "'" + std::string(NOAA_STATION_GEN_PATH) + "' stations '" + (dir_ / "noaa.tsv").string() +
                                "' '" + std::string(DATA_DIR) + "/tide_stations.tsv' '" + out.string() + "' 2>'" +
                                (dir_ / "messages").string() + "'";
    const int status = std::system(command.c_str());
    messages = read_text(dir_ / "messages");
    if (status != 0) {
      EXPECT_FALSE(fs::exists(out)) << messages;
    }
    return status;
  }

  fs::path dir_;
  Table table_;
};

TEST_F(NoaaStationGen, TheDataFileMakesTables) {
  std::string messages;
  EXPECT_EQ(generate(messages), 0) << messages;
  EXPECT_NE(read_text(dir_ / "tables.cpp").find("\"8531680\", \"Sandy Hook\""), std::string::npos);
}

TEST_F(NoaaStationGen, RefusesAFileThatBreaksARule) {
  struct Case {
    const char* rule;
    std::function<void(NoaaStationGen&)> change;
  };
  const Case cases[] = {
      {"column 20 must be constituent M2", [](NoaaStationGen& t) { std::swap(t.field("id", "M2"), t.field("id", "S2")); }},
      {"reference 8536449 must be a harmonic station",
       [](NoaaStationGen& t) { t.field("8533141", "reference") = "8536449"; }},  // a subordinate station
      {"row 9.6 belongs to another station already", [](NoaaStationGen& t) { t.field("8536449", "rows") = "9.6"; }},
      {"row 11.9 is a heading", [](NoaaStationGen& t) { t.field("8536449", "rows") = "11.9"; }},
      {"row 11.99 is no tide-station row", [](NoaaStationGen& t) { t.field("8536449", "rows") = "11.99"; }},
      {"M3 \"0.01/360\" must be AMPLITUDE/PHASE", [](NoaaStationGen& t) { t.field("8531680", "M3") = "0.01/360"; }},
      {"mllw", [](NoaaStationGen& t) { t.field("8531680", "mllw") = ""; }},
      {"MLLW <= MLW <= MSL", [](NoaaStationGen& t) { t.field("8531680", "msl") = "0.5"; }},
      {"time_high", [](NoaaStationGen& t) { t.field("8536449", "time_high") = "1:09"; }},
      {"height_type \"percent\"", [](NoaaStationGen& t) { t.field("8536449", "height_type") = "percent"; }},
  };
  for (const Case& c : cases) {
    load();
    c.change(*this);
    std::string messages;
    EXPECT_NE(generate(messages), 0) << c.rule;
    EXPECT_NE(messages.find(c.rule), std::string::npos) << c.rule << ": " << messages;
    EXPECT_NE(messages.find("noaa.tsv:"), std::string::npos) << messages;
  }
}

}  // namespace
