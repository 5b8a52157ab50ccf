// SPDX-License-Identifier: GPL-2.0-or-later
#include "report/report_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

#include "places/place_finder.h"
#include "platform/civil_days.h"
#include "platform/cp437.h"
#include "tide/noaa_stations.h"

namespace tw {

namespace {

constexpr std::string_view WEEKDAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view DEGREE_SIGN_CP437 = "\370";
constexpr std::size_t LABEL_COLUMNS = 11;  // "  Tides    "

std::string format(const char* pattern, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

std::string coordinates_text(std::int16_t latitude, std::int16_t longitude) {
  const int lat = std::abs(latitude), lon = std::abs(longitude);
  return format("%d", lat / 100) + std::string(DEGREE_SIGN_CP437) + format("%02d' %c, %d", lat % 100,
                                                                            latitude < 0 ? 'S' : 'N', lon / 100) +
         std::string(DEGREE_SIGN_CP437) + format("%02d' %c", lon % 100, longitude < 0 ? 'E' : 'W');
}

std::string kind_text(const ReportPlace& place) {
  switch (place.kind) {
    case ReportPlace::Kind::town: return "town";
    case ReportPlace::Kind::tide_station: return "tide station";
    case ReportPlace::Kind::coordinates: return "place by coordinates";
    case ReportPlace::Kind::coordinates_with_tide: return "tide station by coordinates";
  }
  return "";
}

std::string date_text(const DayReport& d) {
  return std::string(WEEKDAYS[d.weekday]) + " " + std::to_string(d.day) + " " +
         std::string(month_names[static_cast<std::size_t>(d.month)]) + " " + std::to_string(d.year);
}

// The zone of an offset: EST/EDT for the Eastern zone, else "UTC-4" and the like.
std::string zone_text(int time_zone, int offset_minutes) {
  const bool daylight = offset_minutes != -time_zone * 60;
  if (time_zone == 5) return daylight ? "EDT" : "EST";
  const int hours = offset_minutes / 60, minutes = std::abs(offset_minutes % 60);
  std::string text = "UTC" + format("%+d", hours);
  if (minutes != 0) text += format(":%02d", minutes);
  return text;
}

// A day's events of one kind: "--:--" for none, "00:10 and 23:50" for two.
std::string times_or_none(const std::vector<ReportTime>& times) {
  if (times.empty()) return "--:--";
  std::string text;
  for (const ReportTime& t : times) text += (text.empty() ? "" : " and ") + clock_text(t);
  return text;
}

// A NOAA station as the heading names it: "8531680 Sandy Hook, NJ".
std::string noaa_station_text(const NoaaStation& s) {
  std::string text = std::string(s.id) + " " + std::string(s.name);
  if (!s.state.empty()) text += ", " + std::string(s.state);
  return text;
}

// "1:09 later", "0:17 earlier", "at the same time".
std::string minutes_text(int minutes) {
  if (minutes == 0) return "at the same time";
  const int m = std::abs(minutes);
  return format("%d:%02d %s", m / 60, m % 60, minutes > 0 ? "later" : "earlier");
}

// A height correction: "heights x0.46" or "heights -0.20 ft".
std::string correction_text(const NoaaStation& s, float correction) {
  if (s.height_type == HeightCorrection::ratio) return format("heights x%.2f", correction);
  return format("heights %+.2f ft", correction / METRES_PER_FOOT);
}

// Words wrapped onto lines of the report's width, later lines indented.
void append_wrapped(std::string& out, const std::string& text) {
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > REPORT_TEXT_COLUMNS) {
      out += line + "\n";
      line = "  ";
    } else if (!line.empty()) {
      line += ' ';
    }
    line += word;
    at = end + 1;
  }
  out += line + "\n";
}

// The heading lines of NOAA's tide: the station, how it is predicted, the datum.
void append_noaa_source(std::string& out, const NoaaStation& s) {
  if (s.kind == NoaaStationKind::harmonic) {
    append_wrapped(out, "Tide of NOAA station " + noaa_station_text(s) + ", from its harmonic constants");
  } else {
    append_wrapped(out, "Tide of NOAA station " + noaa_station_text(s) + ", subordinate to " +
                            noaa_station_text(reference_station(s)) + ": high water " +
                            minutes_text(s.time_offset_high_minutes) + ", " + correction_text(s, s.height_high) +
                            "; low water " + minutes_text(s.time_offset_low_minutes) + ", " +
                            correction_text(s, s.height_low));
  }
  out += "Heights in feet above MLLW (mean lower low water)\n";
}

// A number with `decimals` places, as printf's %.Nf writes it.
std::string fixed_text(double value, int decimals) {
  char text[48];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

std::string feet_text(double feet) { return fixed_text(feet, 1) + " ft"; }

// Items after a label, joined by three blanks and wrapped onto lines
// indented under the first item so that no line passes the width.
void append_items(std::string& out, std::string_view label, const std::vector<std::string>& items,
                  std::string_view separator = "   ") {
  std::string line = "  " + std::string(label);
  line.resize(LABEL_COLUMNS, ' ');
  bool first = true;
  for (const std::string& item : items) {
    const std::size_t needed = (first ? 0 : separator.size()) + item.size();
    if (!first && line.size() + needed > REPORT_TEXT_COLUMNS) {
      out += line + "\n";
      line.assign(LABEL_COLUMNS, ' ');
      first = true;
    }
    if (!first) line += separator;
    line += item;
    first = false;
  }
  out += line + "\n";
}

std::string nearness_text(const DayReport& d) {
  switch (d.nearness) {
    case Nearness::nearest: return ", moon nearest";
    case Nearness::farthest: return ", moon farthest";
    case Nearness::neither: break;
  }
  return "";
}

void append_day(std::string& out, const ReportPlace& place, const DayReport& d) {
  const std::string heading = date_text(d);
  const std::string rating = "rating " + std::to_string(d.rating) + " of 100";
  out += heading + std::string(REPORT_TEXT_COLUMNS - heading.size() - rating.size(), ' ') + rating + "\n";
  if (d.clock_change) {
    const bool forward = d.next_midnight.utc_offset_minutes > d.midnight.utc_offset_minutes;
    append_items(out, "Clock",
                 {format("%s from %s (a %d-hour day)", zone_text(place.time_zone, d.clock_change->utc_offset_minutes).c_str(),
                         clock_text(*d.clock_change).c_str(), forward ? 23 : 25)});
  }
  append_items(out, "Sun", {"rises " + times_or_none(d.sunrises), "sets " + times_or_none(d.sunsets)});
  append_items(out, "Moon",
               {"rises " + times_or_none(d.moonrises), "sets " + times_or_none(d.moonsets),
                "overhead " + times_or_none(d.moon_upper_transits),
                "underfoot " + times_or_none(d.moon_lower_transits)});
  std::string phase = std::string(phase_name_text(d.phase));
  if (d.phase_instant) phase += " at " + clock_text(*d.phase_instant);
  phase += ", " + std::to_string(static_cast<int>(std::lround(d.illumination_percent))) + "% illuminated" +
           nearness_text(d);
  append_items(out, "Phase", {phase});
  if (place.has_tide()) {
    std::vector<std::string> tides;
    for (const ReportTide& t : d.tides) {
      // "%-4s %s %7s": the kind, the time, the height to the right of seven columns.
      const std::string feet = feet_text(t.height_feet);
      tides.push_back(std::string(t.high ? "high " : "low  ") + clock_text(t.time) + " " +
                      std::string(feet.size() < 7 ? 7 - feet.size() : 0, ' ') + feet);
    }
    if (tides.empty()) tides.emplace_back("none");
    append_items(out, "Tides", tides);
  }
  std::vector<std::string> periods;
  for (const ReportPeriod& p : d.best_periods) {
    periods.push_back(clock_text(p.start) + "-" + clock_text(p.end) + " peak " + clock_text(p.peak) +
                      " (" + std::to_string(p.rating) + ")");
  }
  if (periods.empty()) periods.emplace_back("none: the curve is flat");
  append_items(out, "Best", periods);
  append_items(out, "Why", d.reasons, "; ");
}

}  // namespace

std::string report_text(const ReportPlace& place, const std::vector<DayReport>& days) {
  std::string out = place.name;
  if (!place.area.empty()) out += ", " + place.area;
  out += " (" + kind_text(place) + ")\n";
  std::string second = coordinates_text(place.latitude, place.longitude);
  if (!days.empty()) {
    const DayReport& first = days.front();
    second += format("; %zu day%s from ", days.size(), days.size() == 1 ? "" : "s") +
              std::string(WEEKDAYS[first.weekday]).substr(0, 3) + " " + std::to_string(first.day) + " " +
              std::string(month_names[static_cast<std::size_t>(first.month)]).substr(0, 3) + " " +
              std::to_string(first.year);
  }
  second += "; times " + (place.time_zone == 5 ? std::string("EST/EDT") : zone_text(place.time_zone, -place.time_zone * 60));
  out += second + "\n";
  if (place.has_tide()) {
    const int offset = std::abs(place.tide_time_offset);
    std::string tide = format("Tide of reference record %d", place.harmonic_record);
    if (place.tide_time_offset != 0) {
      tide += format(", %d:%02d %s", offset / 100, offset % 100, place.tide_time_offset > 0 ? "later" : "earlier");
    }
    if (place.tide_height_percent != 100) tide += format(", %d%% of its range", place.tide_height_percent);
    if (place.noaa_station != nullptr) {
      append_noaa_source(out, *place.noaa_station);
    } else {
      out += tide + "\nHeights in feet above the chart's Ocean MSL line\n";
      if (place.noaa_unlisted) out += "NOAA no longer lists this station: its tide is the 1994 model's\n";
    }
  } else if (!place.nearest_station.empty()) {
    out += format("No tide here; nearest tide station: %s, %.1f mi %s\n", place.nearest_station.c_str(),
                  place.nearest_station_miles, place.nearest_station_direction.c_str());
  } else {
    out += format("No tide here; no tide station within %.0f miles\n", NEAR_STATION_MILES);
  }
  for (const DayReport& d : days) {
    out += "\n";
    append_day(out, place, d);
  }
  return out;
}

}  // namespace tw

