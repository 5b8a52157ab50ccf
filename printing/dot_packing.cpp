// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/dot_packing.h"

#include <algorithm>
#include <limits>

#include "printing/rounding.h"

namespace tw {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CARRIAGE_RETURN = 0x0D;
constexpr std::uint8_t NO_PIXEL = 0xFF;  // a band row below or beside the picture

int source_start(const PackingJob& job) { return job.upright ? job.x0 : job.y0; }

std::uint8_t read_across(const PackingJob& job, int source, int line) {
  return job.upright ? job.screen.read_pixel(source, line) : job.screen.read_pixel(line, source);
}

// The screen line printer row r shows: a screen row upright, a screen column
// turned (the page's first row shows the rectangle's right edge).  Rows past
// the picture are -1.
int screen_line_of_row(const PackingJob& job, int r) {
  if (r >= job.rows) return -1;
  if (job.upright) {
    const auto y = job.y0 + scale_rounded(r, 1000, job.scale_y);
    return y <= job.y1 ? static_cast<int>(y) : -1;
  }
  const auto x = job.x0 + scale_rounded(job.rows - 1 - r, 1000, job.scale_x);
  return static_cast<int>(std::min<std::int64_t>(x, job.x1));
}

bool pattern_inks(const PackingJob& job, std::uint8_t colour, int row, int column) {
  return (job.patterns[colour & 15][static_cast<std::size_t>(row & 7)] >> (7 - (column & 7))) & 1;
}

bool send_framing(PackingJob& job, std::span<const std::uint8_t> text) {
  const int error = send_template(text, job.values, job.out);
  if (error != 0 && job.error == 0) job.error = error;
  return job.error == 0;
}

// The colours of a band: one entry per band row and scale-map entry, each
// read from the screen once.
void read_band(const PackingJob& job, const std::vector<int>& lines, std::vector<std::uint8_t>& colours) {
  const std::size_t entries = job.scale_map.size();
  int source = source_start(job);
  for (std::size_t e = 0; e < entries; ++e) {
    source += job.scale_map[e].advance;
    for (std::size_t k = 0; k < lines.size(); ++k)
      colours[k * entries + e] = lines[k] < 0 ? NO_PIXEL : read_across(job, source, lines[k]);
  }
}

// Dot columns of a colour pass trimmed to its rightmost marked pixel; 0 when
// the band has none.
int trimmed_columns(const PackingJob& job, const std::vector<std::uint8_t>& colours, std::size_t band_rows,
                    const std::array<bool, 16>& marked) {
  const std::size_t entries = job.scale_map.size();
  int columns = 0;
  int dots_so_far = 0;
  for (std::size_t e = 0; e < entries; ++e) {
    dots_so_far += job.scale_map[e].dots;
    for (std::size_t k = 0; k < band_rows; ++k) {
      const std::uint8_t c = colours[k * entries + e];
      if (c != NO_PIXEL && marked[c & 15]) {
        columns = dots_so_far;
        break;
      }
    }
  }
  return std::min(columns, job.columns);
}

// One pass over a band: the dots of every column, top row first, run through
// one bit stream that is cut into bytes of bits_per_byte dots.
void send_pass(PackingJob& job, const std::vector<std::uint8_t>& colours, int band_top, std::size_t band_rows,
               int pass_columns, const std::array<bool, 16>* marked) {
  const int bits = job.parameters.bits_per_byte;
  const std::size_t entries = job.scale_map.size();
  unsigned accumulator = 0;
  int dots_in_accumulator = 0;
  int column = 0;
  for (std::size_t e = 0; e < entries && column < pass_columns; ++e) {
    for (int d = 0; d < job.scale_map[e].dots && column < pass_columns; ++d, ++column) {
      for (std::size_t k = 0; k < band_rows; ++k) {
        const std::uint8_t c = colours[k * entries + e];
        bool dot = false;
        if (c != NO_PIXEL) {
          dot = marked != nullptr ? (*marked)[c & 15] : pattern_inks(job, c, band_top + static_cast<int>(k), column);
        }
        accumulator = accumulator << 1 | (dot ? 1u : 0u);
        if (++dots_in_accumulator == bits) {
          send_data_byte(static_cast<std::uint8_t>(accumulator), job.parameters, job.param_sum, job.out);
          accumulator = 0;
          dots_in_accumulator = 0;
        }
      }
    }
  }
  // Dots left over at the end of the pass (fewer than a byte) are not sent.
}

// Sends the rows of the raster routine's buffers: one line per plane.
void send_raster_planes(PackingJob& job, const std::vector<std::vector<std::uint8_t>>& buffers, std::size_t first,
                        int planes, int dot_columns, int bytes) {
  for (int p = 0; p < planes && job.error == 0; ++p) {
    job.values.last_plane = p == planes - 1;
    job.values.line_columns = dot_columns;
    job.values.line_bytes = bytes;
    if (!send_framing(job, job.line_header)) return;
    const auto& buffer = buffers[first + static_cast<std::size_t>(p)];
    for (int i = 0; i < bytes; ++i)
      send_data_byte(buffer[static_cast<std::size_t>(i)], job.parameters, job.param_sum, job.out);
    send_framing(job, job.line_end);
  }
}

}  // namespace

void send_data_byte(std::uint8_t byte, const PrinterParameters& p, int param_sum, ByteSink& out) {
  if (param_sum == 0) {
    out.put(byte);
    return;
  }
  unsigned b = byte;
  if (p.reverse_bits != 0) b = reverse_byte(static_cast<std::uint8_t>(b));
  if (p.shift_left != 0) b = (b << p.shift_left) & 0xFF;
  b = ((b | p.or_mask) + p.add_value) & 0xFF;
  if (b != 0 && b == p.escape_byte) out.put(static_cast<std::uint8_t>(b));
  out.put(static_cast<std::uint8_t>(b));
}

