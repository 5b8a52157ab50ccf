// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/vector_glyphs.h"

#include <algorithm>
#include <array>

#include "platform/cp437_glyphs.h"
#include "platform/graphics/stroke_font.h"

namespace tw {

namespace {

// Every glyph's runs, made once from the 8 x 8 table.
struct RunTable {
  std::vector<GlyphRun> runs;
  std::array<std::uint16_t, 257> first{};  // glyph ch's runs: first[ch] to first[ch + 1]

  RunTable() {
    const auto& glyphs = platform::cp437_glyphs_8x8();
    for (int ch = 0; ch < 256; ++ch) {
      first[static_cast<std::size_t>(ch)] = static_cast<std::uint16_t>(runs.size());
      const platform::Glyph8x8& glyph = glyphs[static_cast<std::size_t>(ch)];
      for (int row = 0; row < BITMAP_GLYPH_CELL; ++row) {
        for (int x = 0; x < BITMAP_GLYPH_CELL;) {
          if (!platform::glyph_pixel(glyph[static_cast<std::size_t>(row)], x)) {
            ++x;
            continue;
          }
          int end = x;
          while (end < BITMAP_GLYPH_CELL && platform::glyph_pixel(glyph[static_cast<std::size_t>(row)], end)) ++end;
          runs.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(x),
                          static_cast<std::uint8_t>(end - x)});
          x = end;
        }
      }
    }
    first[256] = static_cast<std::uint16_t>(runs.size());
  }
};

const platform::StrokeFont& stroke_font(VectorFont font) {
  switch (font) {
    case VectorFont::triplex: return platform::triplex_font();
    case VectorFont::small: return platform::small_font();
    case VectorFont::sans_serif:
    case VectorFont::bitmap: break;
  }
  return platform::sans_serif_font();
}

}  // namespace

std::span<const GlyphRun> bitmap_glyph_runs(std::uint8_t ch) {
  static const RunTable table;
  return std::span(table.runs).subspan(table.first[ch], table.first[ch + 1u] - table.first[ch]);
}

// The graphics layer puts a glyph point at (left + round(units across x
// scale_x), top + round(units below the cell top x scale_y)) and stamps the
// pen from there to the right and down; here the points keep their exact
// place and the path runs through the pen's centre.
void for_each_text_stroke(const VectorText& text,
                          const std::function<void(std::span<const VectorPoint>, std::size_t glyph)>& stroke) {
  const platform::StrokeFont& font = stroke_font(text.font);
  const double centre_x = text.pen_width / 2.0, centre_y = text.pen_height / 2.0;
  const std::size_t end = std::min(text.text.size(), std::size_t{text.first_glyph} + text.glyph_count);
  std::vector<VectorPoint> points;
  int pen_units = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const platform::StrokeGlyph& glyph = font.glyph(static_cast<std::uint8_t>(text.text[i]));
    if (i >= text.first_glyph) {
      for (const platform::StrokePoint& p : font.outline(glyph)) {
        if (p.starts_stroke && !points.empty()) {
          stroke(points, i);
          points.clear();
        }
        points.push_back({static_cast<float>(text.left + (pen_units + p.x - glyph.left) * text.scale_x + centre_x),
                          static_cast<float>(text.top + (p.y - font.metrics.top) * text.scale_y + centre_y)});
      }
      if (!points.empty()) stroke(points, i);
      points.clear();
    }
    pen_units += glyph.advance();
  }
}

}  // namespace tw
