// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/graphics/test_card.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/cp437_glyphs.h"

namespace tw::platform::test_card {

const ChartRows CHART_ROWS[3] = {
    {200, 0, 18, 25, 25, 31, 33, 34, 35, 36, 37, 44, 110, -76, 171, 177, 179, 178, 185, 186, 185, 191, 192, 192},
    {350, 3, 41, 48, 62, 67, 71, 72, 76, 81, 86, 91, 194, -122, 309, 316, 318, 319, 327, 328, 329, 337, 338, 340},
    {480, 4, 49, 56, 70, 75, 79, 80, 84, 89, 94, 99, 263, -183, 439, 446, 448, 449, 457, 458, 459, 467, 468, 470},
};

void set_style(GraphicsContext& g, int mode, Style style) {
  constexpr auto H = TextDirection::horizontal;
  if (mode == 0) {
    struct Scaled {
      Font font;
      int x_multiplier, x_divisor, y_multiplier, y_divisor;
    };
    static constexpr Scaled SCALED[] = {
        {Font::small, 1, 1, 3, 4},    // label
        {Font::small, 2, 1, 3, 4},    // day label
        {Font::triplex, 1, 1, 1, 4},  // product
        {Font::small, 3, 2, 3, 4},    // moon text
    };
    const Scaled& s = SCALED[static_cast<int>(style)];
    g.set_text_style(s.font, H, 0);
    g.set_user_char_size(s.x_multiplier, s.x_divisor, s.y_multiplier, s.y_divisor);
    return;
  }
  switch (style) {
    case Style::label:
    case Style::moon_text: g.set_text_style(Font::default_font, H, 1); return;
    case Style::day_label: g.set_text_style(Font::sans_serif, H, 1); return;
    case Style::product: g.set_text_style(Font::triplex, H, CHART_ROWS[mode].title_size); return;
  }
}

namespace {

void centred_text(GraphicsContext& g, int x, int y, std::string_view text) {
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
  g.out_text_xy(x, y, text);
}

void left_text(GraphicsContext& g, int x, int y, std::string_view text) {
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  g.out_text_xy(x, y, text);
}

void draw_titles(GraphicsContext& g, int mode, const ChartRows& r) {
  const int w = g.max_x();
  g.set_colour(colour::WHITE);
  g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
  centred_text(g, w / 2, 0, "Chart of Test Card Predictions { 1994 }");
  g.set_fill_style(FillStyle::empty, colour::BLACK);
  g.rectangle(0, mode == 0 ? 8 : 10, w, g.max_y());
  set_style(g, mode, Style::product);
  centred_text(g, w / 2, mode == 0 ? 9 : 16, "Tidewicker");
  g.line(1, r.bottom_rule, w - 1, r.bottom_rule);

  set_style(g, mode, Style::label);
  g.bar(1, r.status_top, w - 1, r.status_bottom);
  g.set_colour(colour::LIGHT_RED);
  centred_text(g, w / 2, r.status_top, "Performing Astronomy Calculations ...");
  g.set_colour(colour::WHITE);
  centred_text(g, w - 34, 18, "Working");
  g.set_colour(colour::YELLOW);
  g.line(1, r.top_line, w - 1, r.top_line);
}

// Hour marks and day labels as the column walk puts them, midnight at 81, 321 and 561.
void draw_hours(GraphicsContext& g, int mode, const ChartRows& r) {
  static const char* const DAY_LABELS[] = {"", "am Tue Jun 21 pm", "am Wed Jun 22 pm", ""};
  int day = 0;
  for (int i = 1; i <= 638; i += 20) {
    const int hour = ((i - 81) / 10 + 48) % 24;
    g.set_write_mode(WriteMode::copy);
    g.set_colour(colour::YELLOW);
    if (hour == 0) {
      ++day;
      set_style(g, mode, Style::day_label);
      left_text(g, i + 35, r.status_bottom, DAY_LABELS[day]);
      if (i > 50) {
        g.set_line_style(LineStyle::solid, LineThickness::thick);
        g.line(i, r.midnight_line_top, i, r.bottom_line);
        g.set_line_style(LineStyle::solid);
      }
      set_style(g, mode, Style::label);
    }
    const bool long_tick = hour % 4 == 0 && hour % 12 != 0;
    g.line(i, r.hour_tick_top, i, long_tick ? r.hour_tick_long : r.hour_tick_short);
    if (hour == 0 || hour == 12) centred_text(g, i, r.hour_tick_long, hour == 0 ? "M" : "N");
    if (long_tick) centred_text(g, i, r.hour_digit_y, hour % 12 == 4 ? "4" : "8");
    g.set_write_mode(WriteMode::exclusive_or);
  }
}

int mode_offset(int mode) { return mode == 0 ? 5 : 0; }

void draw_tide_and_axis(GraphicsContext& g, int mode, const ChartRows& r) {
  const double full_scale = 7.2, pixels_per_unit = r.axis_scale / full_scale;
  g.set_write_mode(WriteMode::exclusive_or);
  int previous = 0;
  for (int i = 1; i <= 638; ++i) {
    const int offset = static_cast<int>(-4.0 * std::sin(i / 60.0) * pixels_per_unit * 480 / (r.height - 1));
    const int y = offset * (r.height - 1) / 480 + r.zero_line + mode_offset(mode);
    g.set_colour(colour::LIGHT_BLUE);
    if (i > 20 && std::abs(offset - previous) >= 2) g.line(i, y, i, r.bottom_line);
    g.put_pixel(i, y, colour::LIGHT_BLUE);
    previous = offset;
  }
  g.set_write_mode(WriteMode::copy);
  g.set_colour(colour::LIGHT_GREEN);
  set_style(g, mode, Style::label);
  left_text(g, 4, r.axis_caption_y, "Height (ft)");
  for (int j = 0; j < 8; ++j) {
    if (j == 4) continue;
    const double v = full_scale - j * full_scale / 4;
    char label[16];
    std::snprintf(label, sizeof label, "%+2.1f", v);
    left_text(g, 3, r.zero_line + static_cast<int>(v * pixels_per_unit), label);
  }
  g.set_colour(colour::LIGHT_CYAN);
  const int y0 = r.zero_line + mode_offset(mode);
  g.line(2, y0, g.max_x() - 1, y0);
  left_text(g, mode == 0 ? 27 : 8, y0 + 2, "Ocean MSL");
  const int y_local = static_cast<int>(2.5 * pixels_per_unit) + r.zero_line + mode_offset(mode);
  left_text(g, mode == 0 ? 27 : 8, y_local - 10, "Local MSL");
  g.set_line_style(LineStyle::dashed);
  g.line(2, y_local, g.max_x() - 1, y_local);
  g.set_line_style(LineStyle::solid);
  g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
}

// A moon interval from column 150 to 420 and a sun interval from 200 to 380,
// built column by column in exclusive-or mode as the walk does.
void draw_bands(GraphicsContext& g, int mode, const ChartRows& r) {
  set_style(g, mode, Style::label);
  g.set_colour(colour::YELLOW);
  centred_text(g, 58, r.moon_caption_y, "MOON");
  centred_text(g, 582, r.moon_caption_y, "MOON");
  g.set_colour(colour::LIGHT_RED);
  centred_text(g, 54, r.sun_label_y, "SUN");
  centred_text(g, 586, r.sun_label_y, "SUN");
  g.set_write_mode(WriteMode::exclusive_or);
  for (int i = 150; i <= 420; ++i) {
    g.set_colour(colour::YELLOW);
    g.line(i, r.moon_band_top, i, r.moon_band_bottom);
    if (i >= 200 && i <= 380) {
      g.set_colour(colour::LIGHT_RED);
      g.line(i, r.sun_band_top, i, r.sun_band_bottom);
    }
  }
  g.set_write_mode(WriteMode::copy);
  g.set_colour(colour::BLACK);
  centred_text(g, 150 + 22, r.moon_label_y, "16:42");
  centred_text(g, 420 - 24, r.moon_label_y, " 4:05");
  centred_text(g, 200 + 16, r.sun_label_y, " 5:27");
  centred_text(g, 380 - 24, r.sun_label_y, "20:31");
  g.set_colour(colour::YELLOW);
  centred_text(g, 150 - 22, r.moon_label_y, "Rise");
  centred_text(g, 420 + 16, r.moon_label_y, "Set");
  g.set_colour(colour::LIGHT_RED);
  centred_text(g, 200 - 26, r.sun_label_y, "Rise");
  centred_text(g, 380 + 16, r.sun_label_y, "Set");
}

// An activity curve in exclusive-or mode, every joint restored to the colour
// noted before its segment.
void draw_activity_curve(GraphicsContext& g, const ChartRows& r) {
  g.set_colour(colour::WHITE);
  g.set_write_mode(WriteMode::exclusive_or);
  g.move_to(1, r.bottom_line);
  for (int i = 1; i <= 638; ++i) {
    const double bump = std::exp(-std::pow((i - 300) / 90.0, 2)) + 0.6 * std::exp(-std::pow((i - 520) / 40.0, 2));
    const int y = r.bottom_line - static_cast<int>(bump * (r.bottom_line - r.top_line) * 0.8);
    const int noted = g.get_pixel(i, y);
    g.line_to(i, y);
    g.put_pixel(i, y, noted);
  }
  g.set_write_mode(WriteMode::copy);
}

}  // namespace

void draw_chart_card(GraphicsContext& g, int mode) {
  const ChartRows& r = CHART_ROWS[mode];
  g.clear_device();
  draw_titles(g, mode, r);
  draw_tide_and_axis(g, mode, r);
  draw_hours(g, mode, r);
  draw_bands(g, mode, r);
  draw_activity_curve(g, r);
  g.set_colour(colour::LIGHT_MAGENTA);
  set_style(g, mode, Style::moon_text);
  centred_text(g, g.max_x() / 2, r.moon_text_y, LONGEST_MOON_TEXT);
}

void draw_font_card(GraphicsContext& g) {
  static constexpr std::string_view PIECES[] = {
      "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz", "0123456789", ":%.+-(){},\263", "Tidewicker",
  };
  struct Sample {
    Font font;
    int size, x_multiplier, x_divisor, y_multiplier, y_divisor;
    int colour;
  };
  static constexpr Sample SAMPLES[] = {
      {Font::triplex, 4, 1, 1, 1, 1, colour::WHITE},          {Font::triplex, 3, 1, 1, 1, 1, colour::WHITE},
      {Font::triplex, 0, 1, 1, 1, 4, colour::WHITE},          {Font::sans_serif, 1, 1, 1, 1, 1, colour::YELLOW},
      {Font::small, 0, 1, 1, 3, 4, colour::LIGHT_GREEN},      {Font::small, 0, 2, 1, 3, 4, colour::YELLOW},
      {Font::small, 0, 3, 2, 3, 4, colour::LIGHT_MAGENTA},    {Font::default_font, 1, 1, 1, 1, 1, colour::LIGHT_CYAN},
  };
  g.clear_device();
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  int y = 2;
  for (const Sample& sample : SAMPLES) {
    g.set_text_style(sample.font, TextDirection::horizontal, sample.size);
    if (sample.size == 0) {
      g.set_user_char_size(sample.x_multiplier, sample.x_divisor, sample.y_multiplier, sample.y_divisor);
    }
    g.set_colour(sample.colour);
    const int line_height = g.text_height("H") * 3 / 2 + 2;
    int x = 4;
    for (const std::string_view piece : PIECES) {
      const int width = g.text_width(piece);
      if (x > 4 && x + width > g.max_x() - 4) {
        x = 4;
        y += line_height;
      }
      g.out_text_xy(x, y, piece);
      x += width + 12;
    }
    y += line_height + 4;
  }
  // Box-drawing characters at size 2: they must join into unbroken frames.
  g.set_text_style(Font::default_font, TextDirection::horizontal, 2);
  g.set_colour(colour::LIGHT_RED);
  g.out_text_xy(4, y, "\311\315\313\273 \332\304\302\277 \326\322\267 \325\321\270");
  g.out_text_xy(4, y + 16, "\314\333\316\271 \303\261\305\264 \307\327\266 \306\330\265");
  g.out_text_xy(4, y + 32, "\310\315\312\274 \300\304\301\331 \323\320\275 \324\317\276");
}

void draw_glyph_sheet_8x8(GraphicsContext& g) {
  g.clear_device();
  g.set_colour(colour::WHITE);
  g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
  g.set_text_justify(HorizontalJustify::left, VerticalJustify::top);
  for (int ch = 0; ch < 256; ++ch) {
    const char text[1] = {static_cast<char>(ch)};
    g.out_text_xy(1 + (ch % 16) * 10, 1 + (ch / 16) * 10, std::string_view(text, 1));
  }
}

void draw_glyph_sheet_8x16(GraphicsSurface& s) {
  s.clear();
  const auto& glyphs = cp437_glyphs_8x16();
  for (int ch = 0; ch < 256; ++ch) {
    const int left = 1 + (ch % 16) * 10, top = 1 + (ch / 16) * 18;
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (glyph_pixel(glyphs[static_cast<std::size_t>(ch)][static_cast<std::size_t>(row)], col)) {
          s.set_pixel(left + col, top + row, 15);
        }
      }
    }
  }
}

}  // namespace tw::platform::test_card
