// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen in character cells: the texts as characters, the
// pixels as braille dots beneath them (see terminal_picture.h).
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

#include "platform/cp437.h"
#include "platform/terminal/terminal_picture.h"

namespace tw::platform {

namespace {

constexpr int DOTS_ACROSS = 2, DOTS_DOWN = 4, DOTS = DOTS_ACROSS * DOTS_DOWN;
constexpr int COLOURS = 16;
constexpr char32_t BRAILLE_BLANK = U'\u2800';
// The braille bit of dot k = row * 2 + column.
constexpr std::array<std::uint8_t, DOTS> BRAILLE_BIT = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
// The highlight of the time cursor's column.
constexpr std::uint8_t HIGHLIGHT = 7, HIGHLIGHT_INK = 0;

// A pixel of a text's ink, which the dots leave to the text's characters
// (whatever was drawn over it later, in exclusive-or).
constexpr std::uint8_t NOT_COUNTED = 0xFF;

// A text of the surface as it will stand in the cells.
struct CellText {
  std::size_t layer_index = 0;
  std::u32string chars;
  int first_col = 0;  // may lie left of the picture; characters outside it are dropped
  double centre_y = 0;
  std::uint8_t colour = 0;  // as shown
};

// Texts on one line of the picture: the same middle row, or boxes that
// overlap (a later text then covers an earlier one, as in the picture).
struct TextLine {
  double centre_y = 0;       // of the line's first text
  std::vector<std::size_t> members;  // indexes into the CellText list
  int row = 0;
  double anchor = 0;         // where the line's middle falls, in rows
};

std::uint8_t shown_index(const GraphicsSurface& surface, std::uint8_t colour) {
  if (surface.colour_count() == 2) return colour == 0 ? 0 : 15;
  return colour & 15;
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::vector<CellText> cell_texts(const GraphicsSurface& surface, int cols, CellCharacters characters) {
  std::vector<CellText> out;
  const auto& layer = surface.texts();
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const SurfaceText& t = layer[i];
    // A text stands where its middle is: one whose middle lies off the
    // screen is not shown, though a few of its pixels may be.
    const double centre_x = (t.left + t.right + 1) / 2.0;
    if (blank(t.text) || t.bottom < 0 || t.top >= surface.height() || centre_x < 0 || centre_x >= surface.width())
      continue;
    CellText c;
    c.layer_index = i;
    for (const char ch : t.text) {
      const char32_t cp = cp437_to_unicode(static_cast<std::uint8_t>(ch));
      c.chars += characters == CellCharacters::unicode ? cp : static_cast<char32_t>(ascii_stand_in(cp));
    }
    const auto n = static_cast<int>(c.chars.size());
    const double scale = static_cast<double>(cols) / surface.width();
    switch (t.alignment) {
      case TextAlignment::left: c.first_col = static_cast<int>(std::lround(t.left * scale)); break;
      case TextAlignment::centre: c.first_col = static_cast<int>(std::lround(centre_x * scale - n / 2.0)); break;
      case TextAlignment::right: c.first_col = static_cast<int>(std::lround((t.right + 1) * scale)) - n; break;
    }
    c.first_col = std::clamp(c.first_col, 0, std::max(0, cols - n));
    c.centre_y = std::clamp((t.top + t.bottom + 1) / 2.0, 0.0, static_cast<double>(surface.height()));
    c.colour = shown_index(surface, t.colour);
    out.push_back(std::move(c));
  }
  return out;
}

bool share_cells(const CellText& a, const CellText& b) {
  const int a_end = a.first_col + static_cast<int>(a.chars.size());
  const int b_end = b.first_col + static_cast<int>(b.chars.size());
  return a.first_col < b_end && b.first_col < a_end;
}

bool boxes_overlap(const SurfaceText& a, const SurfaceText& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<TextLine> text_lines(const GraphicsSurface& surface, const std::vector<CellText>& texts) {
  // Union-find over the texts: the same middle row, or overlapping boxes.
  std::vector<std::size_t> parent(texts.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  const auto& layer = surface.texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i].centre_y == texts[j].centre_y ||
          boxes_overlap(layer[texts[i].layer_index], layer[texts[j].layer_index])) {
        parent[root(j)] = root(i);
      }
    }
  }
  std::vector<TextLine> lines;
  std::vector<int> line_of(texts.size(), -1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t r = root(i);
    if (line_of[r] < 0) {
      line_of[r] = static_cast<int>(lines.size());
      lines.push_back({texts[r].centre_y, {}, 0, 0});
    }
    lines[static_cast<std::size_t>(line_of[r])].members.push_back(i);
  }
  std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.centre_y < b.centre_y; });
  return lines;
}

