// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "chart/number_text.h"
#include "chart/vector_glyphs.h"
#include "platform/cp437.h"

namespace tw {

namespace {

// Writes a picture as a one-page PDF held in a string. chart_pdf numbers the objects by the Object
// list; page_content turns the picture's items into painting operators in pixel coordinates, and
// deflated packs them. write_bitmap_font then adds the glyphs for the codes in use, and
// Document::finish closes the file with the table of byte offsets recorded as each object began.
// Visible text is drawn as strokes or as font glyphs, while an invisible layer of words over it
// serves searching and copying.
constexpr double SCREEN_ASPECT = 4.0 / 3.0;  // the whole screen is 4 units wide for 3 high
constexpr int CONTENT_COMPRESSION = 6;

// The document's objects, by number.
enum Object : int {
  // Numbering starts at 1 because entry 0 of the cross-reference table is reserved. FIRST_GLYPH
  // has to stay last: the glyph procedures take the numbers from it upwards.
  CATALOG = 1,
  PAGES,
  PAGE,
  CONTENT,
  INFO,
  BITMAP_FONT,
  BITMAP_FONT_UNICODE,
  FIRST_GLYPH,  // the bitmap font's glyph procedures, one for each code used
};

std::string hex_byte(std::uint8_t b) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  return {HEX[b >> 4], HEX[b & 15]};
}

// The content stream of the page: painting operators over the picture's
// pixel coordinates, which one transformation puts on the page.
class Content {
 public:
  // Keeps a reference, so the picture must outlive the content.
  Content(const VectorPicture& picture, VectorPalette palette) : picture_(picture), palette_(palette) {
    out_.reserve(128 * 1024);
  }

  Content& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  // The space after the number separates it from whatever operand or operator follows.
  Content& number(double v) {
    append_number(out_, v);
    out_ += ' ';
    return *this;
  }
  // Writes the operator only when the colour differs from the last one set. This holds only while
  // the remembered colour matches the viewer's state, so a colour set between q and Q would be
  // forgotten by the viewer but not here.
  void fill_colour(std::uint8_t colour) {
    if (fill_ == colour) return;
    fill_ = colour;
    colour_operands(colour);
    out_ += "rg\n";
  }
  void stroke_colour(std::uint8_t colour) {
    if (stroke_ == colour) return;
    stroke_ = colour;
    colour_operands(colour);
    out_ += "RG\n";
  }
  // Begins a subpath without painting it, so several can share one stroke operator. There must be
  // at least one point. A single point gets a line to itself, which round caps turn into a dot.
  // The units divide the coordinates for a caller that has scaled the page by the same amounts.
  void points(std::span<const VectorPoint> points, double unit_x = 1, double unit_y = 1) {
    number(points[0].x / unit_x).number(points[0].y / unit_y) << "m ";
    if (points.size() == 1) number(points[0].x / unit_x).number(points[0].y / unit_y) << "l ";  // a dot
    for (std::size_t i = 1; i < points.size(); ++i) number(points[i].x / unit_x).number(points[i].y / unit_y) << "l ";
    out_ += '\n';
  }
  // Lets page_content append numbers with more decimals than number() gives, and move the finished
  // text out.
  std::string& text() { return out_; }

 private:
  void colour_operands(std::uint8_t colour) {
    const platform::Rgb c = palette_colour(picture_, palette_, colour);
    // PDF takes colour parts from 0 to 1; three decimals keep the 256 levels apart, as steps are
    // about 0.004.
    append_number(out_, c.r / 255.0, 3);
    out_ += ' ';
    append_number(out_, c.g / 255.0, 3);
    out_ += ' ';
    append_number(out_, c.b / 255.0, 3);
    out_ += ' ';
  }

