// SPDX-License-Identifier: GPL-2.0-or-later
// The definitions of ChartPainter (chart_painter.h), for the files that
// make its instances: graphics_canvas.cpp and vector_canvas.cpp.
#pragma once

#include "chart/chart_painter.h"

namespace tw {

namespace {

using platform::Font;
using platform::HorizontalJustify;
using platform::LineStyle;
using platform::LineThickness;
using platform::TextDirection;
using platform::VerticalJustify;
using platform::WriteMode;
namespace colour = platform::colour;

// Draws the chart's pieces on a Graphics context, taking rows and scale from the state that
// begin_drawing copied in. The context keeps its colour, write mode, text, line and fill styles
// between calls, so the methods depend on what earlier ones left behind. draw_titles sets the
// empty fill that later bars erase with, and draw_band_captions switches to the exclusive-or mode
// in which the ticks and the tide fill are drawn. Methods that write text during that walk go to
// copy mode and back again, and leave the centred label style in force for the next one.
constexpr std::string_view PRODUCT_NAME = "Tidewicker";

// The "Working" mark and the cursor's clock text share a box at the top right.
constexpr int WORKING_CENTRE_FROM_RIGHT = 34;
constexpr int WORKING_LEFT_FROM_RIGHT = 66;
constexpr int WORKING_RIGHT_FROM_RIGHT = 2;
constexpr int WORKING_TOP = 18;
constexpr int WORKING_BOTTOM = 25;

// The band captions at both ends of the chart.
constexpr int MOON_CAPTION_X[2] = {58, 582};
constexpr int SUN_CAPTION_X[2] = {54, 586};

// Where a band's texts stand relative to its first and last column.
constexpr int MOON_RISE_TIME_DX = 22, MOON_SET_TIME_DX = -24, MOON_RISE_MARK_DX = -22, MOON_SET_MARK_DX = 16;
constexpr int SUN_RISE_TIME_DX = 16, SUN_SET_TIME_DX = -24, SUN_RISE_MARK_DX = -26, SUN_SET_MARK_DX = 16;

// Day labels start this far right of their midnight; midnights after this
// column get a thick line.
constexpr int DAY_LABEL_DX = 35;
constexpr int FIRST_MIDNIGHT_LINE_COLUMN = 51;

constexpr int AXIS_CAPTION_X = 4;
constexpr int AXIS_LABEL_X = 3;
constexpr int SEA_LEVEL_LINE_LEFT = 2;
// Captions are top-aligned, so the zero line's text hangs below its line and the local one stands
// above its own. With both lines on row 263 the texts start at rows 265 and 253 and stay apart.
constexpr int SEA_LEVEL_CAPTION_DY_OCEAN = 2;
constexpr int SEA_LEVEL_CAPTION_DY_LOCAL = -10;
constexpr int SPECIES_LINE_LEFT = 80;
constexpr int LEGEND_ERASE_LEFT = 550, LEGEND_ERASE_RIGHT = 562;  // over the third midnight line

constexpr int TIDE_SCREEN_LINES = 480;

// Each direction is scaled by multiplier over divisor: moon text, with 3, 2, 3, 4, is one and a
// half times as wide and three quarters as high as the font's own size.
struct ScaledStyle {
  Font font;
  int x_multiplier, x_divisor, y_multiplier, y_divisor;
};
// The 200-line screen draws every text in a scaled stroked font.
constexpr ScaledStyle LOW_SCREEN_STYLES[] = {
    {Font::small, 1, 1, 3, 4},    // label
    {Font::small, 2, 1, 3, 4},    // day label
    {Font::triplex, 1, 1, 1, 4},  // product
    {Font::small, 3, 2, 3, 4},    // moon text
};

// The curve's joints get their colour back on the screen (see draw_activity_curve).
inline void restore_joint(platform::GraphicsContext& g, int x, int y, int colour) { g.put_pixel(x, y, colour); }

}  // namespace

template <class Graphics>
ChartPainter<Graphics>::ChartPainter(Graphics& graphics, StyleErrorHandler on_style_error)
    : g_(graphics), on_style_error_(std::move(on_style_error)) {}

template <class Graphics>
void ChartPainter<Graphics>::begin_drawing(const ChartState& state) {
  // Layout and scale are held by value: a change to the state during a drawing has no effect here
  // until the next begin_drawing.
  mode_ = state.layout_mode;
  layout_ = state.layout;
  scale_ = state.scale;
  chart_view_ = state.chart_view;
  screen_height_ = state.screen_height;
  text_height_h_ = state.text_height_h;
}

template <class Graphics>
void ChartPainter<Graphics>::set_style(ChartTextStyle style, bool left) {
  g_.take_error();  // an earlier failure is not this style's
  if (mode_ == 0) {
    // The enum value is the index, so the rows of LOW_SCREEN_STYLES must stay in the order of
    // ChartTextStyle.
    const ScaledStyle& s = LOW_SCREEN_STYLES[static_cast<int>(style)];
    g_.set_text_style(s.font, TextDirection::horizontal, 0);
    g_.set_user_char_size(s.x_multiplier, s.x_divisor, s.y_multiplier, s.y_divisor);
  } else {
    switch (style) {
      case ChartTextStyle::label:
      case ChartTextStyle::moon_text: g_.set_text_style(Font::default_font, TextDirection::horizontal, 1); break;
      case ChartTextStyle::day_label: g_.set_text_style(Font::sans_serif, TextDirection::horizontal, 1); break;
      case ChartTextStyle::product: g_.set_text_style(Font::triplex, TextDirection::horizontal, layout_.title_size); break;
    }
  }
  if (const platform::GraphicsError e = g_.take_error(); e != platform::GraphicsError::ok && on_style_error_) {
    on_style_error_(e);
  }
  g_.set_text_justify(left ? HorizontalJustify::left : HorizontalJustify::centre, VerticalJustify::top);
}

template <class Graphics>
void ChartPainter<Graphics>::clear() {
  g_.clear_device();
  // The walk may have left exclusive-or in force, and draw_titles sets no write mode of its own.
  g_.set_write_mode(WriteMode::copy);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_titles(std::string_view title) {
  const int w = g_.max_x();
  set_style(ChartTextStyle::label);
  g_.set_colour(colour::WHITE);
  text(w / 2, 0, title);
  g_.set_fill_style(platform::FillStyle::empty, colour::BLACK);  // filled boxes erase
  g_.set_line_style(LineStyle::solid, LineThickness::normal);
  g_.rectangle(0, mode_ == 0 ? 8 : 10, w, g_.max_y());
  set_style(ChartTextStyle::product);
  text(w / 2, mode_ == 0 ? 9 : 16, PRODUCT_NAME);
  g_.line(1, layout_.bottom_rule, w - 1, layout_.bottom_rule);
  set_style(ChartTextStyle::label);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_moon_text(std::string_view moon_text) {
  g_.set_colour(colour::LIGHT_MAGENTA);
  set_style(ChartTextStyle::moon_text);
  text(g_.max_x() / 2, layout_.moon_text_y, moon_text);
  set_style(ChartTextStyle::label);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_top_line() {
  g_.set_colour(colour::YELLOW);
  g_.line(1, layout_.top_line, g_.max_x() - 1, layout_.top_line);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_band_captions() {
  set_style(ChartTextStyle::label);
  g_.set_colour(colour::YELLOW);
  for (const int x : MOON_CAPTION_X) text(x, layout_.moon_caption_y, "MOON");
  g_.set_colour(colour::LIGHT_RED);
  for (const int x : SUN_CAPTION_X) text(x, layout_.sun_label_y, "SUN");
  // From here on a stroke inverts what lies under it instead of covering it. The "SUN" captions
  // stand inside the sun band, rows 458 to 467 on the 480-line screen, and stay visible where
  // ticks cross them.
  g_.set_write_mode(WriteMode::exclusive_or);
}

template <class Graphics>
int ChartPainter<Graphics>::tide_y(int offset) const {
  // Multiplies before dividing, since screen_height_ / 480 alone would be 0 in integers. The
  // quotient truncates toward zero: offset -183 with screen_height_ 479 gives -182 and row 81 in
  // layout 2; with 199 it gives -75 and row 40 in layout 0, where the 5 pixel shift is added.
  return offset * screen_height_ / TIDE_SCREEN_LINES + layout_.zero_line + low_screen_shift(mode_);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_tide_sample(int column, int offset) { g_.put_pixel(column, tide_y(offset), colour::LIGHT_BLUE); }

template <class Graphics>
void ChartPainter<Graphics>::draw_tide_fill(int column, int offset) {
  g_.set_colour(colour::LIGHT_BLUE);
  g_.line(column, tide_y(offset), column, layout_.bottom_line);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_high_low_tick(int column) {
  g_.set_colour(colour::WHITE);
  g_.line(column, layout_.high_low_top, column, layout_.top_line);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_hour_mark(int column, int hour, std::string_view day_label) {
  const ChartLayout& l = layout_;
  g_.set_write_mode(WriteMode::copy);
  g_.set_colour(colour::YELLOW);
  bool long_tick = false;
  switch (hour) {
    case 0:
      set_style(ChartTextStyle::day_label, true);
      text(column + DAY_LABEL_DX, l.status_bottom, day_label);
      // A midnight at column 51 gets the thick line, one at column 50 only its label, letter and
      // short tick.
      if (column >= FIRST_MIDNIGHT_LINE_COLUMN) {
        g_.set_line_style(LineStyle::solid, LineThickness::thick);
        g_.line(column, l.midnight_line_top, column, l.bottom_line);
        // The line style stays in force in the context, so leaving it thick would thicken the
        // ticks that follow.
        g_.set_line_style(LineStyle::solid, LineThickness::normal);
      }
      set_style(ChartTextStyle::label);
      text(column, l.hour_tick_long, "M");
      break;
    // Relies on the label style still being in force, as do the digits below.
    case 12: text(column, l.hour_tick_long, "N"); break;
    case 4:
    case 16:
      text(column, l.hour_digit_y, "4");
      long_tick = true;
      break;
    case 8:
    case 20:
      text(column, l.hour_digit_y, "8");
      long_tick = true;
      break;
    default: break;
  }
  // Letters and digits hang just below their ticks: in layout 2 the short tick ends at row 84 with
  // "M" or "N" at 89, the long one at 89 with its digit at 94. The remaining hours get a short
  // tick and no text.
  g_.line(column, l.hour_tick_top, column, long_tick ? l.hour_tick_long : l.hour_tick_short);
  g_.set_write_mode(WriteMode::exclusive_or);
  set_style(ChartTextStyle::label);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_moon_tick(int column) {
  g_.set_colour(colour::YELLOW);
  g_.line(column, layout_.moon_band_top, column, layout_.moon_band_bottom);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_sun_tick(int column) {
  g_.set_colour(colour::LIGHT_RED);
  g_.line(column, layout_.sun_band_top, column, layout_.sun_band_bottom);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_moon_labels(int start, int end, const BandTimes& times) {
  const int y = layout_.moon_label_y;
  g_.set_write_mode(WriteMode::copy);
  g_.set_colour(colour::BLACK);  // cut into the band
  // An absent time is skipped, but both marks are still drawn. The x values are text centres: a
  // band from column 100 to 300 has its times at 122 and 276, inside it, and its marks at 78 and
  // 316, outside.
  if (times.rise) text(start + MOON_RISE_TIME_DX, y, *times.rise);
  if (times.set) text(end + MOON_SET_TIME_DX, y, *times.set);
  g_.set_colour(colour::YELLOW);
  text(start + MOON_RISE_MARK_DX, y, "Rise");
  text(end + MOON_SET_MARK_DX, y, "Set");
  g_.set_write_mode(WriteMode::exclusive_or);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_sun_labels(int start, int end, std::string_view rise, std::string_view set) {
  const int y = layout_.sun_label_y;
  g_.set_write_mode(WriteMode::copy);
  g_.set_colour(colour::BLACK);
  text(start + SUN_RISE_TIME_DX, y, rise);
  text(end + SUN_SET_TIME_DX, y, set);
  g_.set_colour(colour::LIGHT_RED);
  text(start + SUN_RISE_MARK_DX, y, "Rise");
  text(end + SUN_SET_MARK_DX, y, "Set");
  g_.set_write_mode(WriteMode::exclusive_or);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_axis(const AxisLabels& axis, const std::vector<LegendEntry>& legend) {
  const int w = g_.max_x();
  g_.set_colour(colour::LIGHT_GREEN);
  set_style(ChartTextStyle::label, true);
  text(AXIS_CAPTION_X, layout_.axis_caption_y, axis.caption);
  for (const AxisLabel& label : axis.labels) {
    if (label.shown) text(AXIS_LABEL_X, label.y, label.text);
  }
  if (axis.tide) {
    const int caption_x = mode_ == 0 ? 27 : 8;
    g_.set_colour(colour::LIGHT_CYAN);
    g_.line(SEA_LEVEL_LINE_LEFT, axis.ocean_msl_y, w - 1, axis.ocean_msl_y);
    text(caption_x, axis.ocean_msl_y + SEA_LEVEL_CAPTION_DY_OCEAN, axis.zero_line_caption);
    text(caption_x, axis.local_msl_y + SEA_LEVEL_CAPTION_DY_LOCAL, "Local MSL");
    g_.set_line_style(LineStyle::dashed, LineThickness::normal);
    g_.line(SEA_LEVEL_LINE_LEFT, axis.local_msl_y, w - 1, axis.local_msl_y);
    // The dashes would otherwise carry over to the activity curve and the cursor line, which set
    // no line style.
    g_.set_line_style(LineStyle::solid, LineThickness::normal);
  }
  if (is_species_view(chart_view_)) draw_species_lines(legend);
  set_style(ChartTextStyle::label);
}

// Each species gets a line across the chart at its level on the "Best"
// scale and a leader to its name in the legend, highest level first.
template <class Graphics>
void ChartPainter<Graphics>::draw_species_lines(const std::vector<LegendEntry>& legend) {
  const int n = static_cast<int>(legend.size());
  // Measured in the label style draw_axis has just set, which is also left-aligned, so name_x is
  // the left edge of a name.
  const int name_width = g_.text_width(LONGEST_SPECIES_NAME);
  g_.set_write_mode(WriteMode::copy);
  for (int r = 0; r < n; ++r) {
    const LegendEntry& entry = legend[static_cast<std::size_t>(r)];
    const SpeciesLine line = species_line(mode_, scale_, text_height_h_, name_width, r, n, entry.level);
    g_.bar(LEGEND_ERASE_LEFT, line.erase_top, LEGEND_ERASE_RIGHT, line.erase_bottom);
    text(line.name_x, line.name_y, entry.species->name);
  }
  // A second pass, so that the erasing bar of a later entry can't cut a line already drawn.
  g_.set_colour(colour::LIGHT_CYAN);
  for (int r = 0; r < n; ++r) {
    const LegendEntry& entry = legend[static_cast<std::size_t>(r)];
    const SpeciesLine line = species_line(mode_, scale_, text_height_h_, name_width, r, n, entry.level);
    g_.move_to(SPECIES_LINE_LEFT, line.level_y);
    g_.line_to(line.level_end_x, line.level_y);
    g_.line_to(line.leader_x, line.leader_y);
  }
  g_.set_write_mode(WriteMode::exclusive_or);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_activity_curve(const ActivityCurve& heights) {
  const int bottom = layout_.bottom_line;
  g_.set_colour(colour::WHITE);
  // In the tide view the curve inverts what it crosses, so it shows on the filled and the empty
  // part alike; elsewhere it simply covers.
  g_.set_write_mode(is_tide_view(chart_view_) ? WriteMode::exclusive_or : WriteMode::copy);
  g_.move_to(1, bottom);
  for (int i = 1; i <= LAST_CHART_COLUMN; ++i) {
    const int y = bottom - static_cast<int>(heights[static_cast<std::size_t>(i)]);
    // Each joint keeps its colour until the next segment draws it, so in
    // exclusive-or drawing every pixel of the curve is inverted once.
    const int noted = g_.get_pixel(i, y);
    // The first segment rises from the base at column 1. A segment covers both its ends, so
    // without the restore below a joint would be inverted twice and vanish in exclusive-or
    // drawing.
    g_.line_to(i, y);
    // Resolved by the type of g_: a context other than GraphicsContext needs its own
    // restore_joint, declared where argument-dependent lookup finds it.
    restore_joint(g_, i, y, noted);
  }
}

template <class Graphics>
void ChartPainter<Graphics>::draw_status(std::string_view status) {
  const int w = g_.max_x();
  g_.set_write_mode(WriteMode::copy);
  g_.bar(1, layout_.status_top, w - 1, layout_.status_bottom);
  g_.set_colour(colour::LIGHT_RED);
  text(w / 2, layout_.status_top, status);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_working_mark(bool shown) {
  const int w = g_.max_x();
  g_.set_colour(colour::WHITE);
  if (shown) {
    text(w - WORKING_CENTRE_FROM_RIGHT, WORKING_TOP, "Working");
  } else {
    // The bar paints with the empty black fill set in draw_titles, and clears a clock text in the
    // same box too.
    g_.bar(w - WORKING_LEFT_FROM_RIGHT, WORKING_TOP, w - WORKING_RIGHT_FROM_RIGHT, WORKING_BOTTOM);
  }
}

// The cursor draws in exclusive-or white whatever the status line or the
// printer messages left in force, so that a second stroke always removes it.
template <class Graphics>
void ChartPainter<Graphics>::draw_cursor_line(int column) {
  g_.set_write_mode(WriteMode::exclusive_or);
  g_.set_colour(colour::WHITE);
  g_.line(column, layout_.bottom_line, column, layout_.top_line);
  g_.mark_cursor_line(column, layout_.top_line, layout_.bottom_line);
}

template <class Graphics>
void ChartPainter<Graphics>::draw_cursor_time(std::string_view time) {
  // Drawing the same text a second time removes it, so the old time has to be drawn again before a
  // new one goes in.
  g_.set_write_mode(WriteMode::exclusive_or);
  g_.set_colour(colour::WHITE);
  text(g_.max_x() - WORKING_CENTRE_FROM_RIGHT, WORKING_TOP, time);
}

}  // namespace tw
