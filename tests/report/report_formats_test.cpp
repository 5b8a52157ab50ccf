// SPDX-License-Identifier: GPL-2.0-or-later
// The report's four forms: the table's widths, the CSV read back by libcsv,
// the iCalendar read back by libical, the JSON's fields.
#include "report/report_formats.h"

#include <gtest/gtest.h>

#include <csv.h>
#include <libical/ical.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "places/place_selection.h"
#include "platform/clock.h"

namespace tw {
namespace {

struct ReportRun {
  ReportPlace place;
  std::vector<DayReport> days;
};

ReportRun report_of(const char* name, int year, int month, int day, int count) {
  CurrentSettings settings;
  EXPECT_TRUE(select_place_named(settings, name)) << name;
  settings.prediction_year = static_cast<std::int16_t>(year);
  settings.month = static_cast<std::int16_t>(month);
  settings.day = static_cast<std::int16_t>(day);
  const bool station = classify_selection(selection_of(settings)) == PlaceKind::tide_station;
  const std::size_t record = station ? static_cast<std::size_t>(settings.harmonic_station - gazetteer.harmonic_stations) + 1 : 0;
  return {report_place(settings, station, false, static_cast<int>(record)),
          compute_report(settings, station, count, platform::local_time)};
}

std::vector<std::string> lines_of(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = text.find(end, at);
    lines.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + end.size();
  }
  return lines;
}

TEST(ReportText, LinesFitTheWindowAndTheTerminal) {
  const ReportRun runs[] = {report_of("Ship John Shoal Lt", 2026, 5, 1, 30), report_of("Staten Island Jnctn", 2026, 2, 1, 40),
                      report_of("Passaic,Gregory Av br", 1994, 9, 20, 20)};
  for (const ReportRun& run : runs) {
    const std::string text = report_text(run.place, run.days);
    ASSERT_EQ(text.back(), '\n');
    for (const std::string& line : lines_of(text, "\n")) {
      EXPECT_LE(line.size(), REPORT_TEXT_COLUMNS) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos);
    }
  }
  const std::string text = report_text(runs[0].place, runs[0].days);
  EXPECT_EQ(text.rfind("Ship John Shoal Lt, ", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("(tide station)"), std::string::npos);
  EXPECT_NE(text.find("Monday 1 June 2026"), std::string::npos);
  EXPECT_NE(text.find("  Tides    "), std::string::npos);
  const std::string town = report_text(runs[1].place, runs[1].days);
  EXPECT_EQ(town.find("  Tides"), std::string::npos);
  EXPECT_NE(town.find("\nNo tide here; nearest tide station: "), std::string::npos) << town.substr(0, 240);
  EXPECT_EQ(text.find("No tide here"), std::string::npos);
}

// libcsv's rows of a CSV text, strictly parsed.
std::vector<std::vector<std::string>> parse_csv(const std::string& text, bool& ok) {
  struct Rows {
    std::vector<std::vector<std::string>> rows{{}};
  } rows;
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  auto field = [](void* data, size_t size, void* context) {
    static_cast<Rows*>(context)->rows.back().emplace_back(static_cast<const char*>(data), size);
  };
  auto row = [](int, void* context) { static_cast<Rows*>(context)->rows.emplace_back(); };
  ok = csv_parse(&parser, text.data(), text.size(), field, row, &rows) == text.size() &&
       csv_fini(&parser, field, row, &rows) == 0;
  csv_free(&parser);
  if (rows.rows.back().empty()) rows.rows.pop_back();
  return rows.rows;
}

TEST(ReportCsv, ReadBackByAnRfc4180Parser) {
  const ReportRun run = report_of("Barnegat Inlet", 2026, 6, 4, 7);
  const std::string text = report_csv(run.place, run.days);
  for (const std::string& line : lines_of(text, "\r\n")) EXPECT_EQ(line.find('\n'), std::string::npos);
  bool ok = false;
  const auto rows = parse_csv(text, ok);
  ASSERT_TRUE(ok);
  ASSERT_GT(rows.size(), 50u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "time", "event", "value"}));
  std::size_t tides = 0, peaks = 0, reasons = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 4u) << k;
    const auto& [date, time, event, value] = std::tie(rows[k][0], rows[k][1], rows[k][2], rows[k][3]);
    EXPECT_EQ(date.size(), 10u);
    EXPECT_TRUE(time.empty() || (time.size() == 11 && time[2] == ':' && time[5] == '-')) << time;
    if (event == "high water" || event == "low water") {
      ++tides;
      EXPECT_GT(std::stod(value), -3.0);
    }
    if (event == "best period peak") ++peaks;
    if (event == "reasons") {
      ++reasons;
      EXPECT_FALSE(value.empty());
    }
  }
  std::size_t expected_tides = 0, expected_peaks = 0;
  for (const DayReport& d : run.days) {
    expected_tides += d.tides.size();
    expected_peaks += d.best_periods.size();
  }
  EXPECT_EQ(tides, expected_tides);
  EXPECT_EQ(peaks, expected_peaks);
  EXPECT_EQ(reasons, run.days.size());
  // A field with commas and quotes survives the round trip.
  EXPECT_FALSE(ok && parse_csv("a,\"b,\"\"c\"\"\"\r\n", ok).empty());
  EXPECT_EQ(parse_csv("a,\"b,\"\"c\"\"\"\r\n", ok)[0][1], "b,\"c\"");
}

