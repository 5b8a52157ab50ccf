// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-chart run as a program: its JSON and its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chart/picture_golden.h"
#include "tests/broken_output.h"
#include "tests/support/kill_at_step.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tw::testing::slurp;
using tw::testing::ToolRun;

constexpr const char* NO_UNPRIVILEGED_RUNS =
    "running as root, and no user \"nobody\" who may run the tool here (the user or setpriv is missing, or a folder "
    "above the build tree is closed to others): permissions do not bind root";

// The words of a shell command that set its environment.
std::string environment_words(const std::vector<std::string>& variables) {
  std::string words = "env";
  for (const std::string& v : variables) words += " '" + v + "'";
  return words + " ";
}

std::size_t lines_in(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class ChartTool : public tw::testing::ToolTest {
 protected:
  ChartTool() : ToolTest(TIDEWICKER_CHART_TOOL) {}
};

TEST_F(ChartTool, SunAndMoonOfAJuneChart) {
  const ToolRun r = run("--at 4034,7359 --date 06-21 --year 1994 --json -");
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
    const ToolRun r = run(std::string("--at ") + at + " --date 06-21 --year 1994 --json -");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["place"]["name"], nlohmann::json::parse(std::string("\"") + name + "\""))
        << at;
  }
}

TEST_F(ChartTool, FullMoonIsTheBrightestOfItsNeighbours) {
  const ToolRun r = run("--at 4034,7359 --date 06-23 --year 1994 --json -");  // full Moon on the 23rd
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto days = nlohmann::json::parse(r.out)["day_events"];
  const auto percent = [&](int i) { return days[i]["elongation_percent"].get<double>(); };
  EXPECT_GT(percent(1), percent(0));
  EXPECT_GT(percent(1), percent(2));
}

