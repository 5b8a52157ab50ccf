// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/user_profile_text.h"

#include <algorithm>
#include <cstdio>

#include "settings/printer_names.h"

namespace tw {
namespace {

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the fields of one line the way the profile's formats describe them:
// `character` is "%c" (any character, white space included), `skip_white_space`
// a blank in the format, `decimal` "%d", `literal` a plain character and
// `characters` "%Nc" (exactly N characters).  Every reader gives false at
// the end of the line and leaves the position where it failed.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  bool character(char& c) {
    if (rest_.empty()) return false;
    c = rest_.front();
    rest_.remove_prefix(1);
    return true;
  }

  void skip_white_space() {
    while (!rest_.empty() && is_white_space(rest_.front())) rest_.remove_prefix(1);
  }

  bool literal(char expected) {
    if (rest_.empty() || rest_.front() != expected) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // An optionally signed decimal number after any white space.  Values
  // beyond DECIMAL_LIMIT are held at it: no field is valid that large.
  bool decimal(long& value) {
    static constexpr long DECIMAL_LIMIT = 1'000'000;
    skip_white_space();
    std::string_view text = rest_;
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    if (text.empty() || !is_digit(text.front())) return false;
    long magnitude = 0;
    while (!text.empty() && is_digit(text.front())) {
      magnitude = std::min(DECIMAL_LIMIT, magnitude * 10 + (text.front() - '0'));
      text.remove_prefix(1);
    }
    value = negative ? -magnitude : magnitude;
    rest_ = text;
    return true;
  }

  bool characters(std::size_t count, std::string_view& taken) {
    if (rest_.size() < count) return false;
    taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
  }

  // Up to `count` characters, fewer where the line ends first; false when none is left.
  bool characters_up_to(std::size_t count, std::string_view& taken) {
    if (rest_.empty()) return false;
    return characters(std::min(count, rest_.size()), taken);
  }

 private:
  std::string_view rest_;
};

// Splits the text at line feeds; the last line needs none.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    return true;
  }

 private:
  std::string_view rest_;
};

int index_from_letter(char letter) { return static_cast<unsigned char>(letter) - 'A'; }

// "%c %c %c %d %9c": each field that reads replaces its default.  The port
// field takes 9 characters, or what is left of the line when it is shorter.
void parse_settings_line(std::string_view line, ProfileSettings& profile) {
  LineScanner scan(line);
  char letter = 0;
  if (!scan.character(letter)) return;
  profile.selection.region_index = index_from_letter(letter);
  scan.skip_white_space();
  if (!scan.character(letter)) return;
  profile.selection.area_index = index_from_letter(letter);
  scan.skip_white_space();
  if (!scan.character(letter)) return;
  profile.selection.place_index = index_from_letter(letter);
  long model = 0;
  if (!scan.decimal(model)) return;
  profile.printer_model =
      is_printer_model(static_cast<int>(model)) ? static_cast<std::int16_t>(model) : DEFAULT_PRINTER_MODEL;
  scan.skip_white_space();
  std::string_view port;
  if (scan.characters_up_to(PROFILE_PORT_FIELD_CHARS, port)) profile.output_port = output_port_from_text(port);
}

// Degrees and minutes as read, to degrees x 100 + minutes; false when the
// minutes are not 0 to 59 or the degrees not 0 to 180.
bool coordinate_from_parts(long degrees, long minutes, std::int16_t& coordinate) {
  if (degrees < 0 || degrees > 180 || minutes < 0 || minutes > 59) return false;
  coordinate = static_cast<std::int16_t>(degrees * 100 + minutes);
  return true;
}

// "%20c %d,%d %d,%d %d", then the checks a special place must pass.
bool parse_place_line(std::string_view line, SpecialPlace& place, const Gazetteer& g) {
  LineScanner scan(line);
  std::string_view name;
  long lat_degrees = 0, lat_minutes = 0, lon_degrees = 0, lon_minutes = 0, time_zone = 0;
  bool fields = scan.characters(PROFILE_NAME_FIELD_CHARS, name) && scan.decimal(lat_degrees) && scan.literal(',') &&
                scan.decimal(lat_minutes) && scan.decimal(lon_degrees) && scan.literal(',') &&
                scan.decimal(lon_minutes) && scan.decimal(time_zone);
  if (!fields) return false;
  if (!coordinate_from_parts(lat_degrees, lat_minutes, place.latitude) ||
      !coordinate_from_parts(lon_degrees, lon_minutes, place.longitude)) {
    return false;
  }
  if (!inside_state_bounds(place.latitude, place.longitude, g)) return false;
  if (time_zone < SPECIAL_TIME_ZONE_MIN || time_zone > SPECIAL_TIME_ZONE_MAX) return false;
  place.time_zone = static_cast<std::int16_t>(time_zone);

  // A name ends at a NUL byte, as in its buffer; control characters show as blanks.
  name = name.substr(0, name.find('\0'));
  std::string cleaned(name);
  std::replace_if(cleaned.begin(), cleaned.end(), is_control, ' ');
  set_special_place_name(place, trim_white_space(cleaned));
  return true;
}

