// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/svg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "chart/number_text.h"
#include "chart/vector_glyphs.h"
#include "platform/cp437.h"

namespace tw {

namespace {

// Turns a picture into SVG text in one pass, appending everything to a single string. The glyph
// definitions go first, then the items in picture order, later ones painting over earlier ones,
// and last the transparent words. Neighbouring items of like style share one element, which stays
// open from one write to the next until a different item or the final close ends it. Coordinates
// go through one number routine that keeps hundredths, and bitmap text refers by id to the glyphs
// defined at the start.
constexpr std::string_view HEX = "0123456789abcdef";

// The document under construction, with the few kinds of text it is made of.
class SvgText {
 public:
  explicit SvgText(std::size_t reserve) { out_.reserve(reserve); }

  SvgText& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  // A coordinate, to a hundredth of a pixel.
  SvgText& number(double v) {
    append_number(out_, v);
    return *this;
  }
  // A number of path data after another: a blank between them unless its sign parts them.
  SvgText& next_number(double v) {
    // The sign is judged after rounding to hundredths: -0.25 brings its own minus and needs no
    // blank, while -0.004 rounds to zero and gets one.
    if (std::round(v * 100.0) >= 0) out_ += ' ';
    return number(v);
  }
  SvgText& pair(double a, double b) { return number(a).next_number(b); }
  SvgText& colour(platform::Rgb c) {
    const char text[8] = {'#', HEX[c.r >> 4], HEX[c.r & 15], HEX[c.g >> 4], HEX[c.g & 15], HEX[c.b >> 4], HEX[c.b & 15]};
    out_.append(text, 7);
    return *this;
  }
  // Code page 437 text as XML character data; control characters become blanks.
  SvgText& escaped(std::string_view cp437) {
    for (const char ch : cp437) {
      const auto byte = static_cast<std::uint8_t>(ch);
      switch (byte) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += "&quot;"; break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            out_ += ' ';
          } else if (byte < 0x80) {
            out_ += ch;
          } else {
            platform::append_utf8(out_, platform::cp437_to_unicode(byte));
          }
      }
    }
    return *this;
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// The view points into the caller's array, which must live until the digits are written; 'A'
// (0x41) gives 41.
std::string_view glyph_id_digits(std::uint8_t ch, std::array<char, 2>& digits) {
  digits = {HEX[ch >> 4], HEX[ch & 15]};
  return {digits.data(), 2};
}

// The bitmap glyphs the picture's texts use, once each, in cell units.
void write_glyph_definitions(SvgText& svg, const VectorPicture& picture) {
  std::array<bool, 256> used{};
  for (const VectorItem& item : picture.items) {
    if (item.kind != VectorItem::Kind::text || item.text.font != VectorFont::bitmap) continue;
    for (const char ch : item.text.text) used[static_cast<std::uint8_t>(ch)] = true;
  }
  svg << "<defs>\n";
  for (int ch = 0; ch < 256; ++ch) {
    const auto runs = bitmap_glyph_runs(static_cast<std::uint8_t>(ch));
    if (!used[static_cast<std::size_t>(ch)] || runs.empty()) continue;
    std::array<char, 2> digits{};
    svg << "<path id=\"g" << glyph_id_digits(static_cast<std::uint8_t>(ch), digits) << "\" d=\"";
    // Each run is a closed box one unit high: left 2, row 3, length 4 starts at (2, 3), goes right
    // 4, down 1 and back 4.
    for (const GlyphRun& run : runs) {
      svg << "M";
      svg.pair(run.left, run.row) << "h";
      svg.number(run.length) << "v1h";
      svg.number(-run.length) << "z";
    }
    svg << "\"/>\n";
  }
  svg << "</defs>\n";
}

// Consecutive items that can share one element: rectangles of a colour,
// polylines of a colour and style, bitmap texts of a colour.
enum class Element { none, rects, polyline, bitmap_text };

// Writes items in order and keeps the last element open so that the next item may add to it. Call
// close after the last item, or the element's end is missing from the document.
class ItemWriter {
 public:
  ItemWriter(SvgText& svg, const VectorPicture& picture, VectorPalette palette)
      : svg_(svg), picture_(picture), palette_(palette) {}

