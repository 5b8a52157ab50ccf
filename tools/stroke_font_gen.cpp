// SPDX-License-Identifier: GPL-2.0-or-later
// Turns Hershey fonts (.jhf files) into constant stroke tables.
//
//   tw-stroke-font-gen OUTPUT.h NAME=PATH...
//
// For each NAME the header gets NAME_GLYPHS (the 95 printable ASCII
// characters), NAME_POINTS, NAME_METRICS and NAME_SOURCE in namespace
// tw::platform::generated, over the types of platform/graphics/stroke_font.h.
//
// A .jhf glyph is a line: a 5-column number, a 3-column count of coordinate
// pairs, then the pairs, each two characters whose codes less that of 'R'
// give x and y.  The first pair is the glyph's left and right edge; " R"
// lifts the pen.  Long glyphs may continue on the next lines.  The files of
// the Debian package list the characters 32 to 127 in order.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_CHAR = 32;
constexpr int GLYPH_COUNT = 95;

struct Point {
  int x, y;
  bool starts_stroke;
};

struct Glyph {
  int left = 0, right = 0;
  std::vector<Point> points;
};

// A glyph with strokes but no advance (the Triplex 'J' of the Debian files
// has one) gets a box from its strokes, with the usual 2 units either side.
void repair_advance_box(Glyph& glyph) {
  if (glyph.points.empty() || glyph.right > glyph.left) return;
  const auto [low, high] = std::minmax_element(glyph.points.begin(), glyph.points.end(),
                                               [](const Point& a, const Point& b) { return a.x < b.x; });
  glyph.left = low->x - 2;
  glyph.right = high->x + 2;
}

bool parse_glyph(const std::string& record, Glyph& glyph, std::string& error) {
  if (record.size() < 10) {
    error = "glyph record too short: " + record;
    return false;
  }
  const int pairs = std::stoi(record.substr(5, 3));
  const std::string data = record.substr(8);
  if (static_cast<int>(data.size()) < 2 * pairs) {
    error = "glyph record has fewer pairs than it announces: " + record;
    return false;
  }
  glyph.left = data[0] - 'R';
  glyph.right = data[1] - 'R';
  bool pen_up = true;
  for (int i = 1; i < pairs; ++i) {
    const char a = data[static_cast<std::size_t>(2 * i)], b = data[static_cast<std::size_t>(2 * i + 1)];
    if (a == ' ' && b == 'R') {
      pen_up = true;
      continue;
    }
    glyph.points.push_back({a - 'R', b - 'R', pen_up});
    pen_up = false;
  }
  repair_advance_box(glyph);
  return true;
}

bool read_font(const std::string& path, std::vector<Glyph>& glyphs, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line, record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    record = line;
    const int pairs = record.size() >= 8 ? std::atoi(record.substr(5, 3).c_str()) : 0;
    while (static_cast<int>(record.size()) < 8 + 2 * pairs && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      record += line;
    }
    Glyph glyph;
    if (!parse_glyph(record, glyph, error)) {
      error = path + ": " + error;
      return false;
    }
    glyphs.push_back(std::move(glyph));
  }
  if (static_cast<int>(glyphs.size()) < GLYPH_COUNT) {
    error = path + ": " + std::to_string(glyphs.size()) + " glyphs, expected the characters 32 to 126";
    return false;
  }
  glyphs.resize(GLYPH_COUNT);
  return true;
}

std::string emit_font(const std::string& name, const std::string& path, const std::vector<Glyph>& glyphs) {
  int top = INT_MAX, bottom = INT_MIN;
  for (const auto& g : glyphs) {
    for (const auto& p : g.points) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  int baseline = INT_MIN;
  for (const auto& p : glyphs['H' - FIRST_CHAR].points) baseline = std::max(baseline, p.y);

  std::string code = "// " + name + " from " + path + "\n";
  code += "inline constexpr std::array<StrokeGlyph, " + std::to_string(GLYPH_COUNT) + "> " + name + "_GLYPHS = {{\n";
  std::size_t first = 0;
  for (std::size_t c = 0; c < glyphs.size(); ++c) {
    const auto& g = glyphs[c];
    char line[96];
    std::snprintf(line, sizeof line, "    {%d, %d, %zu, %zu},  // %d\n", g.left, g.right, first, g.points.size(),
                  static_cast<int>(c) + FIRST_CHAR);
    code += line;
    first += g.points.size();
  }
  code += "}};\n";
  code += "inline constexpr std::array<StrokePoint, " + std::to_string(first) + "> " + name + "_POINTS = {{\n";
  for (const auto& g : glyphs) {
    if (g.points.empty()) continue;
    code += "   ";
    for (const auto& p : g.points) {
      char item[40];
      std::snprintf(item, sizeof item, " {%d, %d, %s},", p.x, p.y, p.starts_stroke ? "true" : "false");
      code += item;
    }
    code += "\n";
  }
  code += "}};\n";
  code += "inline constexpr StrokeFontMetrics " + name + "_METRICS{" + std::to_string(top) + ", " +
          std::to_string(baseline) + ", " + std::to_string(bottom) + "};\n";
  const auto slash = path.find_last_of('/');
  code += "inline constexpr std::string_view " + name + "_SOURCE = \"" +
          (slash == std::string::npos ? path : path.substr(slash + 1)) + "\";\n\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.h NAME=PATH...\n", argv[0]);
    return 2;
  }
  std::string code =
      "// Generated at build time by tw-stroke-font-gen from the installed Hershey fonts; do not edit.\n"
      "#pragma once\n\n#include <array>\n#include <string_view>\n\n#include \"platform/graphics/stroke_font.h\"\n\n"
      "namespace tw::platform::generated {\n\n";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "tw-stroke-font-gen: expected NAME=PATH, got %s\n", arg.c_str());
      return 2;
    }
    std::vector<Glyph> glyphs;
    std::string error;
    if (!read_font(arg.substr(eq + 1), glyphs, error)) {
      std::fprintf(stderr, "tw-stroke-font-gen: %s\n", error.c_str());
      return 1;
    }
    code += emit_font(arg.substr(0, eq), arg.substr(eq + 1), glyphs);
  }
  code += "}  // namespace tw::platform::generated\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << code;
  if (!out.flush()) {
    std::fprintf(stderr, "tw-stroke-font-gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
