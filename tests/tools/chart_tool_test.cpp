// tidewicker-chart run as a program: its JSON and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chart/picture_golden.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ChartTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("chart_tool_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with fixed arguments (no shell-special characters) and TZ unset.
  ToolRun run(const std::string& arguments) {
    const fs::path out = dir_ / "stdout";
    const fs::path err = dir_ / "stderr";
    const std::string command = "cd '" + dir_.string() + "' && env -u TZ '" + TIDEWICKER_CHART_TOOL + "' " +
                                arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(ChartTool, SunAndMoonOfAJuneChart) {
  const ToolRun r = run("--at 4034,7359 --date 06-21 --json -");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["place"]["latitude"], 4034);
  EXPECT_EQ(doc["place"]["time_zone"], 5);
  EXPECT_TRUE(doc["place"]["harmonic_record"].is_null());
  EXPECT_EQ(doc["date"]["month"], 6);
  EXPECT_EQ(doc["date"]["day"], 21);
  EXPECT_EQ(doc["chart_start"], 772146000);  // 1994-06-20 21:00 UT
  ASSERT_EQ(doc["day_events"].size(), 4u);
  for (const auto& day : doc["day_events"]) {
    EXPECT_GT(day["sunrise"].get<double>(), 5.35);
    EXPECT_LT(day["sunrise"].get<double>(), 5.5);
    EXPECT_NEAR(day["sunset"].get<double>(), 20.5, 0.02);
    EXPECT_EQ(day["sun_status"], 0);
    EXPECT_TRUE(day.contains("moon_status"));
  }
  const auto& times = doc["column_times"];
  ASSERT_EQ(times.size(), 638u);
  EXPECT_EQ(times[0], "17:00");
  EXPECT_EQ(times[70], "0:00");
  EXPECT_EQ(times[637], "8:42");
  EXPECT_FALSE(doc.contains("tide_heights"));
  EXPECT_TRUE(r.err.empty());
}

TEST_F(ChartTool, CoordinatesNameTheirHemispheres) {
  const std::pair<const char*, const char*> cases[] = {
      {"4034,7359", "40\u00b034' N, 73\u00b059' W"},
      {"-3330,-1005,-1", "33\u00b030' S, 10\u00b005' E"},
      {"-30,0", "0\u00b030' S, 0\u00b000' W"},
      // Decimal degrees, east positive, rounded to whole minutes.
      {"39.76,-74.10", "39\u00b046' N, 74\u00b006' W"},
      {"-33.5,10.0833,-1", "33\u00b030' S, 10\u00b005' E"},
      {"40.5,-74", "40\u00b030' N, 74\u00b000' W"},
  };
  for (const auto& [at, name] : cases) {
    const ToolRun r = run(std::string("--at ") + at + " --date 06-21 --json -");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["place"]["name"], nlohmann::json::parse(std::string("\"") + name + "\""))
        << at;
  }
}

TEST_F(ChartTool, FullMoonIsTheBrightestOfItsNeighbours) {
  const ToolRun r = run("--at 4034,7359 --date 06-23 --json -");  // full Moon on the 23rd
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto days = nlohmann::json::parse(r.out)["day_events"];
  const auto percent = [&](int i) { return days[i]["illumination_percent"].get<double>(); };
  EXPECT_GT(percent(1), percent(0));
  EXPECT_GT(percent(1), percent(2));
}

TEST_F(ChartTool, TideOfSandyHook) {
  const ToolRun r = run("--at 4028,7401 --tide 3 --date 06-21 --json out.json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  const auto doc = nlohmann::json::parse(slurp(dir_ / "out.json"));
  EXPECT_EQ(doc["place"]["harmonic_record"], 3);
  EXPECT_EQ(doc["place"]["tide_time_offset"], 0);
  EXPECT_EQ(doc["place"]["tide_height_percent"], 100);
  const auto heights = doc["tide_heights"].get<std::vector<double>>();
  ASSERT_EQ(heights.size(), 638u);
  const double mean = std::accumulate(heights.begin(), heights.end(), 0.0) / heights.size();
  EXPECT_NEAR(mean, 2.5, 0.5);
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_GT(*high, 5.0);
  EXPECT_LT(*low, 0.5);
  // High water falls some 7 1/2 to 8 hours after the Moon crosses the
  // meridian; on 21 June the Moon crossed below at about 11:10 EDT.
  const auto times = doc["column_times"];
  std::vector<std::string> highs;
  for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
    if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) highs.push_back(times[i]);
  }
  EXPECT_EQ(highs.size(), 6u);
  EXPECT_NE(std::find(highs.begin(), highs.end(), "19:00"), highs.end()) << ::testing::PrintToString(highs);
}