// Rows for the lines: as near as possible to where the picture has them,
// but lines whose texts would share cells on different rows, in their order
// from the top.  When they do not all fit, every line keeps its own place
// and later texts cover earlier ones.
void assign_rows(std::vector<TextLine>& lines, const std::vector<CellText>& texts, int rows, int height) {
  const std::size_t n = lines.size();
  auto proportional = [&](const TextLine& line) { return line.centre_y * rows / height; };
  auto conflict = [&](const TextLine& a, const TextLine& b) {
    for (const std::size_t i : a.members)
      for (const std::size_t j : b.members)
        if (share_cells(texts[i], texts[j])) return true;
    return false;
  };
  std::vector<std::vector<bool>> conflicts(n, std::vector<bool>(n, false));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) conflicts[i][j] = conflicts[j][i] = conflict(lines[i], lines[j]);

  for (std::size_t j = 0; j < n; ++j) {
    int row = std::max(0, static_cast<int>(std::floor(proportional(lines[j]))));
    if (j > 0) row = std::max(row, lines[j - 1].row);
    for (std::size_t i = 0; i < j; ++i)
      if (conflicts[i][j]) row = std::max(row, lines[i].row + 1);
    lines[j].row = row;
  }
  bool fits = true;
  for (std::size_t k = n; k-- > 0;) {
    int row = std::min(lines[k].row, rows - 1);
    if (k + 1 < n) row = std::min(row, lines[k + 1].row);
    for (std::size_t j = k + 1; j < n; ++j)
      if (conflicts[k][j]) row = std::min(row, lines[j].row - 1);
    lines[k].row = row;
    fits = fits && row >= 0;
  }
  // The picture follows: a line's middle is the middle of its row (lines
  // sharing a row share it out evenly), so that what lies beside a text in
  // the picture, a band under its times, fills the text's row.
  if (!fits) {
    for (TextLine& line : lines) line.row = std::clamp(static_cast<int>(std::floor(proportional(line))), 0, rows - 1);
  }
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first;
    while (last + 1 < n && lines[last + 1].row == lines[first].row) ++last;
    const double share = 1.0 / static_cast<double>(last - first + 2);
    for (std::size_t k = first; k <= last; ++k) lines[k].anchor = lines[k].row + share * static_cast<double>(k - first + 1);
    first = last + 1;
  }
}

// Where each pixel row lands: the piecewise straight mapping through the
// top, the lines' middles and the bottom (a line that would break the order
// is left out), sampled at every row's middle, as a cell row and a dot row.
struct RowPlace {
  int row = 0, dot = 0;
};
std::vector<RowPlace> pixel_rows(const std::vector<TextLine>& lines, int rows, int height) {
  std::vector<std::pair<double, double>> points{{0.0, 0.0}};
  for (const TextLine& line : lines) {
    if (line.centre_y > points.back().first && line.centre_y < height && line.anchor > points.back().second)
      points.emplace_back(line.centre_y, line.anchor);
  }
  points.emplace_back(static_cast<double>(height), static_cast<double>(rows));
  std::vector<RowPlace> out(static_cast<std::size_t>(height));
  std::size_t segment = 0;
  for (int y = 0; y < height; ++y) {
    const double py = y + 0.5;
    while (segment + 2 < points.size() && py > points[segment + 1].first) ++segment;
    const auto [y0, r0] = points[segment];
    const auto [y1, r1] = points[segment + 1];
    const double r = r0 + (py - y0) * (r1 - r0) / (y1 - y0);
    const int row = std::clamp(static_cast<int>(std::floor(r)), 0, rows - 1);
    const int dot = std::clamp(static_cast<int>(std::floor((r - row) * DOTS_DOWN)), 0, DOTS_DOWN - 1);
    out[static_cast<std::size_t>(y)] = {row, dot};
  }
  return out;
}

