// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics layer the chart is drawn with: a drawing context over the
// graphics screen's frame buffer, in the manner of the PC graphics libraries
// of its day.
//
//   GraphicsContext g;
//   if (GraphicsError e = g.open(platform); e != GraphicsError::ok) {
//     std::printf(" Graphics System Error: %s\n", graphics_error_message(e));
//     ...
//   }
//   g.set_colour(colour::YELLOW);
//   g.line(1, 79, g.max_x() - 1, 79);
//   g.set_text_style(Font::triplex, TextDirection::horizontal, 4);
//   g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
//   g.out_text_xy(g.max_x() / 2, 16, "Tidewicker");
//
// Coordinates are pixels, x to the right and y down from the top left
// corner (0, 0) to (max_x(), max_y()).  Everything is clipped to the screen;
// coordinates far outside it are fine.
//
// Failures never throw: an operation that cannot be done records an error
// and changes nothing; take_error() reads the recorded error and clears it.
//
// Write mode: lines, line_to, rectangles and text honour it (in exclusive-or
// mode every pixel they cover is inverted by the colour exactly once, so
// drawing the same thing twice restores the screen).  put_pixel and bar
// always replace pixels, and clear_device always clears.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics_surface.h"
#include "platform/platform.h"

namespace tw::platform {

enum class GraphicsError {
  ok,
  not_initialised,         // "Graphics not initialized": the context is not open
  not_detected,            // "Graphics hardware not detected": the machine has no graphics adapter
  invalid_font_number,     // "Invalid font number": not one of the four fonts
  invalid_text_size,       // "Invalid character size": outside 0 to 10
  invalid_text_direction,  // "Vertical text not supported"
  invalid_parameter,       // "Invalid graphics parameter": a style, mode or scaling factor out of range
};

// The message text of an error, as the chart prints it.
const char* graphics_error_message(GraphicsError error);

// The 16 colour numbers.  On the 2-colour screen every colour but BLACK shows as white.
namespace colour {
inline constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
                     LIGHT_GRAY = 7, DARK_GRAY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
                     LIGHT_RED = 12, LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15;
}  // namespace colour

enum class LineStyle {
  solid,
  dashed,  // 8 pixels on, 8 off, counted along the line from its first point
};
inline constexpr std::uint16_t DASHED_LINE_PATTERN = 0xFF00;  // bit 15 is the first pixel

// A thick line is three pixels wide: every pixel of the thin line gets its
// two neighbours across the line's main direction, left and right for a
// line that runs more steeply than 45 degrees, above and below otherwise.
// A thick vertical line at x thus covers x - 1 to x + 1.
enum class LineThickness { normal = 1, thick = 3 };

// Filled bars: `empty` fills with the background colour (black), whatever
// the fill colour; `solid` fills with the fill colour.
enum class FillStyle { empty, solid };

enum class WriteMode { copy, exclusive_or };

// Font numbers.  The default font is the PC's 8 x 8 bitmap font; the others
// are stroked fonts (platform/graphics/stroke_font.h).
enum class Font { default_font = 0, triplex = 1, small = 2, sans_serif = 3 };
inline constexpr int FONT_COUNT = 4;

enum class TextDirection { horizontal = 0, vertical = 1 };  // only horizontal text is drawn

enum class HorizontalJustify { left, centre, right };
enum class VerticalJustify { top, centre, bottom };

// Character sizes run from 1 to 10; size 0 selects the user scaling
// (set_user_char_size).  For the default font size n draws every glyph
// pixel as an n x n block (size 0 draws as size 1).  A stroked font is
// drawn at its natural size times the factor of TEXT_SIZE_FACTORS.
inline constexpr int MAX_TEXT_SIZE = 10;
struct SizeFactor {
  int numerator;
  int denominator;
};
inline constexpr SizeFactor TEXT_SIZE_FACTORS[MAX_TEXT_SIZE + 1] = {
    {1, 1},                                  // size 0: replaced by the user scaling
    {1, 2}, {2, 3}, {3, 4}, {1, 1}, {4, 3},  // sizes 1 to 5; 4 is the natural size
    {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},  // sizes 6 to 10
};

struct TextSettings {
  Font font = Font::default_font;
  TextDirection direction = TextDirection::horizontal;
  int size = 1;
  // The user scaling in force while size is 0: the natural size of a stroked
  // font times x_multiplier / x_divisor across and y_multiplier / y_divisor down.
  int x_multiplier = 1, x_divisor = 1, y_multiplier = 1, y_divisor = 1;
  HorizontalJustify horizontal = HorizontalJustify::left;
  VerticalJustify vertical = VerticalJustify::top;
};

namespace raster {
struct LineTrace;
}

class GraphicsContext {
 public:
  // A closed context: every operation fails with not_initialised until open.
  GraphicsContext() = default;
  // A context drawing on a surface of the caller's (tests, pictures made
  // without a screen).  The surface must outlive the context.
  explicit GraphicsContext(GraphicsSurface& surface);

  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // Switches the platform to the best graphics mode of its adapter (VGA
  // 640 x 480 with 16 colours, EGA 640 x 350 with 16, CGA 640 x 200 with 2)
  // and resets every setting to its default: drawing colour max_colour(),
  // solid normal lines, copy mode, solid fill in max_colour(), the default
  // font at size 1 left- and top-justified, current position (0, 0).
  // Gives not_detected (and stays closed) on a machine without an adapter;
  // the result is also left for take_error.
  GraphicsError open(Platform& platform);
  // Returns the platform to text mode; the context is closed afterwards.
  void close();
  bool is_open() const { return surface() != nullptr; }
  // The adapter found by open (GraphicsAdapter::none while closed).
  GraphicsAdapter adapter() const { return adapter_; }

