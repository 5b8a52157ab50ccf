// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-report run as a program: its answers, its place lists and its
// refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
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
  // Every event of a day is on that day (an event in the last half minute
  // before midnight is the next day's 00:00).
  for (const auto& d : doc["days"]) {
    const auto& transits = d["moon_transits"];
    for (const auto& t : {d["sunrise"], d["sunset"], d["moonrise"], d["moonset"], transits["upper"], transits["lower"],
                          d["moon_phase_time"]}) {
      if (t.is_string()) {
        EXPECT_EQ(t.get<std::string>().substr(0, 10), d["date"]) << t;
      }
    }
    for (const auto& more : d["more_events"]) EXPECT_EQ(more["time"].get<std::string>().substr(0, 10), d["date"]);
  }
  // A day of the year's report is the report of that day.
  const auto day = nlohmann::json::parse(run("--place 'Sandy Hook' --date 2026-08-15 --format json").out);
  EXPECT_EQ(day["days"][0], doc["days"][226]);
}

// NOAA's tides in any year but 1994 unless told otherwise, and the heading
// and the JSON say where they come from; --tides 1994 or TIDEWICKER_TIDES=1994
// give the 1994 model exactly as the program gave it before NOAA's tides
// came (the goldens were made by that program).
TEST_F(ReportTool, TidesNoaaOr1994) {
  const std::string barnegat = "--place 'Barnegat Inlet' --date 2026-07-04 --days 3";
  const ToolRun noaa = run(barnegat);
  ASSERT_EQ(noaa.exit_code, 0) << noaa.err;
  const auto text = lines(noaa.out);
  EXPECT_EQ(text[2], "Tide of NOAA station 8533615 Barnegat Inlet, NJ, from its harmonic constants");
  EXPECT_EQ(text[3], "Heights in feet above MLLW (mean lower low water)");

  const auto dias = nlohmann::json::parse(run("--place 'Dias Creek' --date 2026-07-04 --format json").out);
  EXPECT_EQ(dias["tide_source"], nlohmann::json::parse(R"({"noaa_id": "8536449", "name": "Dias Creek",
      "kind": "subordinate", "reference_id": "8557380", "time_offsets_minutes": {"high": 69, "low": 198},
      "height_offsets": {"type": "ratio", "high": 0.46, "low": 0.46}, "datum": "MLLW"})"));
  EXPECT_NE(run("--place 'Dias Creek' --date 2026-07-04 --format ics").out.find("ft above MLLW."), std::string::npos);

  const fs::path golden(TIDEWICKER_TOOLS_GOLDEN_DIR);
  EXPECT_EQ(run(barnegat + " --tides 1994").out, slurp(golden / "report_barnegat_inlet_2026-07-04_3_days.txt"));
  const std::string dias_1994 = slurp(golden / "report_dias_creek_2026-07-04_3_days.json");
  EXPECT_EQ(run("--place 'Dias Creek' --date 2026-07-04 --days 3 --format json --tides 1994").out, dias_1994);
  EXPECT_EQ(run_with("TIDEWICKER_TIDES=1994", "--place 'Dias Creek' --date 2026-07-04 --days 3 --format json").out,
            dias_1994);

  // A row NOAA no longer lists keeps the 1994 model, and says so.
  EXPECT_NE(run("--place Hudson --date 2026-07-04").out.find("NOAA no longer lists this station"), std::string::npos);
  // 1994 is the 1994 model unless NOAA's tides are asked for.
  EXPECT_FALSE(nlohmann::json::parse(run("--place 'Dias Creek' --date 07-04 --year 1994 --format json").out).contains("tide_source"));
  EXPECT_TRUE(nlohmann::json::parse(run("--place 'Dias Creek' --date 07-04 --year 1994 --tides noaa --format json").out)
                  .contains("tide_source"));
}

