// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/text_format.h"

#include <cctype>

namespace tw {

namespace {
bool is_white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string_view trim_text(std::string_view text) {
  while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
  return text;
}

std::string pad_text(std::string_view text, int width) {
  std::string out(trim_text(text));
  if (static_cast<int>(out.size()) < width) out.append(static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

std::string center_text(std::string_view text, int width) {
  const int spare = width - static_cast<int>(text.size());
  if (spare <= 0) return std::string(text);
  std::string out(static_cast<std::size_t>(spare / 2), ' ');
  out += text;
  out.append(static_cast<std::size_t>(spare / 2 + spare % 2), ' ');
  return out;
}

}  // namespace tw