namespace tw {

namespace {

std::string local_date_text(ReportTime t) {
  char text[ISO_TIME_TEXT_CAPACITY];
  return std::string(text, std::min<std::size_t>(write_iso_local_time(t, text), 10));
}

std::string csv_field(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void append_csv_field(std::string& out, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
  } else {
    out += csv_field(value);
  }
}

// A row: the local date and time with its offset (both empty for what
// belongs to a whole day, which stands at the day's midnight), the event
// and its value, and the instant to sort by.
struct CsvRow {
  char iso[ISO_TIME_TEXT_CAPACITY];
  std::uint8_t iso_size = 0;
  bool whole_day = false;
  std::string_view event;
  std::string value;
  std::int64_t order = 0;  // the instant, for sorting
};

CsvRow csv_row_at(ReportTime t, bool whole_day, std::string_view event, std::string value) {
  CsvRow row;
  row.iso_size = static_cast<std::uint8_t>(write_iso_local_time(t, row.iso));
  row.whole_day = whole_day;
  row.event = event;
  row.value = std::move(value);
  row.order = t.unix_seconds;
  return row;
}

void csv_event(std::vector<CsvRow>& rows, const std::optional<ReportTime>& t, std::string_view event,
               std::string value = {}) {
  if (t) rows.push_back(csv_row_at(*t, false, event, std::move(value)));
}

void csv_events(std::vector<CsvRow>& rows, const std::vector<ReportTime>& times, std::string_view event) {
  for (const ReportTime& t : times) csv_event(rows, t, event);
}

std::string place_line(const ReportPlace& place) {
  std::string text = platform::utf8_from_cp437(place.name);
  if (!place.area.empty()) text += ", " + platform::utf8_from_cp437(place.area);
  return text;
}

}  // namespace

std::string csv_row(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : ",") + csv_field(fields[i]);
  return row + "\r\n";
}