std::uint8_t most_frequent(const std::uint16_t* counts, int skip) {
  std::uint8_t best = 0;
  int best_count = -1;
  for (int c = 0; c < COLOURS; ++c) {
    if (c == skip) continue;
    if (counts[c] > best_count) best_count = counts[c], best = static_cast<std::uint8_t>(c);
  }
  return best;
}

// The most frequent of the colours in `present` (a bit per colour; not
// empty), the lowest of equals.
std::uint8_t most_frequent_of(const std::uint16_t* counts, unsigned present) {
  std::uint8_t best = static_cast<std::uint8_t>(std::countr_zero(present));
  for (unsigned rest = present & (present - 1); rest != 0; rest &= rest - 1) {
    const auto c = static_cast<std::uint8_t>(std::countr_zero(rest));
    if (counts[c] > counts[best]) best = c;
  }
  return best;
}

// The texts whose ink lies on each pixel row.
std::vector<std::vector<const SurfaceText*>> ink_by_row(const GraphicsSurface& surface, const std::vector<CellText>& texts) {
  std::vector<std::vector<const SurfaceText*>> out(static_cast<std::size_t>(surface.height()));
  for (const CellText& text : texts) {
    const SurfaceText& t = surface.texts()[text.layer_index];
    for (int y = std::max(t.ink_top, 0); y <= std::min(t.ink_bottom, surface.height() - 1); ++y)
      out[static_cast<std::size_t>(y)].push_back(&t);
  }
  return out;
}

// Counts the pixels of one row of cells by dot and colour, then makes the
// cells.  A cell's background is the colour most of its pixels have
// (black, a band, a fill); a dot is set where other colours lie, in the
// colour most frequent there, so that one-pixel lines survive on black and
// on fills alike; the cell draws the dots of the most frequent such colour,
// a colour before black (a curve before the gaps of a fill).
class DotCounter {
 public:
  DotCounter(const GraphicsSurface& surface, int cols)
      : cols_(cols), dot_x_(static_cast<std::size_t>(cols * DOTS_ACROSS + 1)),
        counts_(static_cast<std::size_t>(cols * DOTS * COLOURS), 0), present_(static_cast<std::size_t>(cols * DOTS), 0) {
    // Dot column k takes the pixels from dot_x_[k] up to dot_x_[k + 1].
    const int across = cols * DOTS_ACROSS;
    for (int k = 0; k <= across; ++k) dot_x_[static_cast<std::size_t>(k)] = (k * surface.width() + across - 1) / across;
    for (int c = 0; c < COLOURS; ++c) shown_[static_cast<std::size_t>(c)] = shown_index(surface, static_cast<std::uint8_t>(c));
  }

  // One pixel row into dot row `dot_row` of the cells; runs of one colour
  // within a dot are counted at once.
  void count(const std::uint8_t* pixels, int dot_row) {
    for (int k = 0; k < cols_ * DOTS_ACROSS; ++k) {
      const std::size_t dot = static_cast<std::size_t>(k / DOTS_ACROSS * DOTS + dot_row * DOTS_ACROSS + k % DOTS_ACROSS);
      std::uint16_t* counts = counts_.data() + dot * COLOURS;
      std::uint16_t& present = present_[dot];
      const int end = dot_x_[static_cast<std::size_t>(k + 1)];
      for (int x = dot_x_[static_cast<std::size_t>(k)]; x < end;) {
        const std::uint8_t value = pixels[x];
        int run = x + 1;
        while (run < end && pixels[run] == value) ++run;
        if (value != NOT_COUNTED) {
          const std::uint8_t colour = shown_[value & 15];
          counts[colour] = static_cast<std::uint16_t>(counts[colour] + (run - x));
          present = static_cast<std::uint16_t>(present | 1u << colour);
        }
        x = run;
      }
    }
  }