  const VectorPicture& picture_;
  VectorPalette palette_;
  std::string out_;
  // -1 equals no colour, so the first use of each is always written out.
  int fill_ = -1, stroke_ = -1;
};

void write_rects(Content& c, const VectorItem& item) {
  c.fill_colour(item.colour);
  // The rectangles form one path, filled once by the f after the loop.
  for (const VectorRect& r : item.rects) c.number(r.x).number(r.y).number(r.width).number(r.height) << "re\n";
  c << "f\n";
}

void write_polyline(Content& c, const VectorItem& item) {
  c.stroke_colour(item.colour);
  // Dashes have flat ends because round caps would reach into the gaps of 8 pixels by half the
  // line width at each end. Both forms set width, caps, joins and dash pattern in full, so nothing
  // carries over from the item before.
  c.number(item.line_width) << (item.dashed ? "w 0 J 1 j [8 8] 0 d\n" : "w 1 J 1 j [] 0 d\n");
  c.points(item.points);
  c << "S\n";
}

// The pen's path with the pen; a pen wider than it is high draws in pen units, scaled.
void write_stroked_text(Content& c, const VectorItem& item) {
  const VectorText& t = item.text;
  // With a pen 3 wide and 1 high, x = 30 is written as 10 and scaled back to 30, while the pen of
  // one unit comes out 3 by 1. The path keeps its place and only the pen is stretched.
  const bool square = t.pen_width == t.pen_height;
  const double ux = square ? 1 : t.pen_width, uy = square ? 1 : t.pen_height;
  // Set before q, so the Q at the end restores this same colour and the one remembered in Content
  // stays right.
  c.stroke_colour(item.colour);
  c << "q\n";
  if (!square) c.number(ux) << "0 0 ";
  if (!square) c.number(uy) << "0 0 cm\n";
  c.number(square ? t.pen_width : 1) << "w 1 J 1 j [] 0 d\n";
  for_each_text_stroke(t, [&](std::span<const VectorPoint> points, std::size_t) { c.points(points, ux, uy); });
  c << "S\nQ\n";
}

// A run of the bitmap font's glyphs from its baseline; the picture's y axis
// runs down, the glyphs' up.  The glyphs are only a picture: their text is
// left out of what a viewer finds or copies (an empty ActualText), which the
// words' own layer gives whole.
void write_bitmap_text(Content& c, const VectorItem& item) {
  const VectorText& t = item.text;
  const int cell = BITMAP_GLYPH_CELL * t.block;
  // Cuts a run that reaches past the end of the text; one that starts beyond it writes an empty
  // string.
  const std::size_t end = std::min(t.text.size(), std::size_t{t.first_glyph} + t.glyph_count);
  c.fill_colour(item.colour);
  c << "/Span << /ActualText () >> BDC BT /F1 1 Tf ";
  c.number(cell) << "0 0 ";
  // The negative height turns the glyphs upright again under the page's flipped y axis, and the
  // baseline lies one cell below the top. With a cell of 16, left 100 and first_glyph 3, the run
  // starts at x = 148.
  c.number(-cell).number(t.left + static_cast<double>(t.first_glyph) * cell).number(t.top + cell) << "Tm <";
  for (std::size_t i = t.first_glyph; i < end; ++i) c << hex_byte(static_cast<std::uint8_t>(t.text[i]));
  c << "> Tj ET EMC\n";
}

// Every word of the picture over its box, invisible (text rendering mode 3),
// stretched to the box's width: what a viewer finds, selects and copies.
void write_words(Content& c, const VectorPicture& picture) {
  c << "BT 3 Tr /F1 1 Tf\n";
  for (const VectorWords& w : picture.words) {
    // The edges are inclusive, hence the + 1.
    const int height = w.bottom - w.top + 1, width = w.right - w.left + 1;
    // Each glyph advances by the font size, here the box's height. Five letters in a box 10 high
    // and 60 wide are naturally 50 wide, so they are stretched to 120 percent. The text must not
    // be empty, as its length is a divisor.
    const double natural = static_cast<double>(height) * static_cast<double>(w.text.size());
    c.number(height) << "0 0 ";
    c.number(-height).number(w.left).number(w.bottom + 1) << "Tm ";
    c.number(100.0 * width / natural) << "Tz <";
    for (const char ch : w.text) c << hex_byte(static_cast<std::uint8_t>(ch));
    c << "> Tj\n";
  }
  c << "ET\n";
}

std::string page_content(const VectorPicture& picture, const PdfPage& page, VectorPalette palette) {
  Content c(picture, palette);
  const double room_x = page.width_pt - 2 * page.margin_pt, room_y = page.height_pt - 2 * page.margin_pt;
  // The largest 4:3 box inside the margins, centred on the page. In a room of 700 by 500 the
  // height decides: 500 high and about 666.67 wide.
  const double box_w = std::min(room_x, room_y * SCREEN_ASPECT), box_h = box_w / SCREEN_ASPECT;
  const double left = (page.width_pt - box_w) / 2, top = (page.height_pt - box_h) / 2;
  c << "q\n";
  // Six decimals, because the factor multiplies every coordinate: 1.041667 cut to 1.04 would be a
  // whole point off after 640 pixels. Width and height have their own factors, so the picture's
  // pixels need not be square.
  append_number(c.text(), box_w / picture.width, 6);
  c << " 0 0 ";
  append_number(c.text(), -box_h / picture.height, 6);
  c << " ";
  // The origin goes to the box's top left corner. PDF measures y from the bottom of the page,
  // hence the height less top, and the negative factor above makes y run down.
  c.number(left).number(page.height_pt - top) << "cm\n";
  // The screen's edges clip the picture, as they clip the screen.
  c << "0 0 ";
  c.number(picture.width).number(picture.height) << "re W n\n";
  // The background is painted first in colour 0; the items follow in the picture's order, later
  // ones covering earlier ones.
  c.fill_colour(0);
  c << "0 0 ";
  c.number(picture.width).number(picture.height) << "re f\n";
  for (const VectorItem& item : picture.items) {
    switch (item.kind) {
      case VectorItem::Kind::rects: write_rects(c, item); break;
      case VectorItem::Kind::polyline: write_polyline(c, item); break;
      case VectorItem::Kind::text:
        if (item.text.font == VectorFont::bitmap) {
          write_bitmap_text(c, item);
        } else {
          write_stroked_text(c, item);
        }
        break;
    }
  }
  // Last, because the invisible rendering mode and the stretching outlast the ET and would apply
  // to any text written after them.
  write_words(c, picture);
  c << "Q\n";
  return std::move(c.text());
}

std::string deflated(const std::string& text) {
  // Goes in as the room available and comes back as the bytes used, to which the string is then
  // cut.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), CONTENT_COMPRESSION) != Z_OK) {
    // An empty result can only mean failure, since a zlib stream has at least its header;
    // chart_pdf then stores the content uncompressed.
    return {};
  }
  out.resize(size);
  return out;
}