std::string report_csv(const ReportPlace& /*place*/, const std::vector<DayReport>& days) {
  // All rows in time order, across the days: what belongs to a whole day
  // stands at its midnight, before the events of that instant; an event
  // before midnight that belongs to the next day (a best period starting
  // late) comes before that day's rows.
  std::vector<CsvRow> rows;
  rows.reserve(days.size() * 24);
  std::vector<CsvRow> events;
  for (const DayReport& d : days) {
    rows.push_back(csv_row_at(d.midnight, true, "moon phase", std::string(phase_name_text(d.phase))));
    rows.push_back(csv_row_at(d.midnight, true, "illumination percent",
                              std::to_string(static_cast<int>(std::lround(d.illumination_percent)))));
    if (d.nearness != Nearness::neither) {
      rows.push_back(csv_row_at(d.midnight, true, "moon nearness", d.nearness == Nearness::nearest ? "nearest" : "farthest"));
    }
    rows.push_back(csv_row_at(d.midnight, true, "day rating", std::to_string(d.rating)));
    std::string reasons;
    for (const std::string& reason : d.reasons) {
      if (!reasons.empty()) reasons += "; ";
      reasons += reason;
    }
    rows.push_back(csv_row_at(d.midnight, true, "reasons", std::move(reasons)));
    events.clear();
    csv_events(events, d.sunrises, "sunrise");
    csv_events(events, d.sunsets, "sunset");
    csv_events(events, d.moonrises, "moonrise");
    csv_events(events, d.moonsets, "moonset");
    csv_events(events, d.moon_upper_transits, "moon upper transit");
    csv_events(events, d.moon_lower_transits, "moon lower transit");
    csv_event(events, d.phase_instant, phase_name_text(d.phase));
    for (const ReportTide& t : d.tides) {
      char height[32];
      const auto written = std::to_chars(height, height + sizeof height, t.height_feet, std::chars_format::fixed, 2);
      csv_event(events, t.time, t.high ? "high water" : "low water", std::string(height, written.ptr));
    }
    for (const ReportPeriod& p : d.best_periods) {
      csv_event(events, p.start, "best period start");
      csv_event(events, p.peak, "best period peak", std::to_string(p.rating));
      csv_event(events, p.end, "best period end");
    }
    // A day's events are sorted apart first, so that those of one instant
    // keep the order above wherever the rows of another day fall.
    std::stable_sort(events.begin(), events.end(), [](const CsvRow& a, const CsvRow& b) { return a.order < b.order; });
    rows.insert(rows.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const CsvRow& a, const CsvRow& b) { return a.order < b.order; });
  std::string out = csv_row({"date", "time", "event", "value"});
  out.reserve(out.size() + rows.size() * 48);
  for (const CsvRow& row : rows) {
    // The date and the time with its offset ("06:03-04:00") are digits and
    // signs only: no field of them needs quotes.
    out.append(row.iso, std::min<std::size_t>(row.iso_size, 10));
    out += ',';
    if (!row.whole_day && row.iso_size > 11) out.append(row.iso + 11, row.iso_size - 11);
    out += ',';
    append_csv_field(out, row.event);
    out += ',';
    append_csv_field(out, row.value);
    out += "\r\n";
  }
  return out;
}