TEST_F(ChartTool, OffsetAndPercentAreEchoedAndShiftTheTide) {
  const ToolRun reference = run("--at 4028,7401 --tide 3 --date 06-21 --json -");
  const ToolRun shifted = run("--at 4028,7401 --tide 3,-100,80 --date 06-21 --json -");
  ASSERT_EQ(shifted.exit_code, 0) << shifted.err;
  const auto a = nlohmann::json::parse(reference.out)["tide_heights"].get<std::vector<double>>();
  const auto doc = nlohmann::json::parse(shifted.out);
  EXPECT_EQ(doc["place"]["tide_time_offset"], -100);
  EXPECT_EQ(doc["place"]["tide_height_percent"], 80);
  const auto b = doc["tide_heights"].get<std::vector<double>>();
  EXPECT_NEAR(b[0], a[10], 0.01);  // one hour earlier, ratio not applied
}

TEST_F(ChartTool, RefusesBadArguments) {
  struct Case {
    const char* arguments;
    const char* names;  // what the message must mention
  };
  const Case cases[] = {
      {"--at 4034,7359 --date 13-01 --json out.json", "--date"},
      {"--at 4034,7359 --date 04-31 --json out.json", "--date"},
      {"--at 4034,7359 --date 0621 --json out.json", "--date"},
      {"--at 4060,7359 --date 06-21 --json out.json", "--at"},
      {"--at 4034,7390 --date 06-21 --json out.json", "--at"},
      {"--at 4034 --date 06-21 --json out.json", "--at"},
      {"--at 4034,7359,x --date 06-21 --json out.json", "--at"},
      {"--at 95.0,-74.1 --date 06-21 --json out.json", "--at"},
      {"--at 40.5,-181.0 --date 06-21 --json out.json", "--at"},
      {"--at 40.5,-74.1e1 --date 06-21 --json out.json", "--at"},
      {"--at 40.,-74.1 --date 06-21 --json out.json", "--at"},
      {"--at 4034,7359 --tide 7 --date 06-21 --json out.json", "--tide"},
      {"--at 4034,7359 --tide 0 --date 06-21 --json out.json", "--tide"},
      {"--at 4034,7359 --tide 3,160 --date 06-21 --json out.json", "--tide"},
      {"--at 4034,7359 --tide 3,1700 --date 06-21 --json out.json", "--tide"},
      {"--at 4034,7359 --json out.json", "--date"},
      {"--date 06-21 --json out.json", "--at"},
      {"--at 4034,7359 --date 06-21 --bogus --json out.json", "--bogus"},
      {"--at 4034,7359 --date 06-21", "--json"},
      {"--at 4034,7359 --place Trenton --date 06-21 --json out.json", "--at"},  // exactly one place
      {"--place Trenton --select 0,0,0 --date 06-21 --json out.json", "--select"},
      {"--place Trenton --tide 3 --date 06-21 --json out.json", "--tide"},
      {"--select 0,0 --date 06-21 --json out.json", "--select"},
      {"--select 0,0,-1 --date 06-21 --json out.json", "--select"},
      {"--select 0,0,999 --date 06-21 --json out.json", "--select"},
      {"--place Trenton --date 06-21 --view tide --json out.json", "--view"},  // a town has no tide
      {"--place Trenton --date 06-21 --view sideways --json out.json", "--view"},
      {"--place Trenton --date 06-21 --height 300 --json out.json", "--height"},
      {"--place Trenton --date 06-21 --print 124 --out out.json", "--print"},
      {"--place Trenton --date 06-21 --print 46", "--out"},
      {"--place Trenton --date 06-21 --out out.json", "--print"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 2) << c.arguments;
    EXPECT_TRUE(r.out.empty()) << c.arguments;
    EXPECT_FALSE(fs::exists(dir_ / "out.json")) << c.arguments;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.arguments << ": " << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.arguments << ": " << r.err;
  }
}