// A text string of the document's information, in UTF-16 (big-endian, with its mark).
std::string utf16_text_string(std::string_view cp437) {
  std::string hex = "<FEFF";
  for (const char ch : cp437) {
    const auto byte = static_cast<std::uint8_t>(ch);
    // Control codes become spaces. Every other code of the page fits one 16-bit unit, so two bytes
    // are enough: A gives 0041. Written in hex, brackets and backslashes in the title need no
    // escaping.
    const char32_t u = byte < 0x20 || byte == 0x7F ? U' ' : platform::cp437_to_unicode(byte);
    hex += hex_byte(static_cast<std::uint8_t>(u >> 8)) + hex_byte(static_cast<std::uint8_t>(u & 0xFF));
  }
  return hex + ">";
}

// The document under construction: numbered objects and where each begins.
class Document {
 public:
  // The four bytes above 127 in the comment line tell programs that the file is binary. The header
  // takes 15 bytes, so the first object begins at offset 15.
  Document() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

  void object(int number, std::string_view body) {
    begin(number);
    out_ += body;
    out_ += "\nendobj\n";
  }
  void stream(int number, std::string_view dictionary, const std::string& data) {
    begin(number);
    out_ += "<< ";
    out_ += dictionary;
    // The length counts the data alone, not the line break put before endstream.
    out_ += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    out_ += data;
    out_ += "\nendstream\nendobj\n";
  }
  // Call it once, after every object: the text is moved out. Each number below the highest one
  // used must have been written, as the table has a row for each.
  std::string finish(int info) {
    const std::size_t xref = out_.size();
    const int count = static_cast<int>(offsets_.size());
    out_ += "xref\n0 " + std::to_string(count) + "\n0000000000 65535 f \n";
    char line[24];
    for (int i = 1; i < count; ++i) {
      // A row must be exactly 20 bytes, space and line break included, because readers find rows
      // by multiplication. An object at byte 15 gives 0000000015 00000 n.
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets_[static_cast<std::size_t>(i)]);
      out_ += line;
    }
    out_ += "trailer\n<< /Size " + std::to_string(count) + " /Root " + std::to_string(CATALOG) + " 0 R /Info " +
            std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  void begin(int number) {
    if (offsets_.size() <= static_cast<std::size_t>(number)) offsets_.resize(static_cast<std::size_t>(number) + 1);
    // Taken before the object's first byte is written, so objects may be added in any order of
    // their numbers.
    offsets_[static_cast<std::size_t>(number)] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n";
  }

  std::string out_;
  std::vector<std::size_t> offsets_{0};
};