namespace {

using Json = nlohmann::ordered_json;

Json time_json(const std::optional<ReportTime>& t) { return t ? Json(iso_local_time(*t)) : Json(nullptr); }

// The first of a day's events of one kind, or null.
Json first_time_json(const std::vector<ReportTime>& times) {
  return times.empty() ? Json(nullptr) : Json(iso_local_time(times.front()));
}

// The events after the first of their kind on the day, in time order.
struct MoreEvent {
  const char* event;
  ReportTime time;
};
std::vector<MoreEvent> more_events(const DayReport& d) {
  std::vector<MoreEvent> more;
  const std::pair<const std::vector<ReportTime>*, const char*> kinds[] = {
      {&d.sunrises, "sunrise"},  {&d.sunsets, "sunset"}, {&d.moonrises, "moonrise"},
      {&d.moonsets, "moonset"}, {&d.moon_upper_transits, "moon_upper_transit"},
      {&d.moon_lower_transits, "moon_lower_transit"}};
  for (const auto& [times, name] : kinds) {
    for (std::size_t k = 1; k < times->size(); ++k) more.push_back({name, (*times)[k]});
  }
  std::stable_sort(more.begin(), more.end(),
                   [](const MoreEvent& a, const MoreEvent& b) { return a.time.unix_seconds < b.time.unix_seconds; });
  return more;
}

Json more_events_json(const DayReport& d) {
  Json list = Json::array();
  for (const MoreEvent& e : more_events(d)) list.push_back(Json{{"event", e.event}, {"time", iso_local_time(e.time)}});
  return list;
}

double decimal_degrees(std::int16_t encoded) {
  const int magnitude = std::abs(encoded);
  const double degrees = magnitude / 100 + (magnitude % 100) / 60.0;
  return std::round((encoded < 0 ? -degrees : degrees) * 10000.0) / 10000.0;
}

// To a number of decimals, as the double nearest to the decimal (0.35, not 0.35000000000000003).
double rounded(double value, double per_unit) { return std::round(value * per_unit) / per_unit; }

std::string kind_key(ReportPlace::Kind kind) {
  switch (kind) {
    case ReportPlace::Kind::town: return "town";
    case ReportPlace::Kind::tide_station: return "tide_station";
    case ReportPlace::Kind::coordinates: return "coordinates";
    case ReportPlace::Kind::coordinates_with_tide: return "coordinates_with_tide";
  }
  return "";
}

}  // namespace