  // The cells of row `row` from what was counted, which is then cleared;
  // the row's colour totals go into `totals` (for the texts' backgrounds).
  void make_cells(int row, CellPicture& picture, CellCharacters characters, std::vector<std::uint16_t>& totals) {
    for (int col = 0; col < cols_; ++col) {
      const auto i = static_cast<std::size_t>(row * cols_ + col);
      const std::uint16_t* dots = counts_.data() + static_cast<std::size_t>(col) * DOTS * COLOURS;
      const std::uint16_t* dots_present = present_.data() + static_cast<std::size_t>(col) * DOTS;
      std::uint16_t* total = totals.data() + i * COLOURS;
      unsigned cell_present = 0;
      for (int k = 0; k < DOTS; ++k) {
        cell_present |= dots_present[k];
        for (unsigned bits = dots_present[k]; bits != 0; bits &= bits - 1) {
          const int colour = std::countr_zero(bits);
          total[colour] = static_cast<std::uint16_t>(total[colour] + dots[k * COLOURS + colour]);
        }
      }
      if (cell_present == 0) continue;
      const std::uint8_t background = most_frequent_of(total, cell_present);
      std::array<int, DOTS> dot_colour{};
      std::array<std::uint16_t, COLOURS> dot_counts{};
      unsigned inks = 0;
      for (int k = 0; k < DOTS; ++k) {
        const unsigned others = dots_present[k] & ~(1u << background);
        dot_colour[static_cast<std::size_t>(k)] = others != 0 ? most_frequent_of(dots + k * COLOURS, others) : -1;
        if (others == 0) continue;
        ++dot_counts[static_cast<std::size_t>(dot_colour[static_cast<std::size_t>(k)])];
        inks |= 1u << dot_colour[static_cast<std::size_t>(k)];
      }
      ChartCell& cell = picture.cells[i];
      cell.background = background;
      cell.foreground = background == 0 ? 7 : background;
      if (inks == 0) continue;
      const std::uint8_t ink = most_frequent_of(dot_counts.data(), (inks & ~1u) != 0 ? inks & ~1u : inks);
      std::uint8_t pattern = 0;
      for (int k = 0; k < DOTS; ++k)
        if (dot_colour[static_cast<std::size_t>(k)] == ink) pattern |= BRAILLE_BIT[static_cast<std::size_t>(k)];
      cell.foreground = ink;
      cell.glyph = characters == CellCharacters::unicode ? BRAILLE_BLANK + pattern
                                                         : static_cast<char32_t>(ascii_braille(pattern));
    }
    std::fill(counts_.begin(), counts_.end(), 0);
    std::fill(present_.begin(), present_.end(), 0);
  }

 private:
  int cols_;
  std::vector<int> dot_x_;
  std::vector<std::uint16_t> counts_;
  std::vector<std::uint16_t> present_;  // a bit per colour counted
  std::array<std::uint8_t, COLOURS> shown_{};
};

}  // namespace

CellSize cell_picture_size(int cols, int rows) {
  if (cols <= 0 || rows <= 0) return {};
  return {std::min(cols, rows * 4), std::min(rows, std::max(1, cols / 2))};
}