TEST_F(ChartTool, TideOfSandyHook) {
  const ToolRun r = run("--at 4028,7401 --tide 3 --date 06-21 --year 1994 --json out.json");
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
  const ToolRun reference = run("--at 4028,7401 --tide 3 --date 06-21 --year 1994 --json -");
  const ToolRun shifted = run("--at 4028,7401 --tide 3,-100,80 --date 06-21 --year 1994 --json -");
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
      {"--at 9000,7359 --date 06-21 --json out.json", "--at"},    // beyond 89 59
      {"--at 4034,18000 --date 06-21 --json out.json", "--at"},   // beyond 179 59
      {"--at 4034,-18000 --date 06-21 --json out.json", "--at"},
      {"--at 4034,7359,13 --date 06-21 --json out.json", "--at"},  // zones -12 to 12
      {"--at 4034,7359,-13 --date 06-21 --json out.json", "--at"},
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
      {"--at 4034,7359 --date someday --json out.json", "--date someday"},
      {"--at 4034,7359 --date + --json out.json", "--date +"},
      {"--at 4034,7359 --date +-3 --json out.json", "--date +-3"},
      {"--at 4034,7359 --date -3 --json out.json", "--date -3"},
      {"--at 4034,7359 --date +99999 --json out.json", "--date +99999"},  // past 2100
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
      {"--place Trenton --date 06-21 --svg out.json --scale 2", "--scale"},  // only with --png
      {"--place Trenton --date 06-21 --png out.json --scale 5", "--scale"},
      {"--place Trenton --date 06-21 --svg out.json --palette neon", "--palette"},
      {"--place Trenton --date 06-21 --json out.json --palette paper", "--palette"},  // no picture to colour
      {"--place Trenton --date 06-21 --print 'lab/printer'", "--print"},  // not a queue's name
      {"--place Trenton --date 2026-02-29 --json out.json", "--date"},  // 2026 is no leap year
      {"--place Trenton --year 2026 --date 02-29 --json out.json", "--date"},
      {"--place Trenton --date 1899-06-21 --json out.json", "--date"},
      {"--place Trenton --date 2024-06-21 --year 2026 --json out.json", "--year"},
      {"--place Trenton --year 2101 --date 06-21 --json out.json", "--year"},
      {"--place Trenton --year 26 --date 06-21 --json out.json", "--year"},
      {"--constituents out.json --date 06-21", "--constituents"},
      {"--place Trenton --date 06-21 --tides 1995 --json out.json", "--tides"},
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

// A date names its year, or takes the prediction year: --year, else
// TIDEWICKER_YEAR, else the clock's (2026 here, see TOOL_TEST_NOW); 29
// February only exists in a leap year.  Without --date, and for today,
// tomorrow, +N and weekdays, the day counts from the clock's month and day
// in the prediction year, at the place.
TEST_F(ChartTool, TheDateAndItsYear) {
  struct Case {
    const char* arguments;
    const char* environment;
    const char* label;  // the chosen date's day label
    int year;
  };
  const Case cases[] = {
      {"", "", "am Tue Nov 03 pm", 2026},
      {"--date today", "", "am Tue Nov 03 pm", 2026},
      {"--date TOMORROW", "", "am Wed Nov 04 pm", 2026},
      {"--date +3", "", "am Fri Nov 06 pm", 2026},
      {"--date +0", "", "am Tue Nov 03 pm", 2026},
      {"--date sat", "", "am Sat Nov 07 pm", 2026},
      {"--date Saturday", "", "am Sat Nov 07 pm", 2026},
      {"--date tue", "", "am Tue Nov 03 pm", 2026},  // today is the next Tuesday
      {"--date +58", "", "am Thu Dec 31 pm", 2026},
      {"--date +59", "", "am Fri Jan 01 pm", 2027},
      {"--date 06-21", "", "am Sun Jun 21 pm", 2026},
      {"--date 06-21 --year 1994", "", "am Tue Jun 21 pm", 1994},
      {"--year 1994", "", "am Thu Nov 03 pm", 1994},
      {"--year 1994 --date sat", "", "am Sat Nov 05 pm", 1994},
      {"--date 06-21", "TIDEWICKER_YEAR=1994", "am Tue Jun 21 pm", 1994},
      {"--date 2026-06-21", "TIDEWICKER_YEAR=1994", "am Sun Jun 21 pm", 2026},  // the variable is a default
      {"--date 06-21 --year 2026", "TIDEWICKER_YEAR=1994", "am Sun Jun 21 pm", 2026},
      {"--date 2024-02-29", "", "am Thu Feb 29 pm", 2024},
      {"--year 2024 --date 02-29", "", "am Thu Feb 29 pm", 2024},
      {"--date 1900-03-01", "", "am Thu Mar 01 pm", 1900},
      {"--date 2100-12-31", "", "am Fri Dec 31 pm", 2100},
      // At 22:00 on 3 November in New Jersey it is still the 3rd there.
      {"", "TIDEWICKER_NOW=2026-11-04T03:00Z", "am Tue Nov 03 pm", 2026},
      {"", "TIDEWICKER_NOW=2026-11-04T03:00Z TZ=UTC", "am Tue Nov 03 pm", 2026},
      // The clock past the years that can be chosen: the last of them.
      {"", "TIDEWICKER_NOW=2101-03-01T12:00Z", "am Mon Mar 01 pm", 2100},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_with(c.environment, std::string("--place Trenton ") + c.arguments + " --json -");
    ASSERT_EQ(r.exit_code, 0) << c.arguments << " " << c.environment << ": " << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["date"]["year"], c.year) << c.arguments << " " << c.environment;
    EXPECT_EQ(doc["day_labels"][1], c.label) << c.arguments << " " << c.environment;
  }
  // The place's own clock: at 16:00 UT on 3 November it is the 4th ten hours east.
  const ToolRun east = run_with("TIDEWICKER_NOW=2026-11-03T16:00Z", "--at 4034,-15000,-10 --json -");
  ASSERT_EQ(east.exit_code, 0) << east.err;
  EXPECT_EQ(nlohmann::json::parse(east.out)["day_labels"][1], "am Wed Nov 04 pm");
}