Json tide_source_json(const NoaaStation& s) {
  const bool subordinate = s.kind == NoaaStationKind::subordinate;
  Json source = {
      {"noaa_id", std::string(s.id)},
      {"name", std::string(s.name)},
      {"kind", subordinate ? "subordinate" : "harmonic"},
      {"reference_id", subordinate ? Json(std::string(reference_station(s).id)) : Json(nullptr)},
  };
  if (subordinate) {
    const bool ratio = s.height_type == HeightCorrection::ratio;
    // A ratio as given; a fixed correction in feet.
    const auto height = [ratio](float v) { return ratio ? rounded(v, 1000.0) : rounded(v / METRES_PER_FOOT, 1000.0); };
    source["time_offsets_minutes"] = {{"high", s.time_offset_high_minutes}, {"low", s.time_offset_low_minutes}};
    source["height_offsets"] = {{"type", ratio ? "ratio" : "fixed_ft"}, {"high", height(s.height_high)},
                                {"low", height(s.height_low)}};
  } else {
    source["time_offsets_minutes"] = nullptr;
    source["height_offsets"] = nullptr;
  }
  source["datum"] = "MLLW";
  return source;
}

Json report_json(const ReportPlace& place, const std::vector<DayReport>& days) {
  Json p = {
      {"name", platform::utf8_from_cp437(place.name)},
      {"area", place.area.empty() ? Json(nullptr) : Json(platform::utf8_from_cp437(place.area))},
      {"kind", kind_key(place.kind)},
      {"latitude", decimal_degrees(place.latitude)},     // north positive
      {"longitude", -decimal_degrees(place.longitude)},  // east positive
      {"time_zone", place.time_zone},
  };
  p["harmonic_record"] = place.has_tide() ? Json(place.harmonic_record) : Json(nullptr);
  p["tide_time_offset"] = place.has_tide() ? Json(place.tide_time_offset) : Json(nullptr);
  p["tide_height_percent"] = place.has_tide() ? Json(place.tide_height_percent) : Json(nullptr);
  Json list = Json::array();
  for (const DayReport& d : days) {
    Json tides = nullptr;
    if (place.has_tide()) {
      tides = Json::array();
      for (const ReportTide& t : d.tides) {
        tides.push_back({{"type", t.high ? "high" : "low"}, {"time", iso_local_time(t.time)},
                         {"height_ft", rounded(t.height_feet, 100.0)}});
      }
    }
    Json periods = Json::array();
    for (const ReportPeriod& b : d.best_periods) {
      periods.push_back({{"start", iso_local_time(b.start)}, {"peak", iso_local_time(b.peak)},
                         {"end", iso_local_time(b.end)}, {"rating", b.rating}});
    }
    Json day = {
        {"date", local_date_text(d.midnight)},
        {"weekday", std::string(WEEKDAYS[d.weekday])},
        {"sunrise", first_time_json(d.sunrises)},
        {"sunset", first_time_json(d.sunsets)},
        {"moonrise", first_time_json(d.moonrises)},
        {"moonset", first_time_json(d.moonsets)},
        {"moon_transits",
         {{"upper", first_time_json(d.moon_upper_transits)}, {"lower", first_time_json(d.moon_lower_transits)}}},
        {"more_events", more_events_json(d)},
        {"moon_phase", std::string(phase_name_text(d.phase))},
        {"moon_phase_time", time_json(d.phase_instant)},
        {"illumination_percent", rounded(d.illumination_percent, 10.0)},
        {"elongation_percent", rounded(d.elongation_percent, 10.0)},
        {"moon_nearness", rounded(d.moon_nearness, 1000.0)},
        {"moon_distance", d.nearness == Nearness::nearest    ? Json("nearest")
                          : d.nearness == Nearness::farthest ? Json("farthest")
                                                             : Json(nullptr)},
        {"tides", tides},
        {"best_periods", periods},
        {"rating", d.rating},
        {"reasons", d.reasons},
    };
    list.push_back(std::move(day));
  }
  if (place.noaa_station != nullptr) return Json{{"place", p}, {"tide_source", tide_source_json(*place.noaa_station)}, {"days", list}};
  return Json{{"place", p}, {"days", list}};
}

namespace {

// A JSON document written as nlohmann's dump(2) writes it: two blanks of
// indent a level, "key": value, empty containers as {} and [], numbers
// by the library's own shortest form, strings escaped as it escapes them.
class JsonText {
 public:
  explicit JsonText(std::string& out) : out_(out) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // The key of the next member; `name` needs no escaping.
  JsonText& key(std::string_view name) {
    next_element();
    char text[64];
    if (name.size() + 4 > sizeof text) {
      out_ += '"';
      out_ += name;
      out_ += "\": ";
    } else {
      text[0] = '"';
      std::memcpy(text + 1, name.data(), name.size());
      std::memcpy(text + 1 + name.size(), "\": ", 3);
      out_.append(text, name.size() + 4);
    }
    keyed_ = true;
    return *this;
  }

