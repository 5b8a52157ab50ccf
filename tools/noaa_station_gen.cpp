// SPDX-License-Identifier: GPL-2.0-or-later
// Build step: turns data/noaa_stations.tsv into the constant tables of the
// NOAA tide stations (tide/noaa_stations.h) and of the gazetteer rows they
// belong to (places/noaa_rows.h), checking what the tide engine relies on:
// the constituent columns in the order of the program's table, every
// harmonic station with its constants and datums, every subordinate
// station's reference a harmonic station of the file, offsets and
// corrections in range, and every row one of the gazetteer's tide-station
// rows (data/tide_stations.tsv), no heading and none claimed twice.  A file
// that breaks a rule fails the build with "file:line: rule" messages and
// leaves no output behind.
//
//   noaa_station_gen stations|rows NOAA_STATIONS TIDE_STATIONS OUTPUT
//
// "stations" writes the station table (tw_tide), "rows" the row table
// (tw_places_core); both check the whole file.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tide/constituents.h"
#include "tools/generated_file.h"

namespace {

constexpr int MOST_OFFSET_MINUTES = 16 * 60;
constexpr std::size_t MESSAGES_SHOWN = 25;

struct Table {
  std::string path;
  std::vector<std::string> columns;
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // line number, fields
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

// A tab-separated file: lines starting with '#' before the header are comments.
bool read_table(const std::string& path, Table& table, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return false;
  }
  table.path = path;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (table.columns.empty()) {
      if (line.empty() || line[0] == '#') continue;
      table.columns = split_tabs(line);
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> fields = split_tabs(line);
    if (fields.size() != table.columns.size()) {
      errors.push_back(path + ":" + std::to_string(number) + ": " + std::to_string(fields.size()) + " fields, the header has " +
                       std::to_string(table.columns.size()));
      continue;
    }
    table.rows.emplace_back(number, std::move(fields));
  }
  if (table.columns.empty()) errors.push_back(path + ": no header line");
  return true;
}

int column_of(const Table& t, const std::string& name, std::vector<std::string>& errors) {
  for (std::size_t k = 0; k < t.columns.size(); ++k) {
    if (t.columns[k] == name) return static_cast<int>(k);
  }
  errors.push_back(t.path + ": no column \"" + name + "\"");
  return -1;
}

bool parse_double(const std::string& text, double& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parse_int(const std::string& text, int& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// A C++ string literal of a name (printable ASCII only, checked before).
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// A float literal: "0.679f", "0.0f", "2.0f".
std::string float_literal(double v) {
  std::string text = number(v);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text + "f";
}

struct Station {
  int line = 0;
  std::string id, name, state;
  double latitude = 0, longitude = 0;
  bool subordinate = false;
  std::string reference;
  int time_high = 0, time_low = 0;
  bool fixed = false;
  double height_high = 1, height_low = 1;
  double datums[5] = {};  // mllw, msl, mhw, mlw, mhhw
  double highest_tide = 0;
  std::vector<std::pair<double, double>> constants;  // amplitude, phase
  std::vector<std::pair<int, int>> rows;             // region (1-based), row
};

// The gazetteer's tide-station rows: region -> row -> name.
using GazetteerRows = std::map<std::pair<int, int>, std::string>;

GazetteerRows read_gazetteer_rows(const Table& t, std::vector<std::string>& errors) {
  GazetteerRows rows;
  const int region = column_of(t, "region", errors), row = column_of(t, "row", errors), name = column_of(t, "name", errors);
  if (region < 0 || row < 0 || name < 0) return rows;
  for (const auto& [line, f] : t.rows) {
    int r = 0, p = 0;
    if (parse_int(f[static_cast<std::size_t>(region)], r) && parse_int(f[static_cast<std::size_t>(row)], p)) {
      rows[{r, p}] = f[static_cast<std::size_t>(name)];
    }
  }
  return rows;
}

class Reader {
 public:
  Reader(const Table& t, std::vector<std::string>& errors) : t_(t), errors_(errors) {}

  std::vector<Station> stations(const GazetteerRows& gazetteer) {
    std::vector<Station> out;
    if (!columns_present()) return out;
    std::set<std::pair<int, int>> claimed;
    for (const auto& [line, fields] : t_.rows) {
      line_ = line;
      fields_ = &fields;
      Station s;
      s.line = line;
      read_station(s, gazetteer, claimed);
      out.push_back(std::move(s));
    }
    check_references(out);
    return out;
  }

 private:
  static constexpr const char* FIELDS[] = {"id", "name", "state", "latitude", "longitude", "kind", "reference",
                                           "time_high", "time_low", "height_type", "height_high", "height_low",
                                           "mllw", "msl", "mhw", "mlw", "mhhw", "hat", "rows"};

  bool columns_present() {
    const std::size_t before = errors_.size();
    for (const char* name : FIELDS) index_[name] = column_of(t_, name, errors_);
    // The constituents follow in the order of the program's table.
    const int first = index_["rows"] + 1;
    for (std::size_t j = 0; j < tw::constituents.size(); ++j) {
      const std::size_t k = static_cast<std::size_t>(first) + j;
      if (k >= t_.columns.size() || t_.columns[k] != tw::constituents[j].name) {
        errors_.push_back(t_.path + ": column " + std::to_string(k + 1) + " must be constituent " +
                          std::string(tw::constituents[j].name) + " (the order of tide/constituents.h)");
        return false;
      }
    }
    return errors_.size() == before;
  }

  const std::string& field(const char* name) const { return (*fields_)[static_cast<std::size_t>(index_.at(name))]; }

  void error(const std::string& rule) { errors_.push_back(t_.path + ":" + std::to_string(line_) + ": " + rule); }

  double real(const char* name, double low, double high) {
    double v = 0;
    if (!parse_double(field(name), v) || v < low || v > high) {
      error(std::string(name) + " \"" + field(name) + "\" must be a number from " + number(low) + " to " + number(high));
    }
    return v;
  }

  int integer(const char* name, int low, int high) {
    int v = 0;
    if (!parse_int(field(name), v) || v < low || v > high) {
      error(std::string(name) + " \"" + field(name) + "\" must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high));
    }
    return v;
  }

  void must_be_empty(const char* name) {
    if (!field(name).empty()) error(std::string(name) + " must be empty for this kind of station");
  }

  static bool plain_text(const std::string& s) {
    for (const char c : s) {
      if (c < 0x20 || c > 0x7e) return false;
    }
    return !s.empty();
  }

  void read_station(Station& s, const GazetteerRows& gazetteer, std::set<std::pair<int, int>>& claimed) {
    s.id = field("id");
    s.name = field("name");
    s.state = field("state");
    for (const char c : s.id) {
      if (!std::isalnum(static_cast<unsigned char>(c))) error("id \"" + s.id + "\" must be letters and digits");
    }
    if (s.id.empty() || !plain_text(s.name)) error("id and name must be given, in printable ASCII");
    if (!s.state.empty() && !plain_text(s.state)) error("state must be printable ASCII");
    s.latitude = real("latitude", -90, 90);
    s.longitude = real("longitude", -180, 180);
    const std::string kind = field("kind");
    s.subordinate = kind == "subordinate";
    if (kind != "harmonic" && kind != "subordinate") error("kind \"" + kind + "\" must be harmonic or subordinate");
    if (!field("hat").empty()) s.highest_tide = real("hat", -10, 20);
    if (s.subordinate) {
      read_subordinate(s);
    } else {
      read_harmonic(s);
    }
    read_rows(s, gazetteer, claimed);
  }

  void read_subordinate(Station& s) {
    s.reference = field("reference");
    if (s.reference.empty()) error("a subordinate station needs its reference");
    s.time_high = integer("time_high", -MOST_OFFSET_MINUTES, MOST_OFFSET_MINUTES);
    s.time_low = integer("time_low", -MOST_OFFSET_MINUTES, MOST_OFFSET_MINUTES);
    const std::string type = field("height_type");
    s.fixed = type == "fixed";
    if (type != "ratio" && type != "fixed") error("height_type \"" + type + "\" must be ratio or fixed");
    const double low = s.fixed ? -5 : 0.001, high = s.fixed ? 5 : 10;
    s.height_high = real("height_high", low, high);
    s.height_low = real("height_low", low, high);
    for (const char* name : {"mllw", "msl", "mhw", "mlw", "mhhw"}) must_be_empty(name);
    const int first = index_["rows"] + 1;
    for (std::size_t j = 0; j < tw::constituents.size(); ++j) {
      if (!(*fields_)[static_cast<std::size_t>(first) + j].empty()) {
        error("a subordinate station has no harmonic constants of its own");
        break;
      }
    }
  }

  void read_harmonic(Station& s) {
    for (const char* name : {"reference", "time_high", "time_low", "height_type", "height_high", "height_low"}) {
      must_be_empty(name);
    }
    const char* datums[] = {"mllw", "msl", "mhw", "mlw", "mhhw"};
    for (int k = 0; k < 5; ++k) s.datums[k] = real(datums[k], -100, 100);
    if (!(s.datums[0] <= s.datums[3] && s.datums[3] <= s.datums[1] && s.datums[1] <= s.datums[2] &&
          s.datums[2] <= s.datums[4])) {
      error("the datums must keep their order: MLLW <= MLW <= MSL <= MHW <= MHHW");
    }
    const int first = index_["rows"] + 1;
    for (std::size_t j = 0; j < tw::constituents.size(); ++j) {
      const std::string& cell = (*fields_)[static_cast<std::size_t>(first) + j];
      const std::size_t slash = cell.find('/');
      double amplitude = -1, phase = -1;
      if (slash == std::string::npos || !parse_double(cell.substr(0, slash), amplitude) ||
          !parse_double(cell.substr(slash + 1), phase) || amplitude < 0 || amplitude > 10 || phase < 0 ||
          phase >= 360) {
        error(std::string(tw::constituents[j].name) + " \"" + cell +
              "\" must be AMPLITUDE/PHASE (metres 0 to 10, degrees 0 to below 360)");
      }
      s.constants.emplace_back(amplitude, phase);
    }
  }

  void read_rows(Station& s, const GazetteerRows& gazetteer, std::set<std::pair<int, int>>& claimed) {
    std::istringstream words(field("rows"));
    std::string word;
    while (words >> word) {
      const std::size_t dot = word.find('.');
      int region = 0, row = 0;
      if (dot == std::string::npos || !parse_int(word.substr(0, dot), region) || !parse_int(word.substr(dot + 1), row)) {
        error("row \"" + word + "\" must be REGION.ROW");
        continue;
      }
      const auto found = gazetteer.find({region, row});
      if (found == gazetteer.end()) {
        error("row " + word + " is no tide-station row of the gazetteer");
      } else if (!found->second.empty() && found->second[0] == '#') {
        error("row " + word + " is a heading, no place");
      } else if (!claimed.insert({region, row}).second) {
        error("row " + word + " belongs to another station already");
      }
      s.rows.emplace_back(region, row);
    }
  }

  void check_references(const std::vector<Station>& stations) {
    std::map<std::string, const Station*> by_id;
    for (const Station& s : stations) {
      if (!by_id.emplace(s.id, &s).second) errors_.push_back(t_.path + ":" + std::to_string(s.line) + ": id " + s.id + " twice");
    }
    for (const Station& s : stations) {
      if (!s.subordinate) continue;
      const auto r = by_id.find(s.reference);
      if (r == by_id.end() || r->second->subordinate) {
        errors_.push_back(t_.path + ":" + std::to_string(s.line) + ": reference " + s.reference +
                          " must be a harmonic station of the file");
      }
    }
  }

  const Table& t_;
  std::vector<std::string>& errors_;
  std::map<std::string, int> index_;
  int line_ = 0;
  const std::vector<std::string>* fields_ = nullptr;
};

std::string station_tables(std::vector<Station> stations) {
  std::sort(stations.begin(), stations.end(), [](const Station& a, const Station& b) { return a.id < b.id; });
  std::map<std::string, int> index;
  for (std::size_t k = 0; k < stations.size(); ++k) index[stations[k].id] = static_cast<int>(k);
  std::ostringstream out;
  out << "// Generated by noaa_station_gen from data/noaa_stations.tsv; do not edit.\n"
         "#include \"tide/noaa_stations.h\"\n\n"
         "#include <algorithm>\n\n"
         "namespace tw {\n\nnamespace {\n\n"
         "using K = NoaaStationKind;\nusing H = HeightCorrection;\n\n"
         "constexpr std::array<NoaaStation, " << stations.size() << "> STATIONS = {{\n";
  for (const Station& s : stations) {
    out << "    {" << literal(s.id) << ", " << literal(s.name) << ", " << literal(s.state) << ", " << number(s.latitude)
        << ", " << number(s.longitude) << ", " << (s.subordinate ? "K::subordinate" : "K::harmonic") << ",\n     {{";
    for (std::size_t j = 0; j < s.constants.size(); ++j) {
      out << (j == 0 ? "" : ", ") << "{" << float_literal(s.constants[j].first) << ", "
          << float_literal(s.constants[j].second) << "}";
    }
    out << "}},\n     {";
    for (int k = 0; k < 5; ++k) out << (k == 0 ? "" : ", ") << float_literal(s.datums[k]);
    out << "},\n     " << (s.subordinate ? index[s.reference] : -1) << ", " << s.time_high << ", " << s.time_low << ", "
        << (s.fixed ? "H::fixed" : "H::ratio") << ", " << float_literal(s.height_high) << ", "
        << float_literal(s.height_low) << ", " << float_literal(s.highest_tide) << "},\n";
  }
  out << "}};\n\n}  // namespace\n\n"
         "std::span<const NoaaStation> noaa_stations() { return STATIONS; }\n\n"
         "const NoaaStation* find_noaa_station(std::string_view id) {\n"
         "  const auto at = std::lower_bound(STATIONS.begin(), STATIONS.end(), id,\n"
         "                                   [](const NoaaStation& s, std::string_view v) { return s.id < v; });\n"
         "  return at != STATIONS.end() && at->id == id ? &*at : nullptr;\n"
         "}\n\n"
         "const NoaaStation& reference_station(const NoaaStation& station) {\n"
         "  return station.reference >= 0 ? STATIONS[static_cast<std::size_t>(station.reference)] : station;\n"
         "}\n\n}  // namespace tw\n";
  return out.str();
}

std::string row_tables(const std::vector<Station>& stations) {
  std::vector<std::pair<std::pair<int, int>, std::string>> rows;
  for (const Station& s : stations) {
    for (const auto& row : s.rows) rows.emplace_back(row, s.id);
  }
  std::sort(rows.begin(), rows.end());
  std::ostringstream out;
  out << "// Generated by noaa_station_gen from data/noaa_stations.tsv; do not edit.\n"
         "#include \"places/noaa_rows.h\"\n\n"
         "namespace tw {\n\n"
         "const std::array<NoaaRow, " << rows.size() << "> NOAA_ROWS = {{\n";
  for (const auto& [row, id] : rows) {
    out << "    {" << row.first - 1 << ", " << row.second << ", " << literal(id) << "},\n";
  }
  out << "}};\n\nstd::span<const NoaaRow> noaa_rows() { return NOAA_ROWS; }\n\n}  // namespace tw\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 5 ? argv[1] : "";
  if (what != "stations" && what != "rows") {
    std::cerr << "usage: noaa_station_gen stations|rows NOAA_STATIONS TIDE_STATIONS OUTPUT\n";
    return 2;
  }
  const std::string output = argv[4];
  std::remove(output.c_str());  // a failed run must not leave an older table looking current
  std::vector<std::string> errors;
  Table noaa, gazetteer;
  if (read_table(argv[2], noaa, errors) && read_table(argv[3], gazetteer, errors) && errors.empty()) {
    const GazetteerRows rows = read_gazetteer_rows(gazetteer, errors);
    const std::vector<Station> stations = Reader(noaa, errors).stations(rows);
    if (errors.empty()) {
      if (!tw::generators::write_generated_file(output, what == "stations" ? station_tables(stations) : row_tables(stations))) {
        std::cerr << output << ": cannot be written\n";
        return 1;
      }
      return 0;
    }
  }
  for (std::size_t i = 0; i < errors.size() && i < MESSAGES_SHOWN; ++i) std::cerr << errors[i] << '\n';
  if (errors.size() > MESSAGES_SHOWN) std::cerr << "... and " << errors.size() - MESSAGES_SHOWN << " more\n";
  std::cerr << "noaa_station_gen: the NOAA station file breaks its rules; no tables written\n";
  return 1;
}