// Settings of the environment that name no year or time, and a day past
// the years that can be chosen, are refused with one line naming them.
TEST_F(ChartTool, RefusesSettingsThatNameNoDay) {
  struct Case {
    const char* arguments;
    const char* environment;
    const char* named;
  };
  const Case cases[] = {
      {"--date tomorrow", "TIDEWICKER_NOW=2100-12-31T20:00Z", "--date tomorrow"},
      {"--date 06-21", "TIDEWICKER_YEAR=20x6", "TIDEWICKER_YEAR=20x6"},
      {"--date 06-21", "TIDEWICKER_NOW=yesterday", "TIDEWICKER_NOW=yesterday"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_with(c.environment, std::string("--place Trenton ") + c.arguments + " --json out.json");
    EXPECT_EQ(r.exit_code, 2) << c.arguments;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.arguments << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.json")) << c.arguments;
  }
}

// A chart of 31 December runs into the next year: its days, clock and tide
// go on across midnight, the tide without a jump (NOAA's passing from the
// year's table to the next one's).
TEST_F(ChartTool, ChartAcrossTheNewYear) {
  const ToolRun r = run("--place \"Sandy Hook\" --date 2026-12-31 --json -");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["day_labels"], nlohmann::json::array({"", "am Thu Dec 31 pm", "am Fri Jan 01 pm", ""}));
  EXPECT_EQ(doc["chart_start"], 1798664400);  // 2026-12-30 21:00 UT
  const auto times = doc["column_times"];
  EXPECT_EQ(times[0], "16:00");
  EXPECT_EQ(times[320], "0:00");  // midnight into 1 January 2027
  EXPECT_EQ(times[637], "7:42");
  for (const auto& day : doc["day_events"]) {
    EXPECT_NEAR(day["sunrise"].get<double>(), 7.3, 0.1);
    EXPECT_NEAR(day["sunset"].get<double>(), 16.6, 0.1);
  }
  const auto heights = doc["tide_heights"].get<std::vector<double>>();
  ASSERT_EQ(heights.size(), 638u);
  double steepest = 0.0;
  for (std::size_t i = 1; i < heights.size(); ++i) steepest = std::max(steepest, std::fabs(heights[i] - heights[i - 1]));
  EXPECT_LT(steepest, 0.5) << "feet in 6 minutes: no jump at the new year";
}

TEST_F(ChartTool, ConstituentsOfAYear) {
  const ToolRun r = run("--year 1994 --constituents -");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto list = nlohmann::json::parse(r.out);
  ASSERT_EQ(list.size(), 37u);
  EXPECT_EQ(list[0]["name"], "M2");
  EXPECT_EQ(list[0]["speed"], 28.9841042);
  EXPECT_EQ(list[36]["name"], "MS4");
  for (const auto& c : list) {
    EXPECT_GE(c["equilibrium_argument"].get<int>(), 0) << c["name"];
    EXPECT_LT(c["equilibrium_argument"].get<int>(), 3600) << c["name"];
    EXPECT_GT(c["node_factor"].get<int>(), 600) << c["name"];
  }
  EXPECT_EQ(list[0]["node_factor"], 1024) << "1994: the published table";
  const auto y2026 = nlohmann::json::parse(run("--year 2026 --constituents -").out);
  EXPECT_EQ(y2026[0]["node_factor"], 967);
  EXPECT_EQ(y2026[0]["equilibrium_argument"], 664);
}

TEST_F(ChartTool, HelpAndVersion) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--at", "--tide", "--place", "--select", "--view", "--height", "--date", "--year", "--tides",
                             "--json", "--png", "--scale", "--svg", "--pdf", "--palette", "--print", "--out",
                             "--constituents", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << "the options' exclusions are not listed";
  const ToolRun version = run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("tidewicker-chart ", 0), 0u) << version.out;
}

// --help and --version on a standard output that takes nothing: one line
// on standard error and exit status 1, never 0, never death by SIGPIPE.
TEST_F(ChartTool, HelpAndVersionOnAStandardOutputThatTakesNothing) {
  EXPECT_TRUE(tw::testing::help_and_version_report_a_failed_output(TIDEWICKER_CHART_TOOL, "tidewicker-chart"));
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
      {"--place \"Sandy Hook\" --date 06-21 --year 1994 --png c.png", "sandy_hook_0621_480.png"},
      {"--place Trenton --date 10-30 --year 1994 --height 350 --png c.png", "trenton_1030_350.png"},
      {"--place \"cape may harbor\" --date 01-15 --year 1994 --height 200 --png c.png", "cape_may_harbor_0115_200.png"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.arguments);
    ASSERT_EQ(r.exit_code, 0) << c.arguments << ": " << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(same_picture(dir_ / "c.png", c.golden)) << c.arguments;
  }
}

