// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/size_message.h"

#include <algorithm>
#include <string_view>

namespace tw::platform {
namespace {

// Joins the parts of a size, so that wrapping keeps them together.
constexpr char GLUE = '\x1F';

std::string size_text(int columns, int rows) {
  return std::to_string(columns) + GLUE + "x" + GLUE + std::to_string(rows);
}

// `text` in lines of at most `width` characters, broken at blanks.
void wrap_into(std::vector<std::string>& lines, std::string_view text, std::size_t width) {
  std::string line;
  const auto flush = [&] {
    std::replace(line.begin(), line.end(), GLUE, ' ');
    lines.push_back(line);
    line.clear();
  };
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    while (word.size() > width) {  // longer than a whole line
      if (!line.empty()) flush();
      line = word.substr(0, width);
      flush();
      word.remove_prefix(width);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
}

}  // namespace

std::vector<std::string> size_message_lines(int columns, int rows) {
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  wrap_into(lines, "Tidewicker needs a terminal of at least " + size_text(80, 25) + " characters.", width);
  wrap_into(lines, "This one has " + size_text(columns, rows) + ": please make it larger.", width);
  return lines;
}

}  // namespace tw::platform