  void null() {
    element();
    out_ += "null";
  }
  void integer(long long value) {
    element();
    char text[24];
    out_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  void number(double value) {
    element();
    if (!std::isfinite(value)) {
      out_ += "null";
      return;
    }
    char text[64];
    out_.append(text, nlohmann::detail::to_chars(text, text + sizeof text, value));
  }
  void string(std::string_view value) {
    element();
    if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      // Beyond ASCII: the library's own escaping, an invalid sequence
      // replaced by U+FFFD.
      out_ += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    out_ += '"';
    if (std::none_of(value.begin(), value.end(), [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; })) {
      out_ += value;
      out_ += '"';
      return;
    }
    for (const char c : value) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char HEX[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += HEX[(c >> 4) & 0xF];
            out_ += HEX[c & 0xF];
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }
  void time(ReportTime t) {
    element();
    char text[ISO_TIME_TEXT_CAPACITY];
    out_ += '"';
    out_.append(text, write_iso_local_time(t, text));
    out_ += '"';
  }
  void time_or_null(const std::optional<ReportTime>& t) {
    if (t) {
      time(*t);
    } else {
      null();
    }
  }

 private:
  void open(char bracket) {
    element();
    out_ += bracket;
    empty_[static_cast<std::size_t>(depth_++)] = true;
  }
  void close(char bracket) {
    const bool empty = empty_[static_cast<std::size_t>(--depth_)];
    if (!empty) {
      out_ += '\n';
      out_.append(static_cast<std::size_t>(2 * depth_), ' ');
    }
    out_ += bracket;
  }
  // A value: after its key, or as the next element of an array.
  void element() {
    if (keyed_) {
      keyed_ = false;
    } else if (depth_ > 0) {
      next_element();
    }
  }
  // The separator and the line's indent, in one piece.
  void next_element() {
    bool& empty = empty_[static_cast<std::size_t>(depth_ - 1)];
    char text[2 + 2 * MAX_DEPTH];
    std::size_t n = 0;
    if (!empty) text[n++] = ',';
    text[n++] = '\n';
    std::memset(text + n, ' ', static_cast<std::size_t>(2 * depth_));
    out_.append(text, n + static_cast<std::size_t>(2 * depth_));
    empty = false;
  }

  static constexpr int MAX_DEPTH = 8;  // the report's documents nest five deep
  std::string& out_;
  std::array<bool, MAX_DEPTH> empty_{};  // per open container: still empty
  int depth_ = 0;
  bool keyed_ = false;
};

void tide_source_text(JsonText& j, const NoaaStation& s) {
  const bool subordinate = s.kind == NoaaStationKind::subordinate;
  j.begin_object();
  j.key("noaa_id").string(s.id);
  j.key("name").string(s.name);
  j.key("kind").string(subordinate ? "subordinate" : "harmonic");
  j.key("reference_id");
  if (subordinate) {
    j.string(reference_station(s).id);
  } else {
    j.null();
  }
  if (subordinate) {
    const bool ratio = s.height_type == HeightCorrection::ratio;
    const auto height = [ratio](float v) { return ratio ? rounded(v, 1000.0) : rounded(v / METRES_PER_FOOT, 1000.0); };
    j.key("time_offsets_minutes").begin_object();
    j.key("high").integer(s.time_offset_high_minutes);
    j.key("low").integer(s.time_offset_low_minutes);
    j.end_object();
    j.key("height_offsets").begin_object();
    j.key("type").string(ratio ? "ratio" : "fixed_ft");
    j.key("high").number(height(s.height_high));
    j.key("low").number(height(s.height_low));
    j.end_object();
  } else {
    j.key("time_offsets_minutes").null();
    j.key("height_offsets").null();
  }
  j.key("datum").string("MLLW");
  j.end_object();
}

void first_time_text(JsonText& j, const std::vector<ReportTime>& times) {
  if (times.empty()) {
    j.null();
  } else {
    j.time(times.front());
  }
}

void day_text(JsonText& j, const ReportPlace& place, const DayReport& d) {
  j.begin_object();
  char date[ISO_TIME_TEXT_CAPACITY];
  write_iso_local_time(d.midnight, date);
  j.key("date").string(std::string_view(date, 10));
  j.key("weekday").string(WEEKDAYS[d.weekday]);
  j.key("sunrise");
  first_time_text(j, d.sunrises);
  j.key("sunset");
  first_time_text(j, d.sunsets);
  j.key("moonrise");
  first_time_text(j, d.moonrises);
  j.key("moonset");
  first_time_text(j, d.moonsets);
  j.key("moon_transits").begin_object();
  j.key("upper");
  first_time_text(j, d.moon_upper_transits);
  j.key("lower");
  first_time_text(j, d.moon_lower_transits);
  j.end_object();
  j.key("more_events").begin_array();
  for (const MoreEvent& e : more_events(d)) {
    j.begin_object();
    j.key("event").string(e.event);
    j.key("time").time(e.time);
    j.end_object();
  }
  j.end_array();
  j.key("moon_phase").string(phase_name_text(d.phase));
  j.key("moon_phase_time").time_or_null(d.phase_instant);
  j.key("illumination_percent").number(rounded(d.illumination_percent, 10.0));
  j.key("elongation_percent").number(rounded(d.elongation_percent, 10.0));
  j.key("moon_nearness").number(rounded(d.moon_nearness, 1000.0));
  j.key("moon_distance");
  if (d.nearness == Nearness::neither) {
    j.null();
  } else {
    j.string(d.nearness == Nearness::nearest ? "nearest" : "farthest");
  }
  j.key("tides");
  if (place.has_tide()) {
    j.begin_array();
    for (const ReportTide& t : d.tides) {
      j.begin_object();
      j.key("type").string(t.high ? "high" : "low");
      j.key("time").time(t.time);
      j.key("height_ft").number(rounded(t.height_feet, 100.0));
      j.end_object();
    }
    j.end_array();
  } else {
    j.null();
  }
  j.key("best_periods").begin_array();
  for (const ReportPeriod& b : d.best_periods) {
    j.begin_object();
    j.key("start").time(b.start);
    j.key("peak").time(b.peak);
    j.key("end").time(b.end);
    j.key("rating").integer(b.rating);
    j.end_object();
  }
  j.end_array();
  j.key("rating").integer(d.rating);
  j.key("reasons").begin_array();
  for (const std::string& reason : d.reasons) j.string(reason);
  j.end_array();
  j.end_object();
}

}  // namespace

std::string report_json_text(const ReportPlace& place, const std::vector<DayReport>& days) {
  std::string out;
  out.reserve(200 + days.size() * 1900);
  JsonText j(out);
  j.begin_object();
  j.key("place").begin_object();
  j.key("name").string(platform::utf8_from_cp437(place.name));
  j.key("area");
  if (place.area.empty()) {
    j.null();
  } else {
    j.string(platform::utf8_from_cp437(place.area));
  }
  j.key("kind").string(kind_key(place.kind));
  j.key("latitude").number(decimal_degrees(place.latitude));
  j.key("longitude").number(-decimal_degrees(place.longitude));
  j.key("time_zone").integer(place.time_zone);
  for (const auto& [name, value] : {std::pair<const char*, int>{"harmonic_record", place.harmonic_record},
                                    {"tide_time_offset", place.tide_time_offset},
                                    {"tide_height_percent", place.tide_height_percent}}) {
    j.key(name);
    if (place.has_tide()) {
      j.integer(value);
    } else {
      j.null();
    }
  }
  j.end_object();
  if (place.noaa_station != nullptr) {
    j.key("tide_source");
    tide_source_text(j, *place.noaa_station);
  }
  j.key("days").begin_array();
  for (const DayReport& d : days) day_text(j, place, d);
  j.end_array();
  j.end_object();
  return out;
}

namespace {

constexpr std::size_t ICS_LINE_OCTETS = 75;

// A content line folded at 75 octets (a CR LF and a blank before each
// continuation), never inside a UTF-8 sequence.
void ics_line(std::string& out, std::string_view line) {
  std::size_t limit = ICS_LINE_OCTETS;
  while (line.size() > limit) {
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += std::string(line.substr(0, cut)) + "\r\n ";
    line.remove_prefix(cut);
    limit = ICS_LINE_OCTETS - 1;  // the blank counts
  }
  out += std::string(line) + "\r\n";
}

// A TEXT value: backslash, semicolon, comma and line ends escaped.
std::string ics_text(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string utc_text(std::int64_t unix_seconds) {
  const std::int64_t days = platform::floor_div(unix_seconds, platform::SECONDS_PER_DAY);
  const std::int64_t of_day = unix_seconds - days * platform::SECONDS_PER_DAY;
  const CivilDate date = date_from_days_since_1970(days);
  if (date.year < 0 || date.year > 9999) {
    return format("%04d%02d%02dT%02d%02d%02dZ", date.year, date.month + 1, date.day, static_cast<int>(of_day / 3600),
                  static_cast<int>(of_day / 60 % 60), static_cast<int>(of_day % 60));
  }
  // "%04d%02d%02dT%02d%02d%02dZ", written out.
  const int fields[] = {date.year / 100, date.year % 100, date.month + 1, date.day, static_cast<int>(of_day / 3600),
                        static_cast<int>(of_day / 60 % 60), static_cast<int>(of_day % 60)};
  char text[16];
  char* p = text;
  for (int k = 0; k < 7; ++k) {
    if (k == 4) *p++ = 'T';
    *p++ = static_cast<char>('0' + fields[k] / 10);
    *p++ = static_cast<char>('0' + fields[k] % 10);
  }
  *p++ = 'Z';
  return std::string(text, p);
}

// The place as a UID part: lower-case letters and digits, words joined by '-'.
std::string uid_part(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) {
      out += static_cast<char>(std::tolower(u));
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "place" : out;
}

}  // namespace

std::string report_ics(const ReportPlace& place, const std::vector<DayReport>& days, std::int64_t stamp_unix_seconds) {
  std::string out;
  ics_line(out, "BEGIN:VCALENDAR");
  ics_line(out, "VERSION:2.0");
  ics_line(out, "PRODID:-//Tidewicker//tidewicker-report " TIDEWICKER_VERSION "//EN");
  ics_line(out, "CALSCALE:GREGORIAN");
  ics_line(out, "METHOD:PUBLISH");
  ics_line(out, "X-WR-CALNAME:" + ics_text("Fishing at " + place_line(place)));
  const std::string location = ics_text(place_line(place));
  const std::string uid_place = uid_part(place.name + (place.area.empty() ? "" : " " + place.area)) +
                                format("-%d-%d", place.latitude, place.longitude);
  const std::string stamp = utc_text(stamp_unix_seconds);
  const std::string geo = format("GEO:%.4f;%.4f", decimal_degrees(place.latitude), -decimal_degrees(place.longitude));
  // An instant (no end) has no DTEND: it takes no time (RFC 5545, 3.6.1).
  auto event = [&](std::string_view kind, std::int64_t start, std::optional<std::int64_t> end,
                   const std::string& summary, const std::string& description) {
    ics_line(out, "BEGIN:VEVENT");
    ics_line(out, "UID:" + utc_text(start) + "-" + std::string(kind) + "-" + uid_place + "@tidewicker.invalid");
    ics_line(out, "DTSTAMP:" + stamp);
    ics_line(out, "DTSTART:" + utc_text(start));
    if (end) ics_line(out, "DTEND:" + utc_text(*end));
    ics_line(out, "SUMMARY:" + ics_text(summary));
    ics_line(out, "DESCRIPTION:" + ics_text(description));
    ics_line(out, "LOCATION:" + location);
    ics_line(out, geo);
    ics_line(out, "TRANSP:TRANSPARENT");
    ics_line(out, "END:VEVENT");
  };
  const std::string datum = place.noaa_station != nullptr ? "MLLW" : "the chart's Ocean MSL";
  for (const DayReport& d : days) {
    std::string why;
    for (const std::string& reason : d.reasons) why += (why.empty() ? "" : "; ") + reason;
    for (const ReportPeriod& p : d.best_periods) {
      // A period of one column lasts that column's 6 minutes.
      const std::int64_t end = std::max(p.end.unix_seconds, p.start.unix_seconds + COLUMN_SECONDS);
      const std::string rating = std::to_string(p.rating);
      event("best", p.start.unix_seconds, end, "Best fishing (" + rating + " of 100)",
            "Peak at " + clock_text(p.peak) + ", rating " + rating + " of 100. Day rating " + std::to_string(d.rating) +
                ": " + why + ".");
    }
    for (const ReportTide& t : d.tides) {
      const std::string what = t.high ? "High water" : "Low water";
      event(t.high ? "high-water" : "low-water", t.time.unix_seconds, std::nullopt,
            what + " " + feet_text(t.height_feet),
            what + " at " + clock_text(t.time) + ", " + feet_text(t.height_feet) + " above " + datum + ".");
    }
  }
  ics_line(out, "END:VCALENDAR");
  return out;
}

}  // namespace tw