bool two_digits_in_range(std::string_view text, int low, int high) {
  if (text.size() != 2 || !is_digit(text[0]) || !is_digit(text[1])) return false;
  int value = (text[0] - '0') * 10 + (text[1] - '0');
  return value >= low && value <= high;
}

std::string printable_name(std::string_view name) {
  std::string text(name.substr(0, SPECIAL_PLACE_NAME_CHARS));
  std::replace_if(text.begin(), text.end(), is_control, ' ');
  return text;
}

char letter_from_index(int index) { return static_cast<char>('A' + std::clamp(index, 0, '~' - 'A')); }

}  // namespace

bool is_allowed_output_port(std::string_view port) {
  if (port.size() == 4 && port.substr(0, 3) == "LPT") return port[3] >= '1' && port[3] <= '3';
  if (port.size() == 4 && port.substr(0, 3) == "COM") return port[3] >= '1' && port[3] <= '4';
  return port.size() == 9 && port[0] == 'F' && two_digits_in_range(port.substr(1, 2), 1, 12) &&
         two_digits_in_range(port.substr(3, 2), 1, 31) && port.substr(5) == ".DAT";
}

OutputPortText output_port_from_text(std::string_view text) {
  text = trim_white_space(text);
  if (!is_allowed_output_port(text)) text = "LPT1";
  OutputPortText port{};
  std::copy(text.begin(), text.end(), port.begin());
  return port;
}

ProfileSettings parse_profile_text(std::string_view text, const Gazetteer& g) {
  ProfileSettings profile;
  Lines lines(text);
  std::string_view line;
  if (!lines.next(line)) return profile;
  parse_settings_line(line, profile);
  // The column guide is read like any place line; its numbers never parse.
  SpecialPlaces& places = profile.special_places;
  while (!places.full() && lines.next(line)) {
    if (line.starts_with(PROFILE_SYSTEM_PRINTER_PREFIX)) {
      const std::string_view name = trim_white_space(line.substr(PROFILE_SYSTEM_PRINTER_PREFIX.size()));
      if (is_system_printer_name(name)) profile.system_printer = std::string(name);
      continue;
    }
    SpecialPlace place;
    if (parse_place_line(line, place, g)) add_special_place(places, place);
  }
  return profile;
}

std::string format_profile_text(PlaceSelection selection, std::int16_t printer_model, std::string_view output_port,
                                const SpecialPlaces& special_places, std::string_view system_printer) {
  output_port = output_port.substr(0, output_port.find('\0'));
  if (!is_allowed_output_port(output_port)) output_port = "LPT1";
  std::string port(output_port);
  char line[128];
  std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s\n", letter_from_index(selection.region_index),
                letter_from_index(selection.area_index), letter_from_index(selection.place_index), printer_model,
                port.c_str(), "LAT", "LON", "TimeZone");
  std::string text = line;
  text += PROFILE_COLUMN_GUIDE;
  text += '\n';
  system_printer = system_printer.substr(0, system_printer.find('\0'));
  if (is_system_printer_name(system_printer)) {
    text += PROFILE_SYSTEM_PRINTER_PREFIX;
    text += system_printer;
    text += '\n';
  }
  for (const SpecialPlace& place : special_places.in_use()) {
    std::string name = printable_name(place.name_text());
    std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\n", name.c_str(), place.latitude / 100,
                  place.latitude % 100, place.longitude / 100, place.longitude % 100, place.time_zone);
    text += line;
  }
  return text;
}

void apply_profile(const ProfileSettings& profile, CurrentSettings& settings, SpecialPlaces& special_places,
                   const Gazetteer& g) {
  special_places = profile.special_places;
  settings.printer_model = profile.printer_model;
  settings.output_port = profile.output_port;
  settings.system_printer.fill('\0');
  std::copy_n(profile.system_printer.begin(), std::min(profile.system_printer.size(), SYSTEM_PRINTER_CHARS),
              settings.system_printer.begin());
  set_selection(settings, validate_stored_selection(profile.selection, special_places, g));
  apply_place_selection(settings, special_places, g);
}

}  // namespace tw
