// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/report_tool/place_lists.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "places/name_search.h"
#include "platform/cp437.h"
#include "report/report_formats.h"
#include "tools/batch/batch_front.h"

namespace tw::report_tool {

namespace {

using Json = nlohmann::ordered_json;

std::string coordinates(std::int16_t latitude, std::int16_t longitude) {
  const int lat = std::abs(latitude), lon = std::abs(longitude);
  char text[48];
  std::snprintf(text, sizeof text, "%2d\302\260%02d'%c %2d\302\260%02d'%c", lat / 100, lat % 100,
                latitude < 0 ? 'S' : 'N', lon / 100, lon % 100, longitude < 0 ? 'E' : 'W');
  return text;
}

double decimal_degrees(std::int16_t encoded) {
  const int magnitude = std::abs(encoded);
  const double degrees = magnitude / 100 + (magnitude % 100) / 60.0;
  return std::round((encoded < 0 ? -degrees : degrees) * 10000.0) / 10000.0;
}

std::string select_text(PlaceSelection s) {
  return std::to_string(s.region_index) + "," + std::to_string(s.area_index) + "," + std::to_string(s.place_index);
}

std::string name_of(const FoundPlace& p) { return platform::utf8_from_cp437(display_place_name(p.name)); }
const char* kind_of(const FoundPlace& p) {
  return p.special_place ? "own place" : p.tide_station ? "tide station" : "town";
}

const char* match_key(NameMatch m) {
  switch (m) {
    case NameMatch::exact: return "exact";
    case NameMatch::prefix: return "prefix";
    case NameMatch::sound_alike: return "sounds like";
  }
  return "";
}

Json place_json(const FoundPlace& p) {
  return {{"name", name_of(p)},
          {"kind", p.special_place ? "special_place" : p.tide_station ? "tide_station" : "town"},
          {"area", p.area},
          {"latitude", decimal_degrees(p.latitude)},
          {"longitude", -decimal_degrees(p.longitude)},
          {"select", select_text(p.selection)}};
}

// "Name                      kind          area                  coordinates"
std::string place_line(const FoundPlace& p, std::string_view prefix = "  ") {
  char text[160];
  std::snprintf(text, sizeof text, "%.*s%-25s %-12s %-21s %s\n", static_cast<int>(prefix.size()), prefix.data(),
                name_of(p).c_str(), kind_of(p), p.area, coordinates(p.latitude, p.longitude).c_str());
  return text;
}

// What to type to ask for the place: --place with its name when that finds
// it, else --station with its name (a tide station named like a town that
// comes first), else --select with its indexes (a second town of a name,
// one's own place).
std::string option_for(const FoundPlace& p) {
  const std::string name = display_place_name(p.name);
  PlaceSelection found;
  if (!p.special_place) {
    if (find_place_by_name(name, found) && found == p.selection) return "--place \"" + name_of(p) + "\"";
    if (p.tide_station && find_place_by_name(name, found, PlaceKinds::tide_stations) && found == p.selection) {
      return "--station \"" + name_of(p) + "\"";
    }
  }
  return "--select " + select_text(p.selection);
}

// The place's line and, under its kind, what to type for it.
std::string place_entry(const FoundPlace& p) { return place_line(p) + std::string(28, ' ') + option_for(p) + "\n"; }

}  // namespace

nlohmann::ordered_json search_json(std::string_view text, const std::vector<FoundPlace>& places) {
  Json list = Json::array();
  for (const FoundPlace& p : places) {
    Json entry = place_json(p);
    entry["match"] = match_key(p.match);
    list.push_back(std::move(entry));
  }
  return Json{{"search", std::string(text)}, {"places", list}};
}

std::string search_list(std::string_view text, const std::vector<FoundPlace>& places, Format format) {
  if (format == Format::json) return batch::json_document(search_json(text, places));
  if (format == Format::csv) {
    std::string out = csv_row({"name", "kind", "area", "latitude", "longitude", "match", "select"});
    for (const FoundPlace& p : places) {
      char lat[16], lon[16];
      std::snprintf(lat, sizeof lat, "%.4f", decimal_degrees(p.latitude));
      std::snprintf(lon, sizeof lon, "%.4f", -decimal_degrees(p.longitude));
      out += csv_row({name_of(p), kind_of(p), p.area, lat, lon, match_key(p.match), select_text(p.selection)});
    }
    return out;
  }
  std::string out;
  if (places.empty()) return "No place of the gazetteer is named like \"" + batch::shown(text) + "\".\n";
  const char* headings[] = {"Named so:", "Names that begin so:", "Names that sound like it:"};
  int group = -1;
  for (const FoundPlace& p : places) {
    const int g = static_cast<int>(p.match);
    if (g != group) {
      out += (group < 0 ? "" : "\n") + std::string(headings[g]) + "\n";
      group = g;
    }
    out += place_entry(p);
  }
  return out;
}

std::string near_list(const front_end::PlaceOption& point, const std::vector<NearStation>& stations, Format format) {
  if (format == Format::json) {
    Json list = Json::array();
    for (const NearStation& s : stations) {
      Json entry = place_json(s.station);
      entry["miles"] = std::round(s.miles * 10.0) / 10.0;
      entry["direction"] = std::string(compass_point(s.bearing_degrees));
      entry["bearing_degrees"] = std::round(s.bearing_degrees);
      list.push_back(std::move(entry));
    }
    return batch::json_document(
        Json{{"near", {{"latitude", decimal_degrees(point.latitude)}, {"longitude", -decimal_degrees(point.longitude)}}},
             {"stations", list}});
  }
  if (format == Format::csv) {
    std::string out = csv_row({"miles", "direction", "name", "area", "latitude", "longitude", "select"});
    for (const NearStation& s : stations) {
      char miles[16], lat[16], lon[16];
      std::snprintf(miles, sizeof miles, "%.1f", s.miles);
      std::snprintf(lat, sizeof lat, "%.4f", decimal_degrees(s.station.latitude));
      std::snprintf(lon, sizeof lon, "%.4f", -decimal_degrees(s.station.longitude));
      out += csv_row({miles, std::string(compass_point(s.bearing_degrees)), name_of(s.station), s.station.area, lat, lon,
                      select_text(s.station.selection)});
    }
    return out;
  }
  if (stations.empty()) {
    char miles[16];
    std::snprintf(miles, sizeof miles, "%.0f", NEAR_STATION_MILES);
    return "No tide station of the gazetteer lies within " + std::string(miles) + " miles of " +
           coordinates(point.latitude, point.longitude) + ".\n";
  }
  std::string out = "Tide stations nearest to " + coordinates(point.latitude, point.longitude) + ":\n";
  for (const NearStation& s : stations) {
    char text[160];
    std::snprintf(text, sizeof text, "%5.1f mi %-3s  %-25s %-21s %s\n", s.miles,
                  std::string(compass_point(s.bearing_degrees)).c_str(), name_of(s.station).c_str(), s.station.area,
                  coordinates(s.station.latitude, s.station.longitude).c_str());
    out += text;
  }
  return out;
}

}  // namespace tw::report_tool
