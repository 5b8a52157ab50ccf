// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/gazetteer_source.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string_view>

namespace tw::gazetteer_gen {
namespace {

// Areas whose name keeps the letter range the menus have always shown,
// although their last town begins with another letter.
const std::set<std::string, std::less<>> AREA_NAMES_KEPT_AS_SHOWN = {"Hunterdon U-S"};

// One data line, split at tabs.
struct Row {
  int line = 0;
  std::vector<std::string_view> fields;
};

// A tab-separated file with a header line naming its columns.  Messages
// about it go to `errors` as "path:line: text".
class Table {
 public:
  Table(const DataFile& file, std::vector<std::string>& errors, std::vector<std::string_view> columns)
      : file_(file), errors_(errors), columns_(std::move(columns)) {
    split_lines();
  }

  const std::vector<Row>& rows() const { return rows_; }
  bool usable() const { return usable_; }
  const std::string& path() const { return file_.path; }

  void fail(int line, std::string_view rule) {
    errors_.push_back(file_.path + ":" + std::to_string(line) + ": " + std::string(rule));
  }

  std::string_view text(const Row& row, std::size_t column) const { return row.fields[index_[column]]; }

  // A whole number of the column that fits 16 bits; reports and gives false otherwise.
  bool number(const Row& row, std::size_t column, int& value) {
    std::string_view field = text(row, column);
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (field.empty() || ec != std::errc{} || ptr != end || value < -32768 || value > 32767) {
      fail(row.line, std::string(columns_[column]) + " is not a 16-bit whole number: \"" + std::string(field) + "\"");
      return false;
    }
    return true;
  }

  // Reads every listed column, reporting each one that is not a number.
  bool numbers(const Row& row, std::initializer_list<std::pair<std::size_t, int*>> fields) {
    bool all = true;
    for (auto [column, value] : fields) all = number(row, column, *value) && all;
    return all;
  }

 private:
  void split_lines() {
    std::string_view text = file_.text;
    int line = 0;
    bool header = true;
    while (!text.empty()) {
      ++line;
      std::size_t end = text.find('\n');
      std::string_view content = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      if (content.empty()) continue;
      Row row{line, split_fields(content)};
      if (header) {
        read_header(row);
        header = false;
      } else if (usable_) {
        if (row.fields.size() < width_) {
          fail(line,
               "has " + std::to_string(row.fields.size()) + " fields; the header names " + std::to_string(width_));
        } else {
          rows_.push_back(std::move(row));
        }
      }
    }
    if (header) {
      fail(1, "is empty; expected a header line");
      usable_ = false;
    }
  }

  static std::vector<std::string_view> split_fields(std::string_view content) {
    std::vector<std::string_view> fields;
    for (;;) {
      std::size_t tab = content.find('\t');
      fields.push_back(content.substr(0, tab));
      if (tab == std::string_view::npos) return fields;
      content.remove_prefix(tab + 1);
    }
  }

  void read_header(const Row& row) {
    width_ = row.fields.size();
    for (std::string_view column : columns_) {
      std::size_t i = 0;
      while (i < row.fields.size() && row.fields[i] != column) ++i;
      if (i == row.fields.size()) {
        fail(row.line, "lacks the column \"" + std::string(column) + "\"");
        usable_ = false;
      }
      index_.push_back(i);
    }
  }