  void write(const VectorItem& item) {
    switch (item.kind) {
      case VectorItem::Kind::rects: return write_rects(item);
      case VectorItem::Kind::polyline: return write_polyline(item);
      case VectorItem::Kind::text:
        if (item.text.font == VectorFont::bitmap) return write_bitmap_text(item);
        return write_stroked_text(item);
    }
  }
  void close() {
    switch (open_) {
      case Element::rects:
      case Element::polyline: svg_ << "\"/>\n"; break;
      case Element::bitmap_text: svg_ << "</g>\n"; break;
      case Element::none: break;
    }
    open_ = Element::none;
  }

 private:
  bool continues(Element element, const VectorItem& item) const {
    return open_ == element && item.colour == colour_ && item.line_width == line_width_ && item.dashed == dashed_;
  }
  void open(Element element, const VectorItem& item) {
    close();
    open_ = element;
    colour_ = item.colour;
    line_width_ = item.line_width;
    dashed_ = item.dashed;
  }
  platform::Rgb rgb(std::uint8_t colour) const { return palette_colour(picture_, palette_, colour); }

  void write_rects(const VectorItem& item) {
    if (!continues(Element::rects, item)) {
      open(Element::rects, item);
      svg_ << "<path fill=\"";
      svg_.colour(rgb(item.colour)) << "\" d=\"";
    }
    for (const VectorRect& r : item.rects) {
      svg_ << "M";
      svg_.pair(r.x, r.y) << "h";
      svg_.number(r.width) << "v";
      svg_.number(r.height) << "h";
      svg_.number(-r.width) << "z";
    }
  }

  // A polyline as one move and relative lines; a single point as a dot.
  void write_points(std::span<const VectorPoint> points, double unit_x = 1, double unit_y = 1) {
    svg_ << "M";
    svg_.pair(points[0].x / unit_x, points[0].y / unit_y);
    if (points.size() == 1) {
      // The line has no length; the round caps of an undashed stroke are what make it show as a
      // dot.
      svg_ << "h0";
      return;
    }
    // The start is rounded to hundredths too, so the first delta counts from the written position.
    // Positions 0, 0.004, 0.008 give deltas 0 and 0.01, where rounding the raw steps of 0.004
    // would give 0 twice and leave the line behind.
    double x = std::round(points[0].x / unit_x * 100.0) / 100.0, y = std::round(points[0].y / unit_y * 100.0) / 100.0;
    svg_ << "l";
    for (std::size_t i = 1; i < points.size(); ++i) {
      // Deltas between the rounded positions, so that rounding never adds up.
      const double nx = std::round(points[i].x / unit_x * 100.0) / 100.0;
      const double ny = std::round(points[i].y / unit_y * 100.0) / 100.0;
      if (i == 1) {
        svg_.number(nx - x);
      } else {
        svg_.next_number(nx - x);
      }
      svg_.next_number(ny - y);
      x = nx, y = ny;
    }
  }

  void write_polyline(const VectorItem& item) {
    if (!continues(Element::polyline, item)) {
      open(Element::polyline, item);
      svg_ << "<path fill=\"none\" stroke=\"";
      svg_.colour(rgb(item.colour)) << "\" stroke-width=\"";
      svg_.number(item.line_width) << "\"";
      if (item.dashed) {
        svg_ << " stroke-dasharray=\"8 8\"";
      } else {
        svg_ << " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
      }
      svg_ << " d=\"";
    }
    write_points(item.points);
  }

  void write_bitmap_text(const VectorItem& item) {
    if (!continues(Element::bitmap_text, item)) {
      open(Element::bitmap_text, item);
      svg_ << "<g fill=\"";
      svg_.colour(rgb(item.colour)) << "\">";
    }
    const VectorText& t = item.text;
    const int cell = BITMAP_GLYPH_CELL * t.block;
    // The sum is made in size_t and cut to the text's length, so a glyph count that reaches too
    // far never reads past the end.
    const std::size_t end = std::min(t.text.size(), std::size_t{t.first_glyph} + t.glyph_count);
    for (std::size_t i = t.first_glyph; i < end; ++i) {
      const auto ch = static_cast<std::uint8_t>(t.text[i]);
      // These glyphs got no definition, so a reference to one would point at nothing; the position
      // still advances, as it is taken from i.
      if (bitmap_glyph_runs(ch).empty()) continue;
      std::array<char, 2> digits{};
      // Counted from the start of the text, not from first_glyph, so that parts of one text in
      // different colours line up: with a cell of 16, glyph 2 lies 32 pixels right of left.
      const int x = t.left + static_cast<int>(i) * cell;
      svg_ << "<use xlink:href=\"#g" << glyph_id_digits(ch, digits) << "\"";
      if (t.block == 1) {
        svg_ << " x=\"";
        svg_.number(x) << "\" y=\"";
        svg_.number(t.top) << "\"/>";
      } else {
        svg_ << " transform=\"matrix(";
        svg_.number(t.block) << " 0 0 ";
        svg_.number(t.block) << " ";
        svg_.pair(x, t.top) << ")\"/>";
      }
    }
  }