// NOAA's tides in any year but 1994 unless told otherwise; --tides 1994 or
// TIDEWICKER_TIDES=1994 give the 1994 model exactly as the program gave it
// before NOAA's tides came (the goldens were made by that program).
TEST_F(ChartTool, TidesNoaaOr1994) {
  const std::string place = "--place \"Sandy Hook\" --date 2026-06-21 ";
  const auto noaa = nlohmann::json::parse(run(place + "--json -").out);
  EXPECT_EQ(noaa["tide_source"]["noaa_id"], "8531680");
  EXPECT_EQ(noaa["tide_source"]["kind"], "harmonic");
  EXPECT_EQ(noaa["tide_source"]["datum"], "MLLW");
  const auto heights = noaa["tide_heights"].get<std::vector<double>>();
  ASSERT_EQ(heights.size(), 638u);
  EXPECT_LT(*std::min_element(heights.begin(), heights.end()), 0.5);  // low water near MLLW
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 4.5);
  // The tide does not depend on the view.
  EXPECT_EQ(nlohmann::json::parse(run(place + "--view species --json -").out)["tide_heights"], noaa["tide_heights"]);

  const std::string before = slurp(fs::path(TIDEWICKER_TOOLS_GOLDEN_DIR) / "chart_sandy_hook_2026-06-21.json");
  EXPECT_EQ(run(place + "--tides 1994 --json -").out, before);
  EXPECT_EQ(run_with("TIDEWICKER_TIDES=1994", place + "--json -").out, before);
  ASSERT_EQ(run(place + "--tides 1994 --png c.png").exit_code, 0);
  EXPECT_TRUE(same_picture(dir_ / "c.png", "sandy_hook_2026_0621_1994_480.png"));

  // 1994 is the 1994 model unless NOAA's tides are asked for.
  EXPECT_FALSE(nlohmann::json::parse(run("--place \"Sandy Hook\" --date 06-21 --year 1994 --json -").out).contains("tide_source"));
  EXPECT_EQ(nlohmann::json::parse(run("--place \"Sandy Hook\" --date 06-21 --year 1994 --tides noaa --json -").out)["tide_source"]
                ["noaa_id"],
            "8531680");
  const ToolRun refused = run_with("TIDEWICKER_TIDES=NOAA", place + "--json out.json");
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("TIDEWICKER_TIDES=NOAA: expected noaa or 1994"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));
}

TEST_F(ChartTool, ChartNumbersOfTheWalk) {
  const ToolRun r = run("--place \"Sandy Hook\" --date 06-21 --year 1994 --json -");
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
  const ToolRun species = run("--place \"Sandy Hook\" --date 06-21 --year 1994 --view species --json -");
  ASSERT_EQ(species.exit_code, 0) << species.err;
  const auto s = nlohmann::json::parse(species.out);
  EXPECT_EQ(s["chart_view"], 2);
  const auto species_raw = s["activity_raw"].get<std::vector<double>>();
  EXPECT_LT(std::accumulate(species_raw.begin(), species_raw.end(), 0.0), std::accumulate(raw.begin(), raw.end(), 0.0));
  EXPECT_EQ(nlohmann::json::parse(run("--place Trenton --date 06-21 --year 1994 --view plain --json -").out)["chart_view"], 1);
  EXPECT_EQ(nlohmann::json::parse(run("--place Trenton --date 06-21 --year 1994 --json -").out)["chart_view"], 0);
}