TEST_F(ChartTool, HelpAndVersion) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--at", "--tide", "--place", "--select", "--view", "--height", "--date", "--json", "--png",
                             "--print", "--out", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ToolRun version = run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("tidewicker-chart ", 0), 0u) << version.out;
}

// The picture of a chart as the program's screen shows it.
::testing::AssertionResult same_picture(const fs::path& png, const std::string& golden) {
  int w = 0, h = 0, gw = 0, gh = 0;
  const auto drawn = tw::testing::read_png_rgb(png, w, h);
  const auto expected = tw::testing::read_png_rgb(fs::path(TIDEWICKER_CHART_GOLDEN_DIR) / golden, gw, gh);
  if (drawn.empty() || expected.empty()) return ::testing::AssertionFailure() << "cannot read " << png << " or " << golden;
  if (w != gw || h != gh) return ::testing::AssertionFailure() << png << " is " << w << " x " << h;
  if (drawn != expected) return ::testing::AssertionFailure() << png << " differs from " << golden;
  return ::testing::AssertionSuccess();
}

TEST_F(ChartTool, PicturesOfGazetteerPlaces) {
  struct Case {
    const char* arguments;
    const char* golden;
  };
  const Case cases[] = {
      {"--place \"Sandy Hook\" --date 06-21 --png c.png", "sandy_hook_0621_480.png"},
      {"--place Trenton --date 10-30 --height 350 --png c.png", "trenton_1030_350.png"},
      {"--place \"cape may harbor\" --date 01-15 --height 200 --png c.png", "cape_may_harbor_0115_200.png"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.arguments);
    ASSERT_EQ(r.exit_code, 0) << c.arguments << ": " << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(same_picture(dir_ / "c.png", c.golden)) << c.arguments;
  }
}

TEST_F(ChartTool, ChartNumbersOfTheWalk) {
  const ToolRun r = run("--place \"Sandy Hook\" --date 06-21 --json -");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["place"]["name"], "Sandy Hook");
  EXPECT_EQ(doc["place"]["harmonic_record"], 3);
  EXPECT_EQ(doc["chart_view"], 3);
  EXPECT_EQ(doc["day_labels"], nlohmann::json::array({"", "am Tue Jun 21 pm", "am Wed Jun 22 pm", ""}));
  EXPECT_EQ(doc["moon_text"], "Moon is nearest and 85% illuminated   \u2502   Moon is 93% illuminated");
  const auto raw = doc["activity_raw"].get<std::vector<double>>();
  const auto curve = doc["activity_curve"].get<std::vector<double>>();
  ASSERT_EQ(raw.size(), 640u);
  ASSERT_EQ(curve.size(), 640u);
  EXPECT_EQ(raw[0], 0.0);
  EXPECT_EQ(raw[639] >= 0.0, true);
  for (const std::size_t end : {0u, 1u, 638u, 639u}) EXPECT_EQ(curve[end], 0.0) << end;
  EXPECT_GT(*std::max_element(curve.begin(), curve.end()), 50.0);
  EXPECT_EQ(doc["tide_heights"].size(), 638u);

  // The same station in its species view: no tide bonuses, 1.5 times the scale.
  const ToolRun species = run("--place \"Sandy Hook\" --date 06-21 --view species --json -");
  ASSERT_EQ(species.exit_code, 0) << species.err;
  const auto s = nlohmann::json::parse(species.out);
  EXPECT_EQ(s["chart_view"], 2);
  const auto species_raw = s["activity_raw"].get<std::vector<double>>();
  EXPECT_LT(std::accumulate(species_raw.begin(), species_raw.end(), 0.0), std::accumulate(raw.begin(), raw.end(), 0.0));
  EXPECT_EQ(nlohmann::json::parse(run("--place Trenton --date 06-21 --view plain --json -").out)["chart_view"], 1);
  EXPECT_EQ(nlohmann::json::parse(run("--place Trenton --date 06-21 --json -").out)["chart_view"], 0);
}

