// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/escape_templates.h"

#include <cctype>
#include <string_view>

#include "printing/rounding.h"

namespace tw {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t LINE_FEED = 0x0A;

char upper(std::uint8_t c) { return static_cast<char>(std::toupper(c)); }

void put_text(ByteSink& out, std::string_view text) {
  for (const char c : text) out.put(static_cast<std::uint8_t>(c));
}

// Decimal digits, at least `min_digits` of them (leading zeros), with a minus
// sign before a negative number.
void put_decimal(ByteSink& out, std::int64_t value, int min_digits) {
  if (value < 0) {
    out.put('-');
    value = -value;
  }
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int pad = n; pad < min_digits; ++pad) out.put('0');
  while (n > 0) out.put(static_cast<std::uint8_t>(digits[--n]));
}

// Sends the value in the format; false for an unknown format character.
bool put_formatted(ByteSink& out, std::int64_t value, char format) {
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  const auto high = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  switch (format) {
    case '0':
    case '>':
    case 'A': put_decimal(out, value, 1); return true;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5': put_decimal(out, value, format - '0'); return true;
    case 'C': out.put(low); return true;
    case 'L':
      out.put(low);
      out.put(high);
      return true;
    case 'H':
      out.put(high);
      out.put(low);
      return true;
    case 'F':
      for (std::int64_t i = 0; i < value; ++i) out.put(LINE_FEED);
      return true;
    default: return false;
  }
}

void put_palette(ByteSink& out) {
  static constexpr std::string_view SUFFIXES = "ABC";
  for (int index = 0; index < 16; ++index) {
    const PaletteEntry& entry = PRINT_PALETTE[static_cast<std::size_t>(index % 8)];
    const std::uint8_t components[3] = {entry.red, entry.green, entry.blue};
    for (int c = 0; c < 3; ++c) {
      out.put(ESC);
      put_text(out, "*v");
      put_decimal(out, components[c], 1);
      out.put(static_cast<std::uint8_t>(SUFFIXES[static_cast<std::size_t>(c)]));
    }
    out.put(ESC);
    put_text(out, "*v");
    put_decimal(out, index, 1);
    out.put('I');
  }
}

void put_raster_configuration(ByteSink& out, int planes) {
  for (std::size_t i = 0; i < RASTER_CONFIGURATION.size(); ++i)
    out.put(i == RASTER_CONFIGURATION_PLANES ? static_cast<std::uint8_t>(planes) : RASTER_CONFIGURATION[i]);
}

std::int64_t token_value(char letter, TemplateValues& values) {
  switch (letter) {
    case 'C': return values.line_columns;
    case 'W': return values.line_bytes;
    case 'P': return divide_rounded(std::int64_t{values.line_bytes} * values.bits_per_byte, values.rows_per_pass);
    case 'H':
    case 'R': return values.dpi_x;
    case 'V': return values.dpi_y;
    case 'X': return values.offset_x;
    case 'Y': return values.offset_y;
    case 'U': values.plane_count = values.mode_planes; return values.mode_planes;
    default: return static_cast<unsigned char>(letter);
  }
}

// The position after the '>' that closes a token, searching from `from`.
std::size_t after_close(std::span<const std::uint8_t> text, std::size_t from) {
  while (from < text.size() && text[from] != '>') ++from;
  return from < text.size() ? from + 1 : text.size();
}

constexpr std::string_view PART_SEPARATOR = "||";

std::size_t find_separator(std::span<const std::uint8_t> text, std::size_t from) {
  for (std::size_t i = from; i + 1 < text.size(); ++i)
    if (text[i] == '|' && text[i + 1] == '|') return i;
  return text.size();
}

}  // namespace

int send_template(std::span<const std::uint8_t> text, TemplateValues& values, ByteSink& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      out.put(text[i++]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a '<' that opens nothing
    const char letter = upper(text[i + 1]);
    if (letter == 'S') {
      out.put(values.last_plane ? 'W' : 'V');
      i = after_close(text, i + 2);
    } else if (letter == 'T') {
      put_palette(out);
      i = after_close(text, i + 2);
    } else if (letter == 'Z') {
      put_raster_configuration(out, values.mode_planes);
      i = after_close(text, i + 2);
    } else {
      if (i + 2 >= text.size()) break;
      const char format = upper(text[i + 2]);
      if (!put_formatted(out, token_value(letter, values), format)) return TEMPLATE_FORMAT_ERROR;
      // A '>' format is the token's own closing bracket.
      i = format == '>' ? i + 3 : after_close(text, i + 3);
    }
  }
  return 0;
}

int send_page_offset(std::span<const std::uint8_t> text, int offset_x_hundredths, int offset_y_hundredths,
                     TemplateValues& values, ByteSink& out) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = find_separator(text, start);
    std::size_t i = start;
    while (i < end && text[i] == ' ') ++i;
    std::int64_t units = 0;
    while (i < end && text[i] >= '0' && text[i] <= '9') units = units * 10 + (text[i++] - '0');
    if (i < end && text[i] == ':') ++i;
    const std::span<const std::uint8_t> part = text.subspan(i, end - i);

    std::int64_t value = units;
    for (std::size_t k = 0; k < part.size(); ++k) {
      if (part[k] != '<' || k + 1 >= part.size()) continue;
      const char letter = upper(part[k + 1]);
      if (letter == 'X') {
        value = scale_rounded(units, offset_x_hundredths, 100);
        values.offset_x = static_cast<int>(value);
      } else if (letter == 'Y') {
        value = scale_rounded(units, offset_y_hundredths, 100);
        values.offset_y = static_cast<int>(value);
      } else {
        value = 0;
      }
      k = after_close(part, k + 2) - 1;
    }
    if (value != 0) {
      if (const int error = send_template(part, values, out); error != 0) return error;
    }
    start = end == text.size() ? end : end + PART_SEPARATOR.size();
  }
  return 0;
}

}  // namespace tw