// Sun and moon events on the days they happen, in the clock of the day:
// across both changes of the clock, a moonset minutes before midnight, and
// events whose rounded minute is the next day's first.
TEST_F(ReportTool, EverySunAndMoonEventOnceOnItsOwnLocalDay) {
  struct Case {
    const char* place;
    const char* first_date;
    int days;
    int day;  // index in the days
    const char* key;
    const char* starts;  // the JSON time's beginning; nullptr: no event that day
  };
  const Case cases[] = {
      // The clocks go forward: the moon sets at 23:35 EST on the 9th and next at 01:29 EDT on the 11th.
      {"Sandy Hook", "2030-03-09", 3, 0, "moonset", "2030-03-09T23:35-05:00"},
      {"Sandy Hook", "2030-03-09", 3, 1, "moonset", nullptr},
      {"Sandy Hook", "2030-03-09", 3, 2, "moonset", "2030-03-11T01:29-04:00"},
      // The clocks go back: the moonset at 00:53 EDT belongs to the 25-hour day.
      {"Sandy Hook", "2027-11-06", 2, 0, "moonset", nullptr},
      {"Sandy Hook", "2027-11-06", 2, 1, "moonset", "2027-11-07T00:5"},
      // A moonset four minutes before midnight.
      {"Sandy Hook", "2026-02-22", 2, 0, "moonset", "2026-02-22T23:5"},
      // Rounded onto midnight: 00:00 of the next day, not the day before.
      {"Sandy Hook", "2026-03-22", 2, 0, "moonset", nullptr},
      {"Sandy Hook", "2026-03-22", 2, 1, "moonset", "2026-03-23T00:00-04:00"},
      {"Sandy Hook", "2026-08-06", 2, 0, "moonrise", nullptr},
      {"Sandy Hook", "2026-08-06", 2, 1, "moonrise", "2026-08-07T00:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " from " + c.first_date + " day " + std::to_string(c.day) + " " + c.key);
    const std::string where = std::string("--place '") + c.place + "' --date " + c.first_date +
                              " --days " + std::to_string(c.days);
    const ToolRun r = run(where + " --format json");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto value = nlohmann::json::parse(r.out)["days"][c.day][c.key];
    if (c.starts == nullptr) {
      EXPECT_TRUE(value.is_null()) << value;
    } else {
      EXPECT_TRUE(value.is_string() && value.get<std::string>().rfind(c.starts, 0) == 0) << value;
    }
  }
  // The table says the same: "sets --:--" on the 22nd, "sets 00:00" on the 23rd.
  const ToolRun text = run("--place 'Sandy Hook' --date 2026-03-22 --days 2");
  const std::size_t monday = text.out.find("Monday 23 March 2026");
  ASSERT_NE(monday, std::string::npos);
  EXPECT_NE(text.out.substr(0, monday).find("Moon     rises 08:33   sets --:--"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("sets 00:00", monday), std::string::npos) << text.out;
}

// The lit share of the disc on 4 July 2026 at noon is 80.7% (astronomy-engine);
// the chart's moon line says 71 (the moon's angle from the sun).
TEST_F(ReportTool, IlluminationIsTheLitShareOfTheDisc) {
  const ToolRun r = run("--place 'Barnegat Inlet' --date 2026-07-04 --format json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto day = nlohmann::json::parse(r.out)["days"][0];
  EXPECT_NEAR(day["illumination_percent"].get<double>(), 80.7, 1.0);
  EXPECT_NEAR(day["elongation_percent"].get<double>(), 71.6, 1.0);
  EXPECT_NE(run("--place 'Barnegat Inlet' --date 2026-07-04").out.find("waning gibbous, 81% illuminated"),
            std::string::npos);
}

// The fields of one CSV record (RFC 4180), its CR LF removed.
std::vector<std::string> csv_fields(const std::string& record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t k = 0; k < record.size(); ++k) {
    const char c = record[k];
    if (quoted && c == '"' && k + 1 < record.size() && record[k + 1] == '"') {
      fields.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// Minutes since 1970 of a CSV row's date and "hh:mm+hh:mm" time.
long long csv_minutes(const std::string& date, const std::string& time) {
  std::tm tm{};
  tm.tm_year = std::stoi(date.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(date.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(date.substr(8, 2));
  const long long days = timegm(&tm) / 86400;
  const int offset = (time[5] == '-' ? -1 : 1) * (std::stoi(time.substr(6, 2)) * 60 + std::stoi(time.substr(9, 2)));
  return days * 1440 + std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2)) - offset;
}

// At Cape May on 29 May 2026 a best period of the 30th starts at 23:12,
// before the moon's transit at 23:57 on the 29th: the rows run in time
// order all the same, across the days.  Reasons that hold ", " are joined
// with "; ".
TEST_F(ReportTool, CsvRowsInTimeOrderAcrossMidnight) {
  const ToolRun r = run("--place 'Cape May' --date 2026-05-28 --days 3 --format csv");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto records = lines(r.out);
  ASSERT_GT(records.size(), 20u);
  long long last = 0;
  std::string last_record;
  int reasons = 0;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const auto fields = csv_fields(records[k]);
    ASSERT_EQ(fields.size(), 4u) << records[k];
    if (fields[2] == "reasons") {
      ++reasons;
      EXPECT_EQ(fields[3].find(", "), fields[3].find(", low water")) << fields[3];
    }
    if (fields[1].empty()) continue;
    const long long minutes = csv_minutes(fields[0], fields[1]);
    EXPECT_GE(minutes, last) << records[k] << " after " << last_record;
    last = minutes;
    last_record = records[k];
  }
  EXPECT_EQ(reasons, 3);
  EXPECT_NE(r.out.find("2026-05-29,,reasons,moon nearly full; sunrise 05:37 in the best period; long day"),
            std::string::npos)
      << r.out;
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
      {"--place Trenton --date 07-04 --tides NOAA --out out.txt", "--tides"},
      {"--place Trenton --date someday --out out.txt", "--date someday"},
      {"--station 'Barnegat Light' --out out.txt", "no tide station"},  // a town only
      {"--station Waretown --place Waretown --out out.txt", "--station"},
      {"--search Bay --station Waretown --out out.txt", "--station"},
      {"--search '   ' --out out.txt", "--search"},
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
  EXPECT_EQ(shown[3].rfind("  Trenton                   tide station", 0), 0u) << shown[3];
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

// Without --date the report is for today at the place (the clock is
// TOOL_TEST_NOW, Tuesday 3 November 2026), and the days count from it.
TEST_F(ReportTool, AnswersForTodayAndTheDaysAfter) {
  struct Case {
    const char* date;
    const char* day;
  };
  const Case cases[] = {
      {"", "Tuesday 3 November 2026"},
      {"--date today", "Tuesday 3 November 2026"},
      {"--date tomorrow", "Wednesday 4 November 2026"},
      {"--date +3", "Friday 6 November 2026"},
      {"--date sat", "Saturday 7 November 2026"},
      {"--date 07-04", "Saturday 4 July 2026"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(std::string("--place 'Barnegat Light' ") + c.date);
    ASSERT_EQ(r.exit_code, 0) << c.date << ": " << r.err;
    EXPECT_NE(r.out.find("\n" + std::string(c.day) + " "), std::string::npos) << c.date << ":\n" << r.out;
  }
  // The 1994 edition is one option away, and the same as the date given whole.
  const ToolRun edition = run("--place 'Barnegat Light' --date 07-04 --year 1994");
  EXPECT_NE(edition.out.find("Monday 4 July 1994"), std::string::npos) << edition.out;
  EXPECT_EQ(edition.out, run("--place 'Barnegat Light' --date 1994-07-04").out);
}

// What comes from the command line reaches every output safely: a byte
// that is not UTF-8 becomes U+FFFD in JSON (instead of ending the program
// with an exception) and '?' in text, and control characters are shown as
// '?' wherever a line quotes the input, standard output included.
TEST_F(ReportTool, TheInputIsQuotedSafely) {
  const ToolRun json = run("--search \"$(printf 'Ship\\377')\" --format json");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out)["search"], "Ship\uFFFD");
  const ToolRun text = run("--search \"$(printf 'Xyzzy\\377')\"");
  EXPECT_EQ(text.out, "No place of the gazetteer is named like \"Xyzzy?\".\n");

  const ToolRun escape = run("--search \"$(printf '\\033]0;owned\\007\\033[2J')\"");
  ASSERT_EQ(escape.exit_code, 0) << escape.err;
  EXPECT_EQ(escape.out, "No place of the gazetteer is named like \"?]0;owned??[2J\".\n");
  const ToolRun place = run("--place \"$(printf '\\033[2JNowhere')\" --date 2026-07-04");
  EXPECT_EQ(place.exit_code, 2);
  EXPECT_EQ(place.err.find('\x1b'), std::string::npos) << place.err;
  EXPECT_NE(place.err.find("\"?[2JNowhere\""), std::string::npos) << place.err;
}

// SOURCE_DATE_EPOCH sets the calendar's DTSTAMP; one that is no time of
// the years an iCalendar can write is refused, with one line and nothing
// written.
TEST_F(ReportTool, SourceDateEpochIsATimeOrRefused) {
  const std::string arguments = "--place 'Sandy Hook' --date 2026-07-04 --format ics --out out.ics";
  struct Good {
    const char* epoch;
    const char* stamp;
  };
  for (const Good& g : {Good{"0", "DTSTAMP:19700101T000000Z"}, Good{"1783166400", "DTSTAMP:20260704T120000Z"},
                        Good{"253402300799", "DTSTAMP:99991231T235959Z"}}) {
    ASSERT_EQ(run_with(std::string("SOURCE_DATE_EPOCH=") + g.epoch, arguments).exit_code, 0) << g.epoch;
    EXPECT_NE(slurp(dir_ / "out.ics").find(g.stamp), std::string::npos) << g.epoch;
    fs::remove(dir_ / "out.ics");
  }
  for (const char* bad : {"-1", "253402300800", "99999999999999999999", "12e3", "' 5'", "now", "0x10"}) {
    const ToolRun r = run_with(std::string("SOURCE_DATE_EPOCH=") + bad, arguments);
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << bad << ": " << r.err;
    EXPECT_NE(r.err.find("SOURCE_DATE_EPOCH="), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.ics")) << bad;
  }
}

// A misspelt zone in TZ is said once, and the report keeps the United
// States Eastern rules, daylight-saving time included.
TEST_F(ReportTool, AMisspeltZoneIsSaidAndTheEasternRulesKept) {
  const std::string arguments = "--place 'Sandy Hook' --date 2026-07-04 --format json";
  const ToolRun misspelt = run_with("TZ=America/New_Yrok", arguments);
  ASSERT_EQ(misspelt.exit_code, 0) << misspelt.err;
  EXPECT_EQ(std::count(misspelt.err.begin(), misspelt.err.end(), '\n'), 1) << misspelt.err;
  EXPECT_NE(misspelt.err.find("TZ=America/New_Yrok"), std::string::npos) << misspelt.err;
  EXPECT_EQ(misspelt.out, run(arguments).out);
  EXPECT_NE(misspelt.out.find("-04:00"), std::string::npos);
}

// Names as people type them: blanks at the ends, abbreviations either
// way, misspellings; the closest sound-alike first, stations and towns
// together.
TEST_F(ReportTool, SearchFindsNamesAsTheyAreTyped) {
  struct Case {
    const char* typed;
    const char* first;
    const char* match;
  };
  const Case cases[] = {
      {"Barnagat Inlet", "Barnegat Inlet", "sounds like"},
      {"Sandy Hok", "Sandy Hook", "sounds like"},
      {"Sany Hook", "Sandy Hook", "sounds like"},
      {"  Barnegat Light  ", "Barnegat Light", "exact"},
      {"Mt Holly", "Mount Holly", "exact"},
      {"mount ephriam", "Mount Ephraim", "sounds like"},
      {"Point Pleasant Bch", "Pt Pleasant Beach", "exact"},
      {"Seaside Heights Harbor", "Seaside Hts Harbor", "exact"},
      {"Saint Josephs Village", "St Josephs Village", "exact"},
      {"Barnegat Township", "Barnegat Twp", "exact"},
      {"Pt Pl", "Point Pleasant", "prefix"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(std::string("--search '") + c.typed + "' --format json");
    ASSERT_EQ(r.exit_code, 0) << c.typed << ": " << r.err;
    const auto places = nlohmann::json::parse(r.out)["places"];
    ASSERT_FALSE(places.empty()) << c.typed;
    EXPECT_EQ(places[0]["name"], c.first) << c.typed << ": " << places.dump();
    EXPECT_EQ(places[0]["match"], c.match) << c.typed;
  }
  // The text says what to type for each place: a station named like a town
  // by --station, a second town of a name by its indexes.
  const auto waretown = lines(run("--search Waretown").out);
  ASSERT_GE(waretown.size(), 5u);
  EXPECT_EQ(waretown[1].rfind("  Waretown                  town", 0), 0u) << waretown[1];
  EXPECT_EQ(waretown[2], std::string(28, ' ') + "--place \"Waretown\"");
  EXPECT_EQ(waretown[3].rfind("  Waretown                  tide station", 0), 0u) << waretown[3];
  EXPECT_EQ(waretown[4], std::string(28, ' ') + "--station \"Waretown\"");
  const auto middletown = lines(run("--search Middletown").out);
  ASSERT_GE(middletown.size(), 5u);
  EXPECT_EQ(middletown[2], std::string(28, ' ') + "--place \"Middletown\"");
  EXPECT_EQ(middletown[4].rfind(std::string(28, ' ') + "--select ", 0), 0u) << middletown[4];
}

// A tide station that shares its name with a town is reached by --station.
TEST_F(ReportTool, StationsNamedLikeTownsByStation) {
  const auto town = nlohmann::json::parse(run("--place Waretown --date 2026-07-04 --format json").out);
  EXPECT_EQ(town["place"]["kind"], "town");
  for (const char* name : {"Waretown", "'  waretown '", "'Atlantic City'", "'Toms River'", "'Red Bank'"}) {
    const ToolRun r = run(std::string("--station ") + name + " --date 2026-07-04 --format json");
    ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["place"]["kind"], "tide_station") << name;
  }
  const ToolRun unknown = run("--station 'Barnegat Lite' --date 2026-07-04");
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("no tide station of that name; similar names: "), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("\"Barnegat Inlet\""), std::string::npos) << unknown.err;
  EXPECT_EQ(unknown.err.find("\"Barnegat Light\""), std::string::npos) << "no town: " << unknown.err;
}

// Far from every station the nearest one says nothing of the tide: --near
// says so, and a report there names none.
TEST_F(ReportTool, NoStationWithinAHundredMiles) {
  const ToolRun text = run("--near 51.5,-0.1");
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, "No tide station of the gazetteer lies within 100 miles of 51\u00b030'N  0\u00b006'W.\n");
  EXPECT_TRUE(nlohmann::json::parse(run("--near 51.5,-0.1 --format json").out)["stations"].empty());
  const auto edge = nlohmann::json::parse(run("--near 4100,7200 --format json").out)["stations"];
  ASSERT_FALSE(edge.empty());
  for (const auto& s : edge) EXPECT_LE(s["miles"].get<double>(), 100.0);
  const ToolRun london = run("--at 51.5,-0.1,0 --date 2026-07-04");
  EXPECT_NE(london.out.find("\nNo tide here; no tide station within 100 miles\n"), std::string::npos) << london.out;
}

// The moon's nearness is the same kind of value in the report's JSON as in
// the chart's: the number, with the moon line's word beside it.
TEST_F(ReportTool, MoonNearnessIsTheChartsNumber) {
  const auto days = nlohmann::json::parse(run("--place 'Sandy Hook' --date 2026-01-01 --days 31 --format json").out)["days"];
  bool marked = false;
  for (const auto& d : days) {
    ASSERT_TRUE(d["moon_nearness"].is_number()) << d.dump();
    EXPECT_GT(d["moon_nearness"].get<double>(), -0.3);
    EXPECT_LT(d["moon_nearness"].get<double>(), 1.3);
    ASSERT_TRUE(d["moon_distance"].is_null() || d["moon_distance"] == "nearest" || d["moon_distance"] == "farthest");
    marked = marked || !d["moon_distance"].is_null();
  }
  EXPECT_TRUE(marked) << "a month holds a nearest and a farthest day";
}

TEST_F(ReportTool, HelpAndVersion) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--at", "--tide", "--place", "--station", "--select", "--date", "--year", "--days",
                             "--format", "--out", "--search", "--near", "--version"}) {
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