// The 8 x 8 font as a Type 3 font: a glyph procedure for each code the
// picture's texts and words use, one unit a pixel, the cell's bottom on the
// baseline, eight units wide; its codes map to the characters they show.
void write_bitmap_font(Document& document, const VectorPicture& picture) {
  std::array<bool, 256> used{};
  for (const VectorItem& item : picture.items) {
    if (item.kind != VectorItem::Kind::text || item.text.font != VectorFont::bitmap) continue;
    for (const char ch : item.text.text) used[static_cast<std::uint8_t>(ch)] = true;
  }
  for (const VectorWords& w : picture.words) {
    for (const char ch : w.text) used[static_cast<std::uint8_t>(ch)] = true;
  }
  // Starting values outside the codes; last stays -1 when no code is used.
  int first = 256, last = -1;
  for (int ch = 0; ch < 256; ++ch) {
    if (used[static_cast<std::size_t>(ch)]) first = std::min(first, ch), last = std::max(last, ch);
  }
  if (last < 0) first = last = ' ';  // a font without glyphs is still a font
  std::string procs = "<<", differences = "[", widths = "[", unicode;
  int number = FIRST_GLYPH, mapped = 0;
  for (int ch = first; ch <= last; ++ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (!used[code]) {
      // Widths needs an entry for every code from first to last, so unused codes between them
      // count as 0.
      widths += "0 ";
      continue;
    }
    // The d1 operator declares a width of 8 and a shape without colour, so the glyph is painted in
    // the fill colour of the text that shows it.
    std::string glyph = "8 0 0 0 8 8 d1\n";
    for (const GlyphRun& run : bitmap_glyph_runs(code)) {
      append_number(glyph, run.left);
      glyph += ' ';
      // Rows count from the top and the glyph's y axis runs up: row 0 is the unit from 7 to 8.
      append_number(glyph, BITMAP_GLYPH_CELL - 1 - run.row);
      glyph += ' ';
      append_number(glyph, run.length);
      glyph += " 1 re\n";
    }
    // A blank glyph such as the space has no path to fill.
    if (!bitmap_glyph_runs(code).empty()) glyph += "f\n";
    document.stream(number, "", glyph);
    const std::string name = "/c" + hex_byte(code);
    procs += " " + name + " " + std::to_string(number) + " 0 R";
    // Each name is preceded by its own code, so gaps in the range need no entries.
    differences += std::to_string(ch) + " " + name + " ";
    widths += "8 ";
    const char32_t u = code < 0x20 || code == 0x7F ? U' ' : platform::cp437_to_unicode(code);
    unicode += "<" + hex_byte(code) + "> <" + hex_byte(static_cast<std::uint8_t>(u >> 8)) +
               hex_byte(static_cast<std::uint8_t>(u & 0xFF)) + ">\n";
    ++mapped;
    ++number;
  }
  // The matrix makes the eight units of a cell 1 at font size 1, which is why the text matrices
  // above can use the cell or box height directly as their scale.
  document.object(BITMAP_FONT, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] /FontMatrix [0.125 0 0 0.125 0 0]"
                               " /CharProcs " + procs + " >> /Encoding << /Type /Encoding /Differences " +
                                   differences + "] >> /FirstChar " + std::to_string(first) + " /LastChar " +
                                   std::to_string(last) + " /Widths " + widths + "] /Resources << >> /ToUnicode " +
                                   std::to_string(BITMAP_FONT_UNICODE) + " 0 R >>");
  document.stream(BITMAP_FONT_UNICODE, "",
                  "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                  "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                  "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
                      (mapped > 0 ? std::to_string(mapped) + " beginbfchar\n" + unicode + "endbfchar\n" : "") +
                      "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
}

}  // namespace

PdfPage landscape_page(double width_pt, double height_pt) {
  PdfPage page;
  // The longer side becomes the width whichever way round the sizes come: 595 by 842 gives 842 by
  // 595. The margin keeps its default.
  page.width_pt = std::max(width_pt, height_pt);
  page.height_pt = std::min(width_pt, height_pt);
  return page;
}

std::string chart_pdf(const VectorPicture& picture, const PdfPage& page, VectorPalette palette) {
  Document document;
  document.object(CATALOG, "<< /Type /Catalog /Pages " + std::to_string(PAGES) + " 0 R >>");
  document.object(PAGES, "<< /Type /Pages /Kids [" + std::to_string(PAGE) + " 0 R] /Count 1 >>");
  std::string size;
  append_number(size, page.width_pt);
  size += ' ';
  append_number(size, page.height_pt);
  document.object(PAGE, "<< /Type /Page /Parent " + std::to_string(PAGES) + " 0 R /MediaBox [0 0 " + size +
                            "] /Resources << /Font << /F1 " + std::to_string(BITMAP_FONT) +
                            " 0 R >> >> /Contents " + std::to_string(CONTENT) + " 0 R >>");
  const std::string content = page_content(picture, page, palette);
  const std::string packed = deflated(content);
  if (packed.empty()) {
    document.stream(CONTENT, "", content);
  } else {
    document.stream(CONTENT, "/Filter /FlateDecode", packed);
  }
  document.object(INFO, "<< /Title " + utf16_text_string(picture.title) + " /Creator (Tidewicker " TIDEWICKER_VERSION
                        ") /Producer (Tidewicker " TIDEWICKER_VERSION ") >>");
  // Writes the glyphs, the font and its character map, which the page already refers to by number;
  // it must come before finish lists the offsets.
  write_bitmap_font(document, picture);
  return document.finish(INFO);
}

}  // namespace tw