TEST_F(ChartTool, SelectDesignatesAPlaceByItsMenuIndexes) {
  const ToolRun by_name = run("--place \"Sandy Hook\" --date 06-21 --year 1994 --json -");
  const auto named = nlohmann::json::parse(by_name.out);
  // The coastal regions follow the county groups; Sandy Hook is row 6 of region 9.
  const int coastal = 7;
  const ToolRun by_index = run("--select " + std::to_string(coastal) + ",8,6 --date 06-21 --year 1994 --json -");
  ASSERT_EQ(by_index.exit_code, 0) << by_index.err;
  EXPECT_EQ(nlohmann::json::parse(by_index.out)["place"], named["place"]);
  EXPECT_EQ(run("--select 0,0,0 --date 06-21 --year 1994 --json -").exit_code, 0);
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

// An output that cannot be written leaves what stood at its path as it
// was: a device stays a device (a later run finds it still), a regular file
// keeps its old contents, and no temporary file is left beside it.
TEST_F(ChartTool, FailedOutputsLeaveWhatWasThere) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod((dir_ / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);  // as /dev/full
    for (const char* output : {"--png full", "--json full", "--print 46 --out full", "--svg full", "--pdf full",
                               "--png full --scale 2"}) {
      const ToolRun r = run(std::string("--place Trenton --date 10-30 ") + output);
      EXPECT_EQ(r.exit_code, 1) << output;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << output << ": " << r.err;
      EXPECT_NE(r.err.find("full: "), std::string::npos) << r.err;
      struct stat st {};
      ASSERT_EQ(::lstat((dir_ / "full").c_str(), &st), 0);
      EXPECT_TRUE(S_ISCHR(st.st_mode)) << output << ": the device node is still there";
    }
    EXPECT_TRUE(holds_only({"full"}));
  } else {
    std::cout << "[ SKIPPED  ] the device node part: only root may make one (mknod)\n";
  }
  // A file larger than the process may write (as on a full disk): the old
  // file stays whole.
  std::ofstream(dir_ / "old.png") << "the old picture";
  const std::string command = "cd '" + dir_.string() + "' && trap '' XFSZ && ulimit -f 4 && '" +
                              TIDEWICKER_CHART_TOOL + "' --place Trenton --date 10-30 --png old.png 2>stderr";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_EQ(slurp(dir_ / "old.png"), "the old picture");
  EXPECT_NE(slurp(dir_ / "stderr").find("--png old.png: "), std::string::npos) << slurp(dir_ / "stderr");
  EXPECT_TRUE(holds_only(::geteuid() == 0 ? std::vector<std::string>{"full", "old.png"}
                                           : std::vector<std::string>{"old.png"}));
}

// A reader that goes away is a write error like any other; a FIFO that
// nobody reads is refused at once rather than waited on for good.
TEST_F(ChartTool, BrokenPipesAndFifosWithoutReaders) {
  // 144 kB of LaserJet rows, more than a pipe holds: the tool is still
  // writing when head has read its 10 bytes and gone.
  const ToolRun cut = run_piped("--place Trenton --date 10-30 --print 56 --out -", "head -c 10");
  EXPECT_EQ(cut.exit_code, 1) << "not killed by SIGPIPE (141); " << cut.err;
  EXPECT_EQ(cut.out, "\x1b*t150R\x1b*p");
  EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 1) << cut.err;
  EXPECT_NE(cut.err.find("0x204 (the reader closed the pipe)"), std::string::npos) << cut.err;

  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  for (const char* output : {"--json fifo", "--png fifo", "--print 46 --out fifo", "--svg fifo"}) {
    const ToolRun r = run(std::string("--place Trenton --date 10-30 ") + output);
    EXPECT_EQ(r.exit_code, 1) << output;
    EXPECT_NE(r.err.find("fifo: no process is reading the FIFO"), std::string::npos) << output << ": " << r.err;
  }
  EXPECT_TRUE(holds_only({"fifo"}));
}