CellPicture cell_picture(const GraphicsSurface& surface, int terminal_cols, int terminal_rows, CellCharacters characters) {
  const CellSize size = cell_picture_size(terminal_cols, terminal_rows);
  CellPicture picture;
  picture.cols = size.cols;
  picture.rows = size.rows;
  if (size.cols == 0 || size.rows == 0) return picture;
  const int cols = size.cols, rows = size.rows, width = surface.width(), height = surface.height();
  picture.cells.resize(static_cast<std::size_t>(cols * rows));

  const std::vector<CellText> texts = cell_texts(surface, cols, characters);
  std::vector<TextLine> lines = text_lines(surface, texts);
  assign_rows(lines, texts, rows, height);
  const std::vector<RowPlace> row_of = pixel_rows(lines, rows, height);

  // The pixels counted into one row of cells at a time (the pixel rows come
  // in the order of the cell rows), then made into cells.
  DotCounter counter(surface, cols);
  std::vector<std::uint16_t> totals(static_cast<std::size_t>(cols * rows * COLOURS), 0);
  const std::vector<std::vector<const SurfaceText*>> ink = ink_by_row(surface, texts);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width));
  int counted_row = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixels = surface.pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // A text's own ink is not counted: the text stands there as characters,
    // and its strokes as dots around them would only blur it.
    if (!ink[static_cast<std::size_t>(y)].empty()) {
      std::copy(pixels, pixels + width, line.begin());
      for (const SurfaceText* t : ink[static_cast<std::size_t>(y)])
        for (int x = std::max(t->ink_left, 0); x <= std::min(t->ink_right, width - 1); ++x)
          if (t->inked(x, y)) line[static_cast<std::size_t>(x)] = NOT_COUNTED;
      pixels = line.data();
    }
    const RowPlace place = row_of[static_cast<std::size_t>(y)];
    if (place.row != counted_row) {
      counter.make_cells(counted_row, picture, characters, totals);
      counted_row = place.row;
    }
    counter.count(pixels, place.dot);
  }
  counter.make_cells(counted_row, picture, characters, totals);

  // The texts, later over earlier, each on its line's row.
  std::vector<int> row_of_text(texts.size(), 0);
  for (const TextLine& line : lines)
    for (const std::size_t i : line.members) row_of_text[i] = line.row;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const CellText& t = texts[i];
    const int row = row_of_text[i];
    for (std::size_t k = 0; k < t.chars.size(); ++k) {
      const int col = t.first_col + static_cast<int>(k);
      if (col < 0 || col >= cols) continue;
      const std::size_t at = static_cast<std::size_t>(row * cols + col);
      ChartCell& cell = picture.cells[at];
      cell.glyph = t.chars[k];
      cell.foreground = t.colour;
      cell.background = most_frequent(totals.data() + at * COLOURS, t.colour);
      if (totals[at * COLOURS + cell.background] == 0) cell.background = 0;
      cell.text = true;
    }
  }

  // The time cursor's column, over the rows its line covers.
  if (const auto cursor = surface.cursor_line(); cursor && cursor->x >= 0 && cursor->x < width) {
    const int col = cursor->x * cols / width;
    const int top = row_of[static_cast<std::size_t>(std::clamp(cursor->top, 0, height - 1))].row;
    const int bottom = row_of[static_cast<std::size_t>(std::clamp(cursor->bottom, 0, height - 1))].row;
    for (int row = top; row <= bottom; ++row) {
      ChartCell& cell = picture.cells[static_cast<std::size_t>(row * cols + col)];
      cell.highlighted = true;
      cell.background = HIGHLIGHT;
      if (cell.foreground == HIGHLIGHT || cell.foreground == 15) cell.foreground = HIGHLIGHT_INK;
    }
  }
  return picture;
}

char ascii_braille(std::uint8_t dots) {
  const int count = std::popcount(dots);
  if (count == 0) return ' ';
  if (count >= 6) return '#';
  auto row = [&](int r) { return (dots & (BRAILLE_BIT[static_cast<std::size_t>(r * 2)] | BRAILLE_BIT[static_cast<std::size_t>(r * 2 + 1)])) != 0; };
  auto column = [&](int c) {
    std::uint8_t bits = 0;
    for (int r = 0; r < DOTS_DOWN; ++r) bits |= BRAILLE_BIT[static_cast<std::size_t>(r * 2 + c)];
    return (dots & bits) != 0;
  };
  const bool top = row(0) || row(1), bottom = row(2) || row(3);
  if (top && bottom) {
    if (!column(0) || !column(1)) return '|';
    const bool falling = (dots & (0x01 | 0x80)) != 0 && (dots & (0x08 | 0x40)) == 0;
    const bool rising = (dots & (0x08 | 0x40)) != 0 && (dots & (0x01 | 0x80)) == 0;
    if (falling) return '\\';
    if (rising) return '/';
    return ':';
  }
  if (top) return row(0) ? '\'' : '-';
  return row(3) ? '_' : '.';
}

char ascii_stand_in(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  switch (cp) {
    case U'\u2500': case U'\u2550': return '-';
    case U'\u2502': case U'\u2551': return '|';
    case U'\u25BA': case U'\u2192': case U'\u00BB': case U'\u25B6': return '>';
    case U'\u25C4': case U'\u2190': case U'\u00AB': case U'\u25C0': return '<';
    case U'\u2191': case U'\u25B2': return '^';
    case U'\u2193': case U'\u25BC': return 'v';
    case U'\u2666': case U'\u2022': return '*';
    case U'\u00B0': return 'o';
    default: break;
  }
  if (cp >= 0x2500 && cp < 0x2580) return '+';
  if (cp >= 0x2580 && cp < 0x25A0) return '#';
  return '?';
}

}  // namespace tw::platform