// The week holds a best period of a single column (10 January, 07:18 EST).
TEST(ReportIcs, ReadBackByLibical) {
  const ReportRun run = report_of("Barnegat Inlet", 2026, 0, 5, 7);
  const std::int64_t stamp = 1767225600;  // 2026-01-01 00:00 UT
  const std::string text = report_ics(run.place, run.days, stamp);
  // RFC 5545: CR LF after every line, none longer than 75 octets.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  for (const std::string& line : lines_of(text.substr(0, text.size() - 2), "\r\n")) {
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  ASSERT_NE(calendar, nullptr);
  const std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> owned(calendar, icalcomponent_free);
  EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
  EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);

  // Start and end, UT: a best period lasts at least its column; a high or
  // low water is an instant, without DTEND (-1 here).
  std::vector<std::pair<std::int64_t, std::int64_t>> expected;
  int single_columns = 0;
  for (const DayReport& d : run.days) {
    for (const ReportPeriod& p : d.best_periods) {
      single_columns += p.start == p.end ? 1 : 0;
      expected.emplace_back(p.start.unix_seconds, std::max(p.end.unix_seconds, p.start.unix_seconds + 360));
    }
    for (const ReportTide& t : d.tides) expected.emplace_back(t.time.unix_seconds, -1);
  }
  EXPECT_GE(single_columns, 1);
  std::vector<std::pair<std::int64_t, std::int64_t>> found;
  std::vector<std::string> uids;
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e != nullptr;
       e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(e);
    EXPECT_TRUE(icaltime_is_utc(start));
    const bool has_end = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY) != nullptr;
    found.emplace_back(icaltime_as_timet(start), has_end ? icaltime_as_timet(icalcomponent_get_dtend(e)) : -1);
    ASSERT_NE(icalcomponent_get_uid(e), nullptr);
    uids.emplace_back(icalcomponent_get_uid(e));
    EXPECT_STREQ(icalcomponent_get_location(e), "Barnegat Inlet, Central-Outer Coast");
    EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtstamp(e)), stamp);
    const std::string summary = icalcomponent_get_summary(e);
    EXPECT_TRUE(summary.rfind("Best fishing (", 0) == 0 || summary.rfind("High water ", 0) == 0 ||
                summary.rfind("Low water ", 0) == 0)
        << summary;
    const std::string description = icalcomponent_get_description(e);
    EXPECT_EQ(description.back(), '.');  // unfolded and unescaped whole
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(std::adjacent_find(uids.begin(), uids.end()), uids.end()) << "UIDs are unique";
  // The same events get the same UIDs in another run, made at another time.
  const auto uid_lines = [](std::string ics) {
    for (std::size_t fold = ics.find("\r\n "); fold != std::string::npos; fold = ics.find("\r\n ", fold)) {
      ics.erase(fold, 3);
    }
    std::vector<std::string> uids;
    for (const std::string& line : lines_of(ics, "\r\n")) {
      if (line.rfind("UID:", 0) == 0) uids.push_back(line);
    }
    return uids;
  };
  const std::vector<std::string> first = uid_lines(text);
  EXPECT_EQ(first.size(), found.size());
  EXPECT_EQ(uid_lines(report_ics(run.place, run.days, stamp + 86400 * 30)), first);
}

