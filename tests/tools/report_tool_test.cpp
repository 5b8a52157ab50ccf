// tidewicker-report run as a program: its answers, its place lists and its
// refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/broken_output.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tw::testing::slurp;
using tw::testing::ToolRun;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ReportTool : public tw::testing::ToolTest {
 protected:
  ReportTool() : ToolTest(TIDEWICKER_REPORT_TOOL) {}
};

TEST_F(ReportTool, ADayAtATideStationAsText) {
  const ToolRun r = run("--place 'Barnegat Inlet' --date 2026-07-04");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  const auto text = lines(r.out);
  ASSERT_GT(text.size(), 10u);
  EXPECT_EQ(text[0], "Barnegat Inlet, Central-Outer Coast (tide station)");
  EXPECT_NE(text[1].find("39\u00b046' N, 74\u00b007' W"), std::string::npos) << text[1];
  EXPECT_NE(r.out.find("Saturday 4 July 2026"), std::string::npos);
  EXPECT_NE(r.out.find("  Tides    "), std::string::npos);
  EXPECT_NE(r.out.find("  Best     "), std::string::npos);
  EXPECT_NE(r.out.find("  Why      "), std::string::npos);
  for (const std::string& line : text) {
    // Code points, not bytes: the degree sign is two bytes of UTF-8.
    const auto width = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(width, 80) << line;
  }
}

TEST_F(ReportTool, AYearAsJsonAndTheSameDaysAsTheirOwnReports) {
  const ToolRun year = run("--place 'Sandy Hook' --date 2026-01-01 --days 365 --format json --out year.json");
  ASSERT_EQ(year.exit_code, 0) << year.err;
  EXPECT_TRUE(year.out.empty());
  const auto doc = nlohmann::json::parse(slurp(dir_ / "year.json"));
  ASSERT_EQ(doc["days"].size(), 365u);
  EXPECT_EQ(doc["days"][364]["date"], "2026-12-31");
  // A day of the year's report is the report of that day.
  const auto day = nlohmann::json::parse(run("--place 'Sandy Hook' --date 2026-08-15 --format json").out);
  EXPECT_EQ(day["days"][0], doc["days"][226]);
}