std::vector<ScaleStep> build_scale_map(int dots, int first, int last, int scale) {
  std::vector<ScaleStep> map;
  if (dots <= 0 || scale <= 0) return map;
  int current = first;
  for (int d = 0; d < dots; ++d) {
    const int pixel = static_cast<int>(std::min<std::int64_t>(first + scale_rounded(d, 1000, scale), last));
    if (map.empty() || pixel != current || map.back().dots == std::numeric_limits<std::uint16_t>::max()) {
      map.push_back({1, static_cast<std::uint16_t>(pixel - current)});
      current = pixel;
    } else {
      ++map.back().dots;
    }
  }
  return map;
}

InkPatterns make_ink_patterns(const std::array<bool, 16>& ink) {
  InkPatterns patterns{};
  for (std::size_t c = 0; c < 16; ++c) patterns[c].fill(ink[c] ? 0xFF : 0x00);
  return patterns;
}

int pack_columns(PackingJob& job) {
  const std::size_t band_rows = job.parameters.rows_per_pass;
  const int bits = job.parameters.bits_per_byte;
  const bool colour = job.parameters.ink_colours > 2;
  std::vector<int> lines(band_rows);
  std::vector<std::uint8_t> colours(band_rows * job.scale_map.size());

  for (int band_top = 0; band_top < job.rows && job.error == 0; band_top += static_cast<int>(band_rows)) {
    for (std::size_t k = 0; k < band_rows; ++k) lines[k] = screen_line_of_row(job, band_top + static_cast<int>(k));
    read_band(job, lines, colours);

    const int passes = colour ? job.parameters.ink_colours - 1 : 1;
    for (int pass = 0; pass < passes && job.error == 0; ++pass) {
      std::array<bool, 16> marked{};
      int pass_columns = job.columns;
      if (colour) {
        for (std::size_t i = 0; i < 16; ++i) marked[i] = job.ribbon_map[i] == pass;
        if (job.upright) {
          pass_columns = trimmed_columns(job, colours, band_rows, marked);
          if (pass_columns == 0) continue;
        }
        job.out.put(ESC);
        job.out.put('r');
        job.out.put(static_cast<std::uint8_t>(pass));
      }
      job.values.line_columns = pass_columns;
      job.values.line_bytes = static_cast<int>(std::int64_t{pass_columns} * static_cast<int>(band_rows) / bits);
      if (!send_framing(job, job.line_header)) return 1;
      send_pass(job, colours, band_top, band_rows, pass_columns, colour ? &marked : nullptr);
      if (colour) job.out.put(CARRIAGE_RETURN);  // the next colour overprints the same band
    }
    send_framing(job, job.line_end);
  }
  return 1;
}

int pack_raster(PackingJob& job) {
  if (job.plane_count <= 0) return 1;  // a screen mode without planes prints no rows
  const bool colour = job.plane_count > 1;
  const std::size_t buffer_count = static_cast<std::size_t>(std::max(job.plane_count, 2));
  const std::size_t buffer_bytes = static_cast<std::size_t>(job.columns / job.parameters.bits_per_byte) + 4;
  std::vector<std::vector<std::uint8_t>> buffers(buffer_count, std::vector<std::uint8_t>(buffer_bytes));

  // Upright, the walk takes one column more than the picture, the one where
  // the pixel right of the rectangle would start; it stays blank.
  const int dot_columns = job.upright ? job.columns + 1 : job.columns;
  const int bytes = (dot_columns - 1 + 8) / job.parameters.bits_per_byte;
  const int planes_sent = colour ? job.plane_count : 1;

  int previous_line = -1;
  bool previous_was_repeat = false;
  for (int r = 0; r < job.rows && job.error == 0; ++r) {
    const int line = job.upright
                         ? static_cast<int>(std::min<std::int64_t>(job.y0 + scale_rounded(r, 1000, job.scale_y), job.y1))
                         : screen_line_of_row(job, r);
    if (line == previous_line && !previous_was_repeat) {
      // The same screen line again: resend without reading the screen (the
      // black-and-white copy built for this pattern row).
      send_raster_planes(job, buffers, colour ? 0 : 1, planes_sent, dot_columns, bytes);
      previous_was_repeat = true;
      continue;
    }
    for (auto& buffer : buffers) std::fill(buffer.begin(), buffer.end(), 0);
    int source = source_start(job);
    int column = 0;
    for (const ScaleStep& step : job.scale_map) {
      source += step.advance;
      const std::uint8_t c = read_across(job, source, line);
      for (int d = 0; d < step.dots && column < job.columns; ++d, ++column) {
        const std::size_t at = static_cast<std::size_t>(column / 8);
        const auto bit = static_cast<std::uint8_t>(0x80 >> (column & 7));
        if (colour) {
          for (int k = 0; k < job.plane_count; ++k)
            if ((c >> k) & 1) buffers[static_cast<std::size_t>(k)][at] |= bit;
        } else {
          if (pattern_inks(job, c, r, column)) buffers[0][at] |= bit;
          if (pattern_inks(job, c, r + 1, column)) buffers[1][at] |= bit;
        }
      }
    }
    send_raster_planes(job, buffers, 0, planes_sent, dot_columns, bytes);
    previous_line = line;
    previous_was_repeat = false;
  }
  return 1;
}

}  // namespace tw