TEST_F(ChartTool, SelectDesignatesAPlaceByItsMenuIndexes) {
  const ToolRun by_name = run("--place \"Sandy Hook\" --date 06-21 --json -");
  const auto named = nlohmann::json::parse(by_name.out);
  // The coastal regions follow the county groups; Sandy Hook is row 6 of region 9.
  const int coastal = 7;
  const ToolRun by_index = run("--select " + std::to_string(coastal) + ",8,6 --date 06-21 --json -");
  ASSERT_EQ(by_index.exit_code, 0) << by_index.err;
  EXPECT_EQ(nlohmann::json::parse(by_index.out)["place"], named["place"]);
  EXPECT_EQ(run("--select 0,0,0 --date 06-21 --json -").exit_code, 0);
}

TEST_F(ChartTool, UnknownPlaceNamesSimilarOnes) {
  const ToolRun r = run("--place \"Sandy Hok\" --date 06-21 --json out.json");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("\"Sandy Hook\""), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));
}

TEST_F(ChartTool, PrintWritesThePrintersBytes) {
  const ToolRun r = run("--place Trenton --date 10-30 --height 350 --print 46 --out chart.prn");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string printed = slurp(dir_ / "chart.prn");
  // Epson MX-80 on the 350-line screen: 72 bands of 360 columns between the job's start and end.
  ASSERT_EQ(printed.size(), 3u + 72 * (4 + 360 + 2) + 5);
  EXPECT_EQ(printed.substr(0, 3), "\x1b\x41\x08");
  EXPECT_NE(printed.find_first_not_of(std::string("\0", 1), 7), std::string::npos);

  const ToolRun full = run("--place Trenton --date 10-30 --print 46 --out /dev/full");
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_NE(full.err.find("0x204"), std::string::npos) << full.err;
  const ToolRun nowhere = run("--place Trenton --date 10-30 --print 46 --out no-such-dir/chart.prn");
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.err.find("no-such-dir/chart.prn"), std::string::npos) << nowhere.err;
}

// A simple decoder of the PCL raster rows: the HP LaserJet stream of a chart
// turns back into the chart's bright pixels.  The chart is printed turned a
// quarter turn, 1200 rows for the screen's 640 columns (1875 dots per 1000
// pixels) and 900 dots for its 350 lines (2571 per 1000): printer row r
// shows screen column (1199 - r) x 1000 / 1875 and dot c of a row screen
// line c x 1000 / 2571, each to the nearest whole number (the last dot
// stays on the last line).
TEST_F(ChartTool, LaserJetRasterRowsDecodeToTheChartsBrightPixels) {
  const ToolRun r =
      run("--place 'Sandy Hook' --date 06-21 --height 350 --png chart.png --print 56 --out chart.prn");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string printed = slurp(dir_ / "chart.prn");
  std::vector<std::string> rows;
  for (std::size_t at = printed.find("\x1b*b"); at != std::string::npos; at = printed.find("\x1b*b", at)) {
    std::size_t end = at + 3;
    while (end < printed.size() && std::isdigit(static_cast<unsigned char>(printed[end]))) ++end;
    ASSERT_LT(end, printed.size());
    ASSERT_EQ(printed[end], 'W');
    const std::size_t count = std::stoul(printed.substr(at + 3, end - at - 3));
    rows.push_back(printed.substr(end + 1, count));
    at = end + 1 + count;
  }
  ASSERT_EQ(rows.size(), 1200u);

  int width = 0, height = 0;
  const auto rgb = tw::testing::read_png_rgb(dir_ / "chart.png", width, height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 350);
  auto bright = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
    const tw::platform::Rgb c{rgb[at], rgb[at + 1], rgb[at + 2]};
    const auto& palette = tw::platform::EGA_PALETTE;
    const auto index = std::find(palette.begin(), palette.end(), c) - palette.begin();
    return index >= 8;
  };
  int agree = 0, dots = 0, inked = 0;
  for (int row = 0; row < 1200; ++row) {
    ASSERT_EQ(rows[static_cast<std::size_t>(row)].size(), 113u);
    for (int c = 0; c < 900; ++c) {
      const auto byte = static_cast<unsigned char>(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c / 8)]);
      const bool ink = (byte >> (7 - c % 8)) & 1;
      inked += ink;
      agree += ink == bright(((1199 - row) * 1000 + 937) / 1875, std::min((c * 1000 + 1285) / 2571, 349));
      ++dots;
    }
  }
  EXPECT_GT(inked, dots / 20) << "the chart's bright parts are printed";
  EXPECT_EQ(agree, dots) << agree << " of " << dots << " dots agree with the screen";
}

}  // namespace