  // The error recorded by the last failing operation, cleared by reading it.
  GraphicsError take_error();

  // The screen's largest coordinates and colour number: (639, 479, 15) on
  // VGA, (639, 349, 15) on EGA, (639, 199, 1) on CGA; -1 while closed.
  int max_x() const;
  int max_y() const;
  int max_colour() const;

  // Fills the screen with the background colour (black) and moves the current position to (0, 0).
  void clear_device();

  // The drawing colour of lines, rectangles and text; colour numbers are
  // taken modulo 16, and on the 2-colour screen every colour but 0 draws as 1.
  void set_colour(int colour);
  int colour() const { return colour_; }

  // Sets one pixel, always replacing it (whatever the write mode).
  void put_pixel(int x, int y, int colour);
  // The colour number stored at a pixel (0 or 1 on the 2-colour screen); 0 outside the screen.
  int get_pixel(int x, int y) const;

  void set_line_style(LineStyle style, LineThickness thickness = LineThickness::normal);
  LineStyle line_style() const { return line_style_; }
  LineThickness line_thickness() const { return thickness_; }
  void set_write_mode(WriteMode mode);
  WriteMode write_mode() const { return write_mode_; }

  // A straight line from (x0, y0) to (x1, y1), both ends included, in the
  // drawing colour, line style and write mode.  Pixel k along the line's
  // main direction lies at the exact position rounded, halves away from the start.
  void line(int x0, int y0, int x1, int y1);
  // The current position, used and moved by line_to.
  void move_to(int x, int y);
  void line_to(int x, int y);
  int current_x() const { return current_x_; }
  int current_y() const { return current_y_; }

  // The outline of the box with corners (left, top) and (right, bottom),
  // both included, drawn like four lines; in exclusive-or mode each of its
  // pixels is inverted once, the corners too.
  void rectangle(int left, int top, int right, int bottom);

  // The fill of bars.
  void set_fill_style(FillStyle style, int colour);
  // Fills the box with corners (left, top) and (right, bottom), both
  // included, with the fill style and colour; always replaces pixels.
  // Texts whose middle it covers are gone from the surface's text layer.
  void bar(int left, int top, int right, int bottom);

  // Selects font, direction and character size.  A font number outside 0
  // to 3 gives invalid_font_number, a vertical direction
  // invalid_text_direction, a size outside 0 to 10 invalid_text_size; the
  // style is then left as it was.
  void set_text_style(Font font, TextDirection direction, int size);
  // Sets the user scaling and selects it (size 0) for the current font.
  // Every factor must be positive, else invalid_parameter.
  void set_user_char_size(int x_multiplier, int x_divisor, int y_multiplier, int y_divisor);
  void set_text_justify(HorizontalJustify horizontal, VerticalJustify vertical);
  const TextSettings& text_settings() const { return text_; }

  // The size of a text's box in the current style.  The box of the default
  // font is its whole 8 x 8 cell per character, times the size; the box of
  // a stroked font reaches from the cell top down to the baseline row
  // (descenders hang below it) and across the glyphs' advances.  The height
  // does not depend on the text.
  int text_width(std::string_view text) const;
  int text_height(std::string_view text) const;

  // Draws a text of code page 437 bytes in the drawing colour and write
  // mode.  The justification says where (x, y) lies on the text's box:
  // left puts its first column at x, centre its middle (x - width / 2),
  // right its last column; top puts its first row at y, centre its middle,
  // bottom its last row (for a stroked font: the baseline).  The current
  // position does not move.  The text also goes into the surface's text
  // layer with its box and colour (graphics_surface.h).
  void out_text_xy(int x, int y, std::string_view text);

  // Says where a time cursor's line stands (column x, rows top to bottom),
  // for displays that show the screen in character cells; marking the same
  // column again takes the mark away, as a second exclusive-or line takes
  // the line.  The pixels are not touched: the line is drawn as any other.
  void mark_cursor_line(int x, int top, int bottom);

 private:
  GraphicsSurface* surface() const;
  bool require_open();
  void fail(GraphicsError error) { error_ = error; }
  void reset_settings();
  std::uint8_t device_colour(int colour) const;
  // One pixel of a line or a text, in the write mode; nothing off the screen.
  void plot(GraphicsSurface& s, int x, int y, std::uint8_t colour) {
    if (!s.inside(x, y)) return;
    std::uint8_t& p = s.pixel_data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width()) +
                                     static_cast<std::size_t>(x)];
    p = write_mode_ == WriteMode::exclusive_or ? static_cast<std::uint8_t>(p ^ colour) : colour;
  }
  void draw_line(GraphicsSurface& s, int x0, int y0, int x1, int y1);
  bool draw_straight_line(GraphicsSurface& s, const raster::LineTrace& line, std::uint8_t colour);
  void draw_run(GraphicsSurface& s, bool vertical, int at, int from, int to, std::uint8_t colour);

  Platform* platform_ = nullptr;       // when opened on a platform
  GraphicsSurface* own_surface_ = nullptr;  // when made over a surface
  GraphicsAdapter adapter_ = GraphicsAdapter::none;
  GraphicsError error_ = GraphicsError::ok;

  int colour_ = 15;
  LineStyle line_style_ = LineStyle::solid;
  LineThickness thickness_ = LineThickness::normal;
  WriteMode write_mode_ = WriteMode::copy;
  FillStyle fill_style_ = FillStyle::solid;
  int fill_colour_ = 15;
  int current_x_ = 0, current_y_ = 0;
  TextSettings text_;
};

}  // namespace tw::platform