  const DataFile& file_;
  std::vector<std::string>& errors_;
  std::vector<std::string_view> columns_;
  std::vector<std::size_t> index_;
  std::size_t width_ = 0;
  bool usable_ = true;
  std::vector<Row> rows_;
};

bool printable(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A menu text: not empty, printable, no blank at either end, at most `limit` characters.
void check_name(Table& table, int line, std::string_view name, std::size_t limit, std::string_view what) {
  std::string quoted = "\"" + std::string(name) + "\"";
  if (name.empty()) {
    table.fail(line, std::string(what) + " is empty");
  } else if (!printable(name)) {
    table.fail(line, std::string(what) + " holds a character outside printable ASCII: " + quoted);
  } else if (name.front() == ' ' || name.back() == ' ') {
    table.fail(line, std::string(what) + " begins or ends with a blank: " + quoted);
  } else if (name.size() > limit) {
    table.fail(line, std::string(what) + " is longer than " + std::to_string(limit) + " characters: " + quoted);
  }
}

bool minutes_valid(int value) { return std::abs(value) % 100 <= 59; }

void check_position(Table& table, int line, int latitude, int longitude, int lat_max) {
  if (!minutes_valid(latitude) || !minutes_valid(longitude)) {
    table.fail(line, "minutes above 59 in latitude " + std::to_string(latitude) + " or longitude " +
                         std::to_string(longitude));
  } else if (latitude < LAT_MIN || latitude > lat_max || longitude < LON_MIN || longitude > LON_MAX) {
    table.fail(line, "position " + std::to_string(latitude) + ", " + std::to_string(longitude) +
                         " lies outside the box " + std::to_string(LAT_MIN) + "-" + std::to_string(lat_max) + " N, " +
                         std::to_string(LON_MIN) + "-" + std::to_string(LON_MAX) + " W");
  }
}

void check_time_zone(Table& table, int line, int time_zone) {
  if (time_zone < 5 || time_zone > 10) table.fail(line, "time_zone " + std::to_string(time_zone) + " is not 5 to 10");
}

// ---- coastal regions and their stations

struct RegionShape {
  int line = 0;
  int station_rows = 0;
};

void load_regions(Table& table, GazetteerSource& source, std::vector<RegionShape>& shapes) {
  enum { NUMBER, NAME, RECORD, ZONE, ROWS };
  for (const Row& row : table.rows()) {
    int number = 0, record = 0, zone = 0, rows = 0;
    bool ok = table.numbers(row, {{NUMBER, &number}, {RECORD, &record}, {ZONE, &zone}, {ROWS, &rows}});
    if (!ok) continue;
    if (number != static_cast<int>(source.regions.size()) + 1) {
      table.fail(row.line, "region numbers must run 1, 2, 3 ... in order; found " + std::to_string(number));
      continue;
    }
    std::string_view name = table.text(row, NAME);
    check_name(table, row.line, name, REGION_NAME_CHARS, "region name");
    if (record < 1 || record > HARMONIC_RECORDS) {
      table.fail(row.line,
                 "harmonic_record " + std::to_string(record) + " is not 1 to " + std::to_string(HARMONIC_RECORDS));
    }
    check_time_zone(table, row.line, zone);
    if (rows < 1 || rows > static_cast<int>(MENU_ROWS)) {
      table.fail(row.line, "station_rows " + std::to_string(rows) + " is not 1 to " + std::to_string(MENU_ROWS));
    }
    source.regions.push_back({std::string(name), record, zone, {}});
    shapes.push_back({row.line, rows});
  }
  if (source.regions.empty()) table.fail(1, "names no coastal region");
  if (source.regions.size() > AREA_MENU_ROWS) {
    table.fail(shapes.back().line, "more than " + std::to_string(AREA_MENU_ROWS) + " coastal regions");
  }
}

void check_station_row(Table& table, int line, const Station& s, bool heading_above) {
  const std::string quoted = "\"" + s.name + "\"";
  if (s.name.empty()) return;  // reported by check_name
  bool all_zero = s.latitude == 0 && s.longitude == 0 && s.tide_time_offset == 0 && s.tide_height_percent == 0;
  if (s.name.front() == '#') {
    if (!ends_with(s.name, " ...")) table.fail(line, "heading row must end in \" ...\": " + quoted);
    if (!all_zero) table.fail(line, "heading row must have all-zero coordinates and corrections: " + quoted);
    return;
  }
  if (s.name.front() == '.') {
    if (!starts_with(s.name, ".   ") || s.name.size() == 4 || s.name[4] == ' ') {
      table.fail(line, "sub-entry must be \".\", three blanks and a name: " + quoted);
    } else if (!heading_above) {
      table.fail(line, "sub-entry without a heading row above it in its region: " + quoted);
    }
  } else if (s.name.front() == '-') {
    table.fail(line, "station name must not begin with '-': " + quoted);
  }
  check_position(table, line, s.latitude, s.longitude, STATION_LAT_MAX);
  if (!minutes_valid(s.tide_time_offset) || std::abs(s.tide_time_offset) > 2359) {
    table.fail(line, "tide_time_offset " + std::to_string(s.tide_time_offset) +
                         " is not hours x 100 + minutes 0 to 59 under a day");
  }
  if (s.tide_height_percent < 1 || s.tide_height_percent > 999) {
    table.fail(line, "tide_height_percent " + std::to_string(s.tide_height_percent) + " is not 1 to 999");
  }
}

void load_stations(Table& table, Table& regions, GazetteerSource& source, const std::vector<RegionShape>& shapes) {
  enum { REGION, REGION_NAME, ROW, NAME, LAT, LON, OFFSET, PERCENT };
  int current = 0;  // region number of the rows being read
  bool heading_above = false;
  for (const Row& row : table.rows()) {
    int region = 0, index = 0;
    Station s;
    bool ok = table.numbers(row, {{REGION, &region},
                                  {ROW, &index},
                                  {LAT, &s.latitude},
                                  {LON, &s.longitude},
                                  {OFFSET, &s.tide_time_offset},
                                  {PERCENT, &s.tide_height_percent}});
    if (!ok) continue;
    if (region != current) {
      if (region != current + 1) {
        table.fail(row.line, "region numbers must run 1, 2, 3 ... in order; found " + std::to_string(region) +
                                 " after " + std::to_string(current));
        continue;
      }
      current = region;
      heading_above = false;
    }
    if (current > static_cast<int>(source.regions.size())) {
      table.fail(row.line, "region " + std::to_string(current) + " is not in the coastal regions file");
      continue;
    }
    Region& r = source.regions[static_cast<std::size_t>(current - 1)];
    if (table.text(row, REGION_NAME) != r.name) {
      table.fail(row.line, "region_name \"" + std::string(table.text(row, REGION_NAME)) + "\" differs from \"" +
                               r.name + "\" of the coastal regions file");
    }
    if (index != static_cast<int>(r.stations.size())) {
      table.fail(row.line, "row numbers must run 0, 1, 2 ... within the region; found " + std::to_string(index));
    }
    s.name = std::string(table.text(row, NAME));
    check_name(table, row.line, s.name, STATION_NAME_CHARS, "station name");
    check_station_row(table, row.line, s, heading_above);
    if (!s.name.empty() && s.name.front() == '#') heading_above = true;
    r.stations.push_back(std::move(s));
  }
  for (std::size_t i = 0; i < source.regions.size(); ++i) {
    int found = static_cast<int>(source.regions[i].stations.size());
    if (found != shapes[i].station_rows) {
      regions.fail(shapes[i].line, "region " + std::to_string(i + 1) + " \"" + source.regions[i].name + "\" has " +
                                       std::to_string(found) + " station rows in " + table.path() + ", not " +
                                       std::to_string(shapes[i].station_rows));
    }
  }
}

// ---- county groups, their areas and towns

struct GroupShape {
  int line = 0;
  int time_zone = 0;
  int area_count = 0;
};

void load_groups(Table& table, GazetteerSource& source, std::vector<GroupShape>& shapes) {
  enum { NUMBER, NAME, ZONE, AREAS };
  for (const Row& row : table.rows()) {
    int number = 0, zone = 0, areas = 0;
    bool ok = table.numbers(row, {{NUMBER, &number}, {ZONE, &zone}, {AREAS, &areas}});
    if (!ok) continue;
    if (number != static_cast<int>(source.groups.size()) + 1) {
      table.fail(row.line, "group numbers must run 1, 2, 3 ... in order; found " + std::to_string(number));
      continue;
    }
    std::string_view name = table.text(row, NAME);
    check_name(table, row.line, name, REGION_NAME_CHARS, "group name");
    if (!source.groups.empty() && name < source.groups.back().name) {
      table.fail(row.line, "county groups out of alphabetical order: \"" + std::string(name) + "\" after \"" +
                               source.groups.back().name + "\"");
    }
    check_time_zone(table, row.line, zone);
    if (areas < 1 || areas > static_cast<int>(AREA_MENU_ROWS)) {
      table.fail(row.line, "area_count " + std::to_string(areas) + " is not 1 to " + std::to_string(AREA_MENU_ROWS));
    }
    source.groups.push_back({std::string(name), {}});
    shapes.push_back({row.line, zone, areas});
  }
  if (source.groups.empty()) table.fail(1, "names no county group");
  if (source.groups.size() > GROUP_MENU_ROWS) {
    table.fail(shapes.back().line, "more than " + std::to_string(GROUP_MENU_ROWS) + " county groups");
  }
}

std::string_view county_of(std::string_view area_name) {
  std::size_t blank = area_name.rfind(' ');
  return blank == std::string_view::npos ? std::string_view{} : area_name.substr(0, blank);
}

// An area name is its county, a blank, and the initials of its first and
// last towns joined by '-'.
void check_area(Table& table, int line, const Area& area) {
  const std::string quoted = "\"" + area.name + "\"";
  if (area.towns.size() > MENU_ROWS) {
    table.fail(line, "area " + quoted + " has more than " + std::to_string(MENU_ROWS) + " towns");
  }
  std::string_view county = county_of(area.name);
  std::string_view range = std::string_view(area.name).substr(county.size() + (county.empty() ? 0 : 1));
  bool form = !county.empty() && range.size() == 3 && range[1] == '-' && range[0] >= 'A' && range[0] <= 'Z' &&
              range[2] >= 'A' && range[2] <= 'Z';
  if (!form) {
    table.fail(line, "area name must be a county, a blank and a letter range such as \"A-C\": " + quoted);
    return;
  }
  if (area.towns.empty()) return;
  char first = area.towns.front().name.empty() ? '\0' : area.towns.front().name.front();
  char last = area.towns.back().name.empty() ? '\0' : area.towns.back().name.front();
  if (range[0] != first) table.fail(line, "area " + quoted + " begins with a town of another letter");
  if (range[2] != last && !AREA_NAMES_KEPT_AS_SHOWN.contains(area.name)) {
    table.fail(line, "area " + quoted + " ends with a town of another letter");
  }
}

void check_group_name(Table& groups, int line, const Group& group) {
  if (group.areas.empty()) return;
  std::string expected =
      std::string(county_of(group.areas.front().name)) + " - " + std::string(county_of(group.areas.back().name));
  if (group.name != expected) {
    groups.fail(line,
                "group \"" + group.name + "\" should be named after its first and last counties: \"" + expected + "\"");
  }
}

void load_towns(Table& table, Table& groups, GazetteerSource& source, const std::vector<GroupShape>& shapes) {
  enum { GROUP, GROUP_NAME, AREA, AREA_NAME, ROW, NAME, LAT, LON };
  int group_number = 0, area_number = 0;
  int area_line = 0;
  std::string last_county, last_town;
  auto finish_area = [&] {
    if (area_number > 0)
      check_area(table, area_line, source.groups[static_cast<std::size_t>(group_number - 1)].areas.back());
  };
  auto finish_group = [&] {
    if (group_number == 0) return;
    const Group& g = source.groups[static_cast<std::size_t>(group_number - 1)];
    const GroupShape& shape = shapes[static_cast<std::size_t>(group_number - 1)];
    check_group_name(groups, shape.line, g);
    if (static_cast<int>(g.areas.size()) != shape.area_count) {
      groups.fail(shape.line, "group \"" + g.name + "\" has " + std::to_string(g.areas.size()) + " areas in " +
                                  table.path() + ", not " + std::to_string(shape.area_count));
    }
  };
  for (const Row& row : table.rows()) {
    int group = 0, area = 0, index = 0;
    Town t;
    bool ok =
        table.numbers(row, {{GROUP, &group}, {AREA, &area}, {ROW, &index}, {LAT, &t.latitude}, {LON, &t.longitude}});
    if (!ok) continue;
    if (group != group_number) {
      if (group != group_number + 1 || group > static_cast<int>(source.groups.size())) {
        table.fail(row.line,
                   "group numbers must run 1, 2, 3 ... as in the county groups file; found " + std::to_string(group));
        continue;
      }
      finish_area();
      finish_group();
      group_number = group;
      area_number = 0;
    }
    Group& g = source.groups[static_cast<std::size_t>(group - 1)];
    if (table.text(row, GROUP_NAME) != g.name) {
      table.fail(row.line, "group_name \"" + std::string(table.text(row, GROUP_NAME)) + "\" differs from \"" + g.name +
                               "\" of the county groups file");
    }
    std::string_view area_name = table.text(row, AREA_NAME);
    if (area != area_number) {
      if (area != area_number + 1) {
        table.fail(row.line, "area numbers must run 1, 2, 3 ... within the group; found " + std::to_string(area));
        continue;
      }
      finish_area();
      area_number = area;
      area_line = row.line;
      check_name(table, row.line, area_name, AREA_NAME_CHARS, "area name");
      std::string county(county_of(area_name));
      if (county < last_county) {
        table.fail(row.line, "county areas out of alphabetical order: \"" + std::string(area_name) +
                                 "\" after county \"" + last_county + "\"");
      }
      if (county != last_county) last_town.clear();
      last_county = county;
      g.areas.push_back({std::string(area_name), shapes[static_cast<std::size_t>(group - 1)].time_zone, {}});
    } else if (area_name != g.areas.back().name) {
      table.fail(row.line, "area_name \"" + std::string(area_name) + "\" differs from \"" + g.areas.back().name +
                               "\" of the rows above it");
    }
    Area& a = g.areas.back();
    if (index != static_cast<int>(a.towns.size())) {
      table.fail(row.line, "row numbers must run 0, 1, 2 ... within the area; found " + std::to_string(index));
    }
    t.name = std::string(table.text(row, NAME));
    check_name(table, row.line, t.name, TOWN_NAME_CHARS, "town name");
    if (!t.name.empty() && (t.name.front() == '#' || t.name.front() == '.' || t.name.front() == '-')) {
      table.fail(row.line, "town name must not begin with '#', '.' or '-': \"" + t.name + "\"");
    }
    if (t.name < last_town) {
      table.fail(row.line,
                 "towns out of alphabetical order within the county: \"" + t.name + "\" after \"" + last_town + "\"");
    }
    last_town = t.name;
    check_position(table, row.line, t.latitude, t.longitude, LAT_MAX);
    a.towns.push_back(std::move(t));
  }
  finish_area();
  finish_group();
  for (std::size_t g = static_cast<std::size_t>(group_number); g < source.groups.size(); ++g) {
    groups.fail(shapes[g].line, "group \"" + source.groups[g].name + "\" has no towns in " + table.path());
  }
}

// ---- output

std::string quoted_literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool load_gazetteer_source(const DataFiles& files, GazetteerSource& source, std::vector<std::string>& errors) {
  source = {};
  std::size_t errors_before = errors.size();
  Table regions(files.coastal_regions, errors, {"region", "name", "harmonic_record", "time_zone", "station_rows"});
  Table stations(
      files.tide_stations, errors,
      {"region", "region_name", "row", "name", "latitude", "longitude", "tide_time_offset", "tide_height_percent"});
  Table groups(files.county_groups, errors, {"group", "name", "time_zone", "area_count"});
  Table towns(files.towns, errors,
              {"group", "group_name", "area", "area_name", "row", "name", "latitude", "longitude"});
  if (regions.usable() && stations.usable()) {
    std::vector<RegionShape> shapes;
    load_regions(regions, source, shapes);
    load_stations(stations, regions, source, shapes);
  }
  if (groups.usable() && towns.usable()) {
    std::vector<GroupShape> shapes;
    load_groups(groups, source, shapes);
    load_towns(towns, groups, source, shapes);
  }
  return errors.size() == errors_before;
}

std::string emit_gazetteer_tables(const GazetteerSource& source) {
  std::string out =
      "// Generated by gazetteer_gen from data/coastal_regions.tsv, data/tide_stations.tsv,\n"
      "// data/county_groups.tsv and data/towns.tsv.  Edit those files, not this one.\n"
      "#include \"places/gazetteer.h\"\n"
      "#include \"tide/harmonic_stations.h\"\n\n"
      "namespace tw {\nnamespace {\n\n";
  for (std::size_t r = 0; r < source.regions.size(); ++r) {
    out += "constexpr TideStationRecord region_" + std::to_string(r + 1) + "_stations[] = {\n";
    for (const Station& s : source.regions[r].stations) {
      out += "    {" + quoted_literal(s.name) + ", " + std::to_string(s.latitude) + ", " + std::to_string(s.longitude) +
             ", " + std::to_string(s.tide_time_offset) + ", " + std::to_string(s.tide_height_percent) + "},\n";
    }
    out += "};\n";
  }
  out += "\nconstexpr CoastalRegion coastal_region_rows[] = {\n";
  for (std::size_t r = 0; r < source.regions.size(); ++r) {
    const Region& region = source.regions[r];
    out += "    {" + quoted_literal(region.name) + ", &harmonic_stations[" +
           std::to_string(region.harmonic_record - 1) + "], region_" + std::to_string(r + 1) + "_stations, " +
           std::to_string(region.time_zone) + ", " + std::to_string(region.stations.size()) + "},\n";
  }
  out += "};\n\n";
  for (std::size_t g = 0; g < source.groups.size(); ++g) {
    const Group& group = source.groups[g];
    for (std::size_t a = 0; a < group.areas.size(); ++a) {
      out +=
          "constexpr PlaceRecord group_" + std::to_string(g + 1) + "_area_" + std::to_string(a + 1) + "_towns[] = {\n";
      for (const Town& t : group.areas[a].towns) {
        out += "    {" + quoted_literal(t.name) + ", " + std::to_string(t.latitude) + ", " +
               std::to_string(t.longitude) + "},\n";
      }
      out += "};\n";
    }
    out += "constexpr CountyArea group_" + std::to_string(g + 1) + "_areas[] = {\n";
    for (std::size_t a = 0; a < group.areas.size(); ++a) {
      const Area& area = group.areas[a];
      out += "    {" + quoted_literal(area.name) + ", group_" + std::to_string(g + 1) + "_area_" +
             std::to_string(a + 1) + "_towns, " + std::to_string(area.towns.size()) + ", " +
             std::to_string(area.time_zone) + "},\n";
    }
    out += "};\n\n";
  }
  out += "constexpr CountyGroup county_group_rows[] = {\n";
  for (std::size_t g = 0; g < source.groups.size(); ++g) {
    out += "    {" + quoted_literal(source.groups[g].name) + ", group_" + std::to_string(g + 1) + "_areas, " +
           std::to_string(source.groups[g].areas.size()) + "},\n";
  }
  out += "};\n\n}  // namespace\n\n";
  out += "constinit const Gazetteer gazetteer = {\n    " + quoted_literal(STATE_NAME) + ", " +
         std::to_string(source.regions.size()) + ", " + std::to_string(source.groups.size()) + ", " +
         std::to_string(LAT_MIN) + ", " + std::to_string(LAT_MAX) + ", " + std::to_string(LON_MIN) + ", " +
         std::to_string(LON_MAX) +
         ",\n    harmonic_stations.data(), coastal_region_rows, county_group_rows,\n};\n\n}  // namespace tw\n";
  return out;
}

}  // namespace tw::gazetteer_gen