// A path that names one of the tool's descriptors is written through it,
// where the shell left it: into a pipe, appended to a log the shell opened
// with >>, after what a block wrote before; never replaced.
TEST_F(ChartTool, DescriptorPathsWriteWhereTheShellPointedThem) {
  const std::string chart = "--place Trenton --date 10-30 ";
  ASSERT_EQ(run(chart + "--json ref.json --png ref.png --print 46 --out ref.prn").exit_code, 0);
  const std::string json = slurp(dir_ / "ref.json"), png = slurp(dir_ / "ref.png"), printed = slurp(dir_ / "ref.prn");

  const ToolRun piped = run_piped(chart + "--json /dev/stdout", "cat");
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, json);

  const ToolRun shell = run_script("echo header > log.txt\n"
                                   "\"$TOOL\" " + chart + "--json /dev/stdout >> log.txt || exit 1\n"
                                   "\"$TOOL\" " + chart + "--print 46 --out /proc/self/fd/1 >> log.txt || exit 2\n"
                                   "{ echo block; \"$TOOL\" " + chart + "--png /dev/fd/3 3>&1 || exit 3; echo end; } >> log.txt\n");
  EXPECT_EQ(shell.exit_code, 0) << shell.err;
  EXPECT_EQ(slurp(dir_ / "log.txt"), "header\n" + json + printed + "block\n" + png + "end\n");
  EXPECT_TRUE(holds_only({"ref.json", "ref.png", "ref.prn", "log.txt"}));

  const ToolRun closed = run(chart + "--json /dev/fd/7");
  EXPECT_EQ(closed.exit_code, 1);
  EXPECT_EQ(closed.err, "tidewicker-chart: --json /dev/fd/7: descriptor 7 is not open\n");
}

// A file the user may not write is refused, never replaced, whichever
// output it is: one line, exit status 1, the file as it was.
TEST_F(ChartTool, ReadOnlyOutputsAreRefused) {
  const auto as_user = as_unprivileged_user();
  if (!as_user) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
  std::ofstream(dir_ / "kept") << "old";
  ::chmod((dir_ / "kept").c_str(), 0444);
  for (const char* arguments : {"--place Trenton --date 10-30 --json kept", "--place Trenton --date 10-30 --png kept",
                                "--place Trenton --date 10-30 --print 46 --out kept", "--constituents kept"}) {
    const ToolRun r = run_as(*as_user, arguments);
    EXPECT_EQ(r.exit_code, 1) << arguments;
    EXPECT_EQ(lines_in(r.err), 1u) << arguments << ": " << r.err;
    EXPECT_NE(r.err.find("kept: Permission denied"), std::string::npos) << arguments << ": " << r.err;
    EXPECT_EQ(slurp(dir_ / "kept"), "old") << arguments;
  }
  EXPECT_TRUE(holds_only({"kept"}));
}

// The environment words of a run with the preloaded library: killed before
// its `step`th change to a file (none: 0), its steps counted into `log`,
// and with or without unnamed temporary files.
std::string preloaded(long step, bool unnamed_files, const std::string& log = "") {
  return environment_words(tw::testing::kill_at_step_environment(TIDEWICKER_KILL_AT_STEP, step, log, unnamed_files));
}