  // The pen's path, drawn with the pen: a pen wider than high (the scaled
  // fonts of the 200-line screen) is the path drawn in pen units, scaled.
  void write_stroked_text(const VectorItem& item) {
    // Stroked text has an element of its own, never shared; closing first also makes the next item
    // start a new one.
    close();
    const VectorText& t = item.text;
    const bool square = t.pen_width == t.pen_height;
    svg_ << "<path fill=\"none\" stroke=\"";
    svg_.colour(rgb(item.colour)) << "\" stroke-width=\"";
    svg_.number(square ? t.pen_width : 1) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (!square) {
      svg_ << " transform=\"scale(";
      svg_.number(t.pen_width) << " ";
      svg_.number(t.pen_height) << ")\"";
    }
    svg_ << " d=\"";
    // Dividing by the pen here undoes the scale above: with a pen 2 wide and 1 high, x = 50 is
    // written as 25 and drawn at 50, and the stroke of width 1 becomes 2 across and 1 down.
    const double ux = square ? 1 : t.pen_width, uy = square ? 1 : t.pen_height;
    for_each_text_stroke(t, [&](std::span<const VectorPoint> points, std::size_t) { write_points(points, ux, uy); });
    svg_ << "\"/>\n";
  }

  SvgText& svg_;
  const VectorPicture& picture_;
  VectorPalette palette_;
  // The three fields below describe the open element and mean nothing while this is none.
  Element open_ = Element::none;
  std::uint8_t colour_ = 0;
  float line_width_ = 1;
  bool dashed_ = false;
};

// Each word at its box, invisible, stretched to the box's width, so that a
// search or a selection finds it where the chart shows it.
void write_text_layer(SvgText& svg, const VectorPicture& picture) {
  svg << "<g font-family=\"monospace\" fill=\"#000\" fill-opacity=\"0\">\n";
  for (const VectorWords& w : picture.words) {
    // Both edges belong to the box: 10 to 17 is 8 pixels.
    const int width = w.right - w.left + 1, height = w.bottom - w.top + 1;
    svg << "<text x=\"";
    svg.number(w.left) << "\" y=\"";
    // The text's y is its baseline, put four fifths down the box: top 100 and height 10 give 108.
    svg.number(w.top + height * 0.8) << "\" font-size=\"";
    svg.number(height) << "\" textLength=\"";
    svg.number(width) << "\" lengthAdjust=\"spacingAndGlyphs\">";
    svg.escaped(w.text) << "</text>\n";
  }
  svg << "</g>\n";
}

}  // namespace

std::string chart_svg(const VectorPicture& picture, VectorPalette palette) {
  SvgText svg(64 * 1024);
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
         "width=\"";
  svg.number(picture.width) << "\" height=\"";
  svg.number(picture.height) << "\" viewBox=\"0 0 ";
  svg.pair(picture.width, picture.height) << "\" aria-labelledby=\"chart-title\">\n<title id=\"chart-title\">";
  svg.escaped(picture.title) << "</title>\n";
  write_glyph_definitions(svg, picture);
  svg << "<g aria-hidden=\"true\">\n<rect width=\"";
  svg.number(picture.width) << "\" height=\"";
  svg.number(picture.height) << "\" fill=\"";
  // The whole picture starts in colour 0; the recording context leaves out bars of that colour
  // that cover nothing, and relies on this background for them.
  svg.colour(palette_colour(picture, palette, 0)) << "\"/>\n";
  ItemWriter items(svg, picture, palette);
  for (const VectorItem& item : picture.items) items.write(item);
  // Ends the last item's element before the group around it is closed.
  items.close();
  svg << "</g>\n";
  write_text_layer(svg, picture);
  svg << "</svg>\n";
  return svg.take();
}

}  // namespace tw