TEST(ReportJson, FieldsAndNulls) {
  const ReportRun town = report_of("Trenton", 2026, 6, 1, 31);
  const nlohmann::ordered_json doc = report_json(town.place, town.days);
  EXPECT_EQ(doc["place"]["name"], "Trenton");
  EXPECT_EQ(doc["place"]["kind"], "town");
  EXPECT_TRUE(doc["place"]["harmonic_record"].is_null());
  ASSERT_EQ(doc["days"].size(), 31u);
  int null_moonrises = 0;
  for (const auto& day : doc["days"]) {
    for (const char* key : {"date", "weekday", "sunrise", "sunset", "moonrise", "moonset", "moon_transits",
                            "moon_phase", "illumination_percent", "tides", "best_periods", "rating", "reasons"}) {
      EXPECT_TRUE(day.contains(key)) << key;
    }
    EXPECT_TRUE(day["tides"].is_null());
    null_moonrises += day["moonrise"].is_null() ? 1 : 0;
    const std::string sunrise = day["sunrise"];
    EXPECT_EQ(sunrise.size(), 22u) << sunrise;  // 2026-07-01T05:31-04:00
    EXPECT_EQ(sunrise.substr(16), "-04:00");
    EXPECT_EQ(sunrise.substr(0, 10), day["date"]);
  }
  EXPECT_GE(null_moonrises, 1);
  EXPECT_EQ(doc["days"][3]["weekday"], "Saturday");
  EXPECT_EQ(doc["days"][28]["moon_phase"], "full moon");
  const std::string full = doc["days"][28]["moon_phase_time"];
  EXPECT_EQ(full.substr(0, 13), "2026-07-29T10");

  const ReportRun station = report_of("Sandy Hook", 2026, 0, 10, 1);
  const nlohmann::ordered_json s = report_json(station.place, station.days);
  EXPECT_EQ(s["place"]["kind"], "tide_station");
  EXPECT_EQ(s["place"]["harmonic_record"], 3);
  EXPECT_EQ(s["days"][0]["sunrise"].get<std::string>().substr(16), "-05:00");
  ASSERT_TRUE(s["days"][0]["tides"].is_array());
  for (const auto& t : s["days"][0]["tides"]) {
    EXPECT_TRUE(t["type"] == "high" || t["type"] == "low");
    EXPECT_TRUE(t["height_ft"].is_number());
  }
}

// The document written directly is the library's dump of report_json, byte
// for byte: a town, NOAA's harmonic and subordinate stations, the 1994
// model, a day with two moonrises, and a name that needs escaping.
TEST(ReportJson, TextIsTheDumpOfTheDocument) {
  std::vector<ReportRun> runs = {report_of("Trenton", 2026, 6, 1, 31),      report_of("Sandy Hook", 2026, 0, 1, 60),
                                 report_of("Dias Creek", 2026, 10, 20, 20), report_of("Sandy Hook", 1994, 2, 25, 10),
                                 report_of("Sandy Hook", 2050, 10, 5, 2)};
  ReportRun odd = runs[1];
  odd.place.name = "A \"quoted\" back\\slash\ttab\x01 caf\x82";  // code page 437: 0x82 is e acute
  odd.place.area.clear();
  odd.days.resize(3);
  odd.days[0].reasons = {"line\nend\r", "\x1f\b\f", "tab\there \"q\" back\\slash\x7f"};
  runs.push_back(odd);
  for (const ReportRun& run : runs) {
    EXPECT_EQ(report_json_text(run.place, run.days), report_json(run.place, run.days).dump(2)) << run.place.name;
  }
  EXPECT_EQ(report_json_text(odd.place, {}), report_json(odd.place, {}).dump(2));
}

}  // namespace
}  // namespace tw