TEST_F(ReportTool, DecimalDegreesAndAnyPlaceByCoordinates) {
  const ToolRun r = run("--at 39.76,-74.10 --tide 3,-6,50 --date 07-04 --year 2026 --format json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["place"]["kind"], "coordinates_with_tide");
  EXPECT_NEAR(doc["place"]["latitude"].get<double>(), 39.7667, 1e-4);
  EXPECT_NEAR(doc["place"]["longitude"].get<double>(), -74.1, 1e-4);
  EXPECT_EQ(doc["place"]["name"], "39\u00b046' N, 74\u00b006' W");
  EXPECT_FALSE(doc["days"][0]["tides"].empty());
}

TEST_F(ReportTool, RefusesBadArgumentsAndLeavesNothing) {
  struct Case {
    const char* arguments;
    const char* names;  // what the message must mention
  };
  const Case cases[] = {
      {"--place Trenton --date 2026-02-30 --out out.txt", "--date"},
      {"--place Trenton --date 07-4x --out out.txt", "--date"},
      {"--place Trenton --out out.txt", "--date"},
      {"--place 'Nowhere Town' --date 07-04 --out out.txt", "--place"},
      {"--place Trenton --date 07-04 --format pdf --out out.txt", "--format"},
      {"--place Trenton --date 07-04 --days 0 --out out.txt", "--days"},
      {"--place Trenton --date 07-04 --days 367 --out out.txt", "--days"},
      {"--place Trenton --date 2100-12-01 --days 40 --out out.txt", "--days"},
      {"--at 4034,7359 --place Trenton --date 07-04 --out out.txt", "--at"},
      {"--search Bay --date 07-04 --out out.txt", "--date"},
      {"--search Bay --near 40.5,-74 --out out.txt", "--near"},
      {"--near 4060,7400 --out out.txt", "--near"},
      {"--near 40.5,-74,5 --out out.txt", "--near"},
      {"--search Bay --format ics --out out.txt", "--format"},
      {"--place Trenton --date 07-04 --out ''", "--out"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 2) << c.arguments;
    EXPECT_TRUE(r.out.empty()) << c.arguments;
    EXPECT_FALSE(fs::exists(dir_ / "out.txt")) << c.arguments;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.arguments << ": " << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.arguments << ": " << r.err;
  }
}

TEST_F(ReportTool, AnUnwritableOutputIsExitOneAndLeavesTheOldFile) {
  const ToolRun nowhere = run("--place Trenton --date 07-04 --out no-such-dir/out.txt");
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.err.find("no-such-dir/out.txt"), std::string::npos) << nowhere.err;
  EXPECT_EQ(std::count(nowhere.err.begin(), nowhere.err.end(), '\n'), 1);
  EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));

  const ToolRun full = run("--place Trenton --date 07-04 --days 30 --out /dev/full");
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;

  // A directory in the way: refused, nothing created beside it.
  fs::create_directory(dir_ / "taken");
  EXPECT_EQ(run("--place Trenton --date 07-04 --out taken").exit_code, 1);

  // A report written over an old one replaces it whole and keeps its mode.
  std::ofstream(dir_ / "old.txt") << "old\n";
  fs::permissions(dir_ / "old.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(run("--place Trenton --date 07-04 --out old.txt").exit_code, 0);
  EXPECT_EQ(slurp(dir_ / "old.txt").rfind("Trenton, Mercer S-Y (town)", 0), 0u);
  EXPECT_EQ(fs::status(dir_ / "old.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(holds_only({"taken", "old.txt"})) << "no temporary file is left";
}

TEST_F(ReportTool, AClosedPipeIsAnError) {
  const ToolRun r = run_piped("--place 'Sandy Hook' --date 2026-01-01 --days 366 --format json", "head -c 100");
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out.size(), 100u);
  EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}

// --out naming standard output writes where the shell pointed it: into a
// pipe, or after what a block wrote before it, and nothing is replaced
// (the block's header and footer stay).
TEST_F(ReportTool, OutToStandardOutputWritesWhereTheShellPointedIt) {
  const std::string report = "--place 'Sandy Hook' --date 2026-07-04 --days 2 ";
  const std::string text = run(report).out;
  ASSERT_FALSE(text.empty());
  const ToolRun piped = run_piped(report + "--out /dev/stdout", "cat");
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, text);

  const ToolRun block = run_script("{ echo header; \"$TOOL\" " + report + "--out /dev/stdout || exit 1; echo footer; } > f.txt\n"
                                   "\"$TOOL\" " + report + "--format csv --out /dev/stderr 2>> f.txt\n");
  EXPECT_EQ(block.exit_code, 0) << block.err;
  const std::string csv = run(report + "--format csv").out;
  EXPECT_EQ(slurp(dir_ / "f.txt"), "header\n" + text + "footer\n" + csv);
  EXPECT_TRUE(holds_only({"f.txt"}));
}

// --out naming a file the user may not write, or a link another user
// planted in a shared sticky directory: one line, exit status 1, the file
// as it was.
TEST_F(ReportTool, OutputsThatMustNotBeWrittenAreRefused) {
  const std::string report = "--place Trenton --date 07-04 --out ";
  std::ofstream(dir_ / "kept.txt") << "old\n";
  ::chmod((dir_ / "kept.txt").c_str(), 0444);
  if (const auto as_user = as_unprivileged_user()) {
    const ToolRun r = run_as(*as_user, report + "kept.txt");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "tidewicker-report: --out kept.txt: Permission denied\n");
    EXPECT_EQ(slurp(dir_ / "kept.txt"), "old\n");
  } else {
    std::cout << "[ SKIPPED  ] the read-only file: running as root, and no user \"nobody\" who may run the tool here\n";
  }
  if (::geteuid() == 0) {
    ::chmod(dir_.c_str(), 01777);
    fs::create_symlink("kept.txt", dir_ / "planted");
    ASSERT_EQ(::lchown((dir_ / "planted").c_str(), 4242, 4242), 0);
    const ToolRun r = run(report + "planted");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "tidewicker-report: --out planted: it is a symbolic link that another user owns in a shared "
                     "sticky directory\n");
    EXPECT_EQ(slurp(dir_ / "kept.txt"), "old\n");
  } else {
    std::cout << "[ SKIPPED  ] the planted link: only root can give a link to another user (lchown)\n";
  }
}

