// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/civil_days.h"

namespace tw::platform {

namespace {

struct NamedKey {
  std::string_view name;
  KeyStroke key;
};

constexpr std::array<NamedKey, 31> NAMED_KEYS = {{
    {"enter", plain_key(key::ENTER)},
    {"esc", plain_key(key::ESC)},
    {"backspace", plain_key(key::BACKSPACE)},
    {"tab", plain_key(key::TAB)},
    {"up", extended_key(scan::UP)},
    {"down", extended_key(scan::DOWN)},
    {"left", extended_key(scan::LEFT)},
    {"right", extended_key(scan::RIGHT)},
    {"home", extended_key(scan::HOME)},
    {"end", extended_key(scan::END)},
    {"pgup", extended_key(scan::PGUP)},
    {"pgdn", extended_key(scan::PGDN)},
    {"ins", extended_key(scan::INS)},
    {"del", extended_key(scan::DEL)},
    {"ctrl+left", extended_key(scan::CTRL_LEFT)},
    {"ctrl+right", extended_key(scan::CTRL_RIGHT)},
    {"alt+q", extended_key(scan::ALT_Q)},
    {"alt+e", extended_key(scan::ALT_E)},
    {"alt+h", extended_key(scan::ALT_H)},
    {"alt+d", extended_key(scan::ALT_D)},
    {"alt+x", extended_key(scan::ALT_X)},
    {"f1", extended_key(59)},
    {"f2", extended_key(60)},
    {"f3", extended_key(61)},
    {"f4", extended_key(62)},
    {"f5", extended_key(63)},
    {"f6", extended_key(64)},
    {"f7", extended_key(65)},
    {"f8", extended_key(66)},
    {"f9", extended_key(67)},
    {"f10", extended_key(68)},
}};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Drops a trailing comment: a '#' at the start or after a blank.
std::string_view strip_comment(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) return text.substr(0, i);
  }
  return text;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (!text.empty() && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

// Parses one non-empty, non-comment line into `command`; gives an error message or "".
std::string parse_line(std::string_view raw, ScriptCommand& command) {
  std::string_view leading = raw;
  while (!leading.empty() && std::isspace(static_cast<unsigned char>(leading.front()))) leading.remove_prefix(1);
  const std::string first = lower(leading.substr(0, std::min(leading.find_first_of(" \t"), leading.size())));

  if (first == "type") {
    command.kind = ScriptCommand::Kind::type;
    std::string_view text = leading.substr(4);
    if (!text.empty()) text.remove_prefix(1);  // the one blank after the word
    command.text = text.empty() ? std::string(" ") : std::string(text);
    return "";
  }

  const auto parts = words(strip_comment(leading));
  if (parts.empty()) return "unknown command";
  const std::string verb = lower(parts[0]);

  if (verb == "mouse") {
    if (parts.size() == 4 && lower(parts[1]) == "move") {
      const auto dx = parse_int(parts[2]), dy = parse_int(parts[3]);
      if (!dx || !dy || *dx < -32768 || *dx > 32767 || *dy < -32768 || *dy > 32767) return "mouse move takes two whole numbers";
      command.kind = ScriptCommand::Kind::mouse_move;
      command.dx = *dx, command.dy = *dy;
      return "";
    }
    if (parts.size() == 3 && lower(parts[1]) == "release") {
      const std::string button = lower(parts[2]);
      command.kind = ScriptCommand::Kind::mouse_release;
      if (button == "left") command.button = MouseButton::left;
      else if (button == "right") command.button = MouseButton::right;
      else if (button == "middle") command.button = MouseButton::middle;
      else return "mouse release takes left, right or middle";
      return "";
    }
    return "expected mouse move DX DY or mouse release left|right|middle";
  }

  if (verb == "screen" || verb == "attrs" || verb == "png") {
    if (parts.size() != 2) return verb + " takes one file name";
    command.kind = verb == "screen" ? ScriptCommand::Kind::screen
                 : verb == "attrs"  ? ScriptCommand::Kind::attrs
                                    : ScriptCommand::Kind::png;
    command.text = std::string(parts[1]);
    return "";
  }

  if (verb == "today") {
    constexpr std::array<int, 12> MONTH_DAYS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool with_year = parts.size() == 2 && parts[1].size() == 10 && parts[1][4] == '-';
    const std::string_view month_day = with_year ? parts[1].substr(5) : parts.size() == 2 ? parts[1] : "";
    if (month_day.size() != 5 || month_day[2] != '-') return "today takes a date [YYYY-]MM-DD";
    const auto month = parse_int(month_day.substr(0, 2)), day = parse_int(month_day.substr(3, 2));
    const auto year = with_year ? parse_int(parts[1].substr(0, 4)) : std::optional<int>(0);
    if (!year || (with_year && *year < 1000) || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > MONTH_DAYS[static_cast<std::size_t>(*month - 1)] ||
        (with_year && *month == 2 && *day == 29 && !is_gregorian_leap_year(*year))) {
      return "today takes a valid date [YYYY-]MM-DD";
    }
    command.kind = ScriptCommand::Kind::today;
    command.year = *year, command.month = *month, command.day = *day;
    return "";
  }

  if (parts.size() > 2) return "unknown command";
  if (verb != "ctrl+break" && !key_from_name(verb)) return "unknown command";
  if (parts.size() == 2) {
    const auto count = parse_int(parts[1]);
    if (!count || *count < 1 || *count > 10000) return "a key's repeat count must be a whole number from 1 to 10000";
    command.count = *count;
  }
  if (verb == "ctrl+break") {
    command.kind = ScriptCommand::Kind::ctrl_break;
    return "";
  }
  if (const auto key = key_from_name(verb)) {
    command.kind = ScriptCommand::Kind::key;
    command.key = *key;
    return "";
  }
  return "unknown command";
}

}  // namespace

std::optional<KeyStroke> key_from_name(std::string_view name) {
  const std::string wanted = lower(name);
  for (const auto& named : NAMED_KEYS) {
    if (named.name == wanted) return named.key;
  }
  return std::nullopt;
}

ParsedScript parse_key_script(std::string_view source) {
  ParsedScript result;
  int line_number = 0;
  while (!source.empty() || line_number == 0) {
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') {
      if (source.empty()) break;
      continue;
    }
    ScriptCommand command;
    command.line = line_number;
    const std::string message = parse_line(line, command);
    if (!message.empty()) {
      result.error = ScriptError{line_number, std::string(line), message};
      return result;
    }
    result.commands.push_back(std::move(command));
    if (source.empty()) break;
  }
  return result;
}

}  // namespace tw::platform
