// SPDX-License-Identifier: GPL-2.0-or-later
// Builds the PC character set's bitmap glyph tables from console fonts.
//
//   tw-glyph-table-gen OUTPUT.h --table NAME HEIGHT SOURCE... [--table ...]
//
// Each table holds 256 glyphs of 8 pixels by HEIGHT rows in code page 437
// order, one byte per row with the leftmost pixel in bit 7.  A SOURCE is a
// PSF1 console font (gzip-compressed or plain), read in one of two ways:
//
//   unicode:PATH         the font's Unicode table says which glyph shows a
//                        character; byte b takes the glyph of the code point
//                        code page 437 shows at b
//   codepage:N:PATH      the font has no table and is laid out in code page N
//                        order; it supplies byte b wherever code page N and
//                        code page 437 put the same character at b
//
// Sources are tried in the order given, so a code-page font can be completed
// by another.  A byte no source supplies stops the build with a message.
#include <iconv.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct Psf1Font {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> glyph_of_code_point;  // first glyph listed for each code point
};

bool read_gzip_file(const std::string& path, std::vector<std::uint8_t>& out) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged
  if (file == nullptr) return false;
  std::array<std::uint8_t, 16384> buffer{};
  int n = 0;
  while ((n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  const bool ok = n == 0;
  gzclose(file);
  return ok;
}

// PSF1: two magic bytes 36 04, a mode byte (bit 0: 512 glyphs; bits 1 and 2: a
// Unicode table follows the glyphs), the glyph height, then the glyphs; the table
// lists for every glyph its 16-bit code points, FFFE before sequences, FFFF at the end.
std::optional<Psf1Font> parse_psf1(const std::vector<std::uint8_t>& data, std::string& error) {
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    error = "not a PSF1 font";
    return std::nullopt;
  }
  const int mode = data[2];
  Psf1Font font;
  font.height = data[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  std::size_t pos = 4;
  if (data.size() < pos + count * static_cast<std::size_t>(font.height)) {
    error = "glyph data cut short";
    return std::nullopt;
  }
  for (std::size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(pos),
                             data.begin() + static_cast<std::ptrdiff_t>(pos + static_cast<std::size_t>(font.height)));
    pos += static_cast<std::size_t>(font.height);
  }
  if ((mode & 6) == 0) return font;
  int glyph = 0;
  bool in_sequence = false;
  while (glyph < static_cast<int>(count) && pos + 1 < data.size()) {
    const unsigned value = data[pos] | static_cast<unsigned>(data[pos + 1]) << 8;
    pos += 2;
    if (value == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (value == 0xFFFE) {
      in_sequence = true;  // combining sequences name no single character
    } else if (!in_sequence) {
      font.glyph_of_code_point.emplace(static_cast<char32_t>(value), glyph);
    }
  }
  return font;
}

// The character code page `codepage` puts at `byte`, or nothing when the C
// library does not know the code page.  Bytes below 128 are the same in every
// PC code page (ASCII and the glyphs of the control range).
std::optional<char32_t> codepage_character(int codepage, std::uint8_t byte) {
  if (byte < 128) return tw::platform::cp437_to_unicode(byte);
  const std::string name = "IBM" + std::to_string(codepage);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in = static_cast<char>(byte);
  std::array<unsigned char, 4> out{};
  char* in_ptr = &in;
  char* out_ptr = reinterpret_cast<char*>(out.data());
  std::size_t in_left = 1, out_left = out.size();
  const bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) && out_left == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

struct Source {
  std::string path;
  std::optional<int> codepage;  // absent: use the font's Unicode table
  Psf1Font font;
};

// Index of the source font's glyph for code page 437 byte `byte`, if it has one.
std::optional<int> glyph_for_byte(const Source& source, std::uint8_t byte) {
  const char32_t wanted = tw::platform::cp437_to_unicode(byte);
  if (source.codepage) {
    const auto shown = codepage_character(*source.codepage, byte);
    if (!shown || *shown != wanted) return std::nullopt;
    return byte;
  }
  const auto it = source.font.glyph_of_code_point.find(wanted);
  if (it == source.font.glyph_of_code_point.end()) return std::nullopt;
  return it->second;
}

bool load_source(const std::string& spec, int height, Source& source, std::string& error) {
  if (spec.rfind("unicode:", 0) == 0) {
    source.path = spec.substr(8);
  } else if (spec.rfind("codepage:", 0) == 0) {
    const auto colon = spec.find(':', 9);
    if (colon == std::string::npos) {
      error = "expected codepage:N:PATH, got " + spec;
      return false;
    }
    source.codepage = std::stoi(spec.substr(9, colon - 9));
    source.path = spec.substr(colon + 1);
  } else {
    error = "a source is unicode:PATH or codepage:N:PATH, got " + spec;
    return false;
  }
  std::vector<std::uint8_t> data;
  if (!read_gzip_file(source.path, data)) {
    error = "cannot read " + source.path;
    return false;
  }
  auto font = parse_psf1(data, error);
  if (!font) {
    error = source.path + ": " + error;
    return false;
  }
  if (font->height != height) {
    error = source.path + ": glyphs are " + std::to_string(font->height) + " rows high, not " + std::to_string(height);
    return false;
  }
  if (!source.codepage && font->glyph_of_code_point.empty()) {
    error = source.path + ": the font has no Unicode table";
    return false;
  }
  source.font = std::move(*font);
  return true;
}

struct Table {
  std::string name;
  int height = 0;
  std::vector<std::string> sources;
};

bool build_table(const Table& table, std::string& code, std::string& error) {
  std::vector<Source> sources(table.sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!load_source(table.sources[i], table.height, sources[i], error)) return false;
  }
  std::string missing;
  code += "// Glyphs from:";
  for (const auto& s : sources) code += " " + s.path;
  code += "\ninline constexpr std::array<std::array<std::uint8_t, " + std::to_string(table.height) + ">, 256> " +
          table.name + " = {{\n";
  for (int byte = 0; byte < 256; ++byte) {
    const std::vector<std::uint8_t>* rows = nullptr;
    for (const auto& s : sources) {
      if (const auto g = glyph_for_byte(s, static_cast<std::uint8_t>(byte))) {
        rows = &s.font.glyphs[static_cast<std::size_t>(*g)];
        break;
      }
    }
    if (rows == nullptr) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", byte);
      missing += hex;
      continue;
    }
    code += "    {{";
    for (std::size_t r = 0; r < rows->size(); ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%s0x%02X", r ? ", " : "", (*rows)[r]);
      code += hex;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "}},  // %02X\n", byte);
    code += comment;
  }
  if (!missing.empty()) {
    error = table.name + ": no source has a glyph for the bytes" + missing;
    return false;
  }
  code += "}};\n\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.h --table NAME HEIGHT SOURCE... [--table ...]\n", argv[0]);
    return 2;
  }
  std::vector<Table> tables;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--table") {
      if (i + 2 >= argc) {
        std::fprintf(stderr, "--table needs a name and a height\n");
        return 2;
      }
      tables.push_back({argv[i + 1], std::atoi(argv[i + 2]), {}});
      i += 2;
    } else if (!tables.empty()) {
      tables.back().sources.push_back(arg);
    } else {
      std::fprintf(stderr, "a source must follow --table NAME HEIGHT\n");
      return 2;
    }
  }
  std::string code =
      "// Generated at build time by tw-glyph-table-gen from the installed console fonts; do not edit.\n"
      "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace tw::platform::generated {\n\n";
  for (const auto& table : tables) {
    std::string error;
    if (!build_table(table, code, error)) {
      std::fprintf(stderr, "tw-glyph-table-gen: %s\n", error.c_str());
      return 1;
    }
  }
  code += "}  // namespace tw::platform::generated\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << code;
  if (!out.flush()) {
    std::fprintf(stderr, "tw-glyph-table-gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