TEST_F(ReportTool, SearchPutsTheExactNameFirst) {
  const ToolRun r = run("--search 'barnegat light' --format json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto places = nlohmann::json::parse(r.out)["places"];
  ASSERT_GT(places.size(), 3u);
  EXPECT_EQ(places[0]["name"], "Barnegat Light");
  EXPECT_EQ(places[0]["match"], "exact");
  EXPECT_EQ(places[0]["kind"], "town");
  // Sound-alikes follow, the station among them.
  bool inlet = false;
  for (const auto& p : places) {
    if (p["name"] == "Barnegat Inlet") {
      inlet = true;
      EXPECT_EQ(p["match"], "sounds like");
      EXPECT_EQ(p["kind"], "tide_station");
    }
  }
  EXPECT_TRUE(inlet);

  // Prefix matches come before the sound-alikes, exact ones before both.
  const auto barn = nlohmann::json::parse(run("--search Barnegat --format json").out)["places"];
  std::vector<std::string> order;
  for (const auto& p : barn) order.push_back(p["match"]);
  EXPECT_EQ(order.front(), "exact");
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    auto rank = [](const std::string& m) { return m == "exact" ? 0 : m == "prefix" ? 1 : 2; };
    return rank(a) < rank(b);
  }));
  EXPECT_GT(std::count(order.begin(), order.end(), "prefix"), 3);

  // The text: groups under their headings; the select indexes lead back to the place.
  const ToolRun text = run("--search Trenton");
  ASSERT_EQ(text.exit_code, 0);
  const auto shown = lines(text.out);
  EXPECT_EQ(shown[0], "Named so:");
  EXPECT_EQ(shown[1].rfind("  Trenton                   town", 0), 0u) << shown[1];
  EXPECT_EQ(shown[2].rfind("  Trenton                   tide station", 0), 0u) << shown[2];
  const auto first = nlohmann::json::parse(run("--search Trenton --format json").out)["places"][1];
  const ToolRun by_index = run("--select " + first["select"].get<std::string>() + " --date 07-04 --format json");
  EXPECT_EQ(nlohmann::json::parse(by_index.out)["place"]["kind"], "tide_station");
  EXPECT_EQ(run("--search Xyzzyq").out, "No place of the gazetteer is named like \"Xyzzyq\".\n");
}

TEST_F(ReportTool, NearListsTheTenNearestStations) {
  const ToolRun r = run("--near 39.76,-74.10 --format json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto stations = nlohmann::json::parse(r.out)["stations"];
  ASSERT_EQ(stations.size(), 10u);
  EXPECT_EQ(stations[0]["name"], "Barnegat Inlet");
  EXPECT_NEAR(stations[0]["miles"].get<double>(), 0.9, 0.1);
  EXPECT_EQ(stations[0]["direction"], "W");
  for (std::size_t k = 1; k < stations.size(); ++k) {
    EXPECT_LE(stations[k - 1]["miles"].get<double>(), stations[k]["miles"].get<double>());
    EXPECT_EQ(stations[k]["kind"], "tide_station");
  }
  // From the town of Trenton its tide station is the nearest, a couple of miles off.
  const auto trenton = nlohmann::json::parse(run("--near 4013,7445 --format json").out)["stations"];
  EXPECT_EQ(trenton[0]["name"], "Trenton");
  EXPECT_LT(trenton[0]["miles"].get<double>(), 3.0);
  const ToolRun text = run("--near 4013,7445");
  EXPECT_EQ(lines(text.out).size(), 11u);
}

TEST_F(ReportTool, HelpAndVersion) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--at", "--tide", "--place", "--select", "--date", "--year", "--days", "--format", "--out",
                             "--search", "--near", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ToolRun version = run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("tidewicker-report ", 0), 0u) << version.out;
}

// --help and --version on a standard output that takes nothing: one line
// on standard error and exit status 1, never 0, never death by SIGPIPE.
TEST_F(ReportTool, HelpAndVersionOnAStandardOutputThatTakesNothing) {
  EXPECT_TRUE(tw::testing::help_and_version_report_a_failed_output(TIDEWICKER_REPORT_TOOL, "tidewicker-report"));
}

}  // namespace