// Names up to the longest a directory takes (255 bytes) are written, and
// replaced, with nothing left beside them: with unnamed temporaries, and
// where the file system makes none (the temporary's name is then a short
// one).
TEST_F(ChartTool, LongestOutputNamesAreWritten) {
  const std::string name = std::string(250, 'c') + ".json";
  for (const bool unnamed_files : {true, false}) {
    for (int run_number = 0; run_number < 2; ++run_number) {
      const ToolRun r = run_as(preloaded(0, unnamed_files), "--place Trenton --date 10-30 --json " + name);
      EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    EXPECT_EQ(slurp(dir_ / name).rfind("{", 0), 0u);
    EXPECT_TRUE(holds_only({name})) << (unnamed_files ? "unnamed" : "named") << " temporaries";
  }
}

// The tool killed just before each step of writing its output over an old
// one (by a preloaded library) leaves the old output or the new one, whole;
// what a kill left beside it is gone after the next run, which also removes
// the temporaries of other writers that died, but not of one that runs.
// With unnamed temporaries, and with named ones.
TEST_F(ChartTool, KilledWhileWritingLeavesTheOldOrTheNewOutput) {
  const std::string arguments = "--place Trenton --date 10-30 --json out.json";
  const std::string steps_log = (dir_ / "steps.log").string();
  for (const bool unnamed_files : {true, false}) {
    const std::string how = unnamed_files ? "unnamed temporaries" : "named temporaries";
    std::ofstream(dir_ / "out.json") << "old";
    const ToolRun whole = run_as(preloaded(0, unnamed_files, steps_log), arguments);
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const std::string new_json = slurp(dir_ / "out.json");
    const std::size_t steps = lines_in(slurp(steps_log));
    std::filesystem::remove(steps_log);
    ASSERT_GE(steps, 3u) << how;
    for (std::size_t step = 1; step <= steps; ++step) {
      const std::string at = how + ", killed before step " + std::to_string(step);
      std::ofstream(dir_ / "out.json") << "old";
      const ToolRun killed = run_as(preloaded(static_cast<long>(step), unnamed_files), arguments);
      EXPECT_EQ(killed.exit_code, 128 + SIGKILL) << at;
      const std::string found = slurp(dir_ / "out.json");
      EXPECT_TRUE(found == "old" || found == new_json) << at << ": " << found.substr(0, 80);
      ASSERT_EQ(run(arguments).exit_code, 0);
      EXPECT_TRUE(holds_only({"out.json"})) << at;
    }
  }

  const pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string stale = "out.json.new-" + std::to_string(dead) + "-0";
  const std::string running = "out.json.new-" + std::to_string(::getpid()) + "-0";
  std::ofstream(dir_ / stale) << "partial";
  std::ofstream(dir_ / running) << "partial";
  ASSERT_EQ(run(arguments).exit_code, 0);
  EXPECT_TRUE(holds_only({"out.json", running}));
}

// User input in a message shows its control characters as '?': the message
// stays one line and nothing reaches the terminal as a command.
TEST_F(ChartTool, MessagesShowNoControlCharactersOfTheInput) {
  const std::string evil = "\"$(printf 'Tren\\nton\\033]0;owned\\007\\033[2J')\"";
  for (const std::string& arguments :
       {"--place " + evil + " --date 06-21 --json out.json", "--at 4034,7359 --date " + evil + " --json out.json",
        "--place Trenton --date 06-21 --png " + evil + "/x.png", "--place Trenton --date 06-21 --bogus " + evil,
        "--place Trenton --date 06-21 --print 46 --out " + evil + "/x"}) {
    const ToolRun r = run(arguments);
    EXPECT_NE(r.exit_code, 0) << arguments;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << arguments << ": " << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1b\x07\r"), std::string::npos) << arguments << ": " << r.err;
    EXPECT_NE(r.err.find("Tren?ton?]0;owned??[2J"), std::string::npos) << arguments << ": " << r.err;
  }
}

// --at outside the state's box is drawn all the same, after one line on
// standard error naming what it assumes there.
TEST_F(ChartTool, PlacesOutsideTheStateAreWarnedAbout) {
  const ToolRun london = run("--at 5130,10,0 --date 06-21 --json -");
  EXPECT_EQ(london.exit_code, 0) << london.err;
  EXPECT_EQ(nlohmann::json::parse(london.out)["place"]["time_zone"], 0);
  EXPECT_EQ(std::count(london.err.begin(), london.err.end(), '\n'), 1) << london.err;
  for (const char* said : {"warning: --at 5130,10,0: outside New Jersey", "UTC (Greenwich)",
                           "United States daylight-saving rules"}) {
    EXPECT_NE(london.err.find(said), std::string::npos) << said << ": " << london.err;
  }
  const ToolRun east = run("--at -3330,-1005,-1 --date 06-21 --json /dev/null");
  EXPECT_EQ(east.exit_code, 0);
  EXPECT_NE(east.err.find("UTC+1 (1 hour east of Greenwich)"), std::string::npos) << east.err;
  const std::string command = "cd '" + dir_.string() + "' && TZ=Europe/London '" + TIDEWICKER_CHART_TOOL +
                              "' --at 5130,10,0 --date 06-21 --json /dev/null 2>stderr";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(slurp(dir_ / "stderr").find("daylight-saving time as TZ=Europe/London has it"), std::string::npos)
      << slurp(dir_ / "stderr");
  for (const char* inside : {"4034,7359", "3800,7300", "4200,7600"}) {  // the box's corners are inside
    const ToolRun r = run(std::string("--at ") + inside + " --date 06-21 --json /dev/null");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "") << inside;
  }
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
      run("--place 'Sandy Hook' --date 06-21 --year 1994 --height 350 --png chart.png --print 56 --out chart.prn");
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
