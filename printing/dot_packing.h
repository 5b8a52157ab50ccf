// SPDX-License-Identifier: GPL-2.0-or-later
// Turning screen pixels into a printer's graphics data.
//
// Two routines, chosen by the definition's rows_per_pass: the column routine
// for heads that print a band of 6 to 24 dot rows per pass, with the dots of
// one column packed into one or more bytes (and, for colour ribbons, one pass
// per ribbon colour), and the raster routine for printers that take one dot
// row at a time as a run of bytes (and, in colour, one run per plane).  Both
// read each source pixel once per screen line, change every data byte as the
// definition asks (send_data_byte) and frame each line with the line_header
// and line_end templates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics_surface.h"
#include "printing/escape_templates.h"
#include "printing/printer_table.h"

namespace tw {

// The screen a job reads: the colour index (0 to 15) of pixel (x, y).
class ScreenPixels {
 public:
  virtual ~ScreenPixels() = default;
  virtual std::uint8_t read_pixel(int x, int y) const = 0;
};

// The program's own frame buffer.  On the 16-colour screens pixels keep the
// colour indexes the chart drew; the two-colour screen holds 1 for every
// colour but black (print_chart inks it accordingly).
class SurfacePixels final : public ScreenPixels {
 public:
  explicit SurfacePixels(const platform::GraphicsSurface& surface) : surface_(surface) {}
  std::uint8_t read_pixel(int x, int y) const override { return surface_.pixel(x, y); }

 private:
  const platform::GraphicsSurface& surface_;
};

// Index -> the index with its four bits in reverse order.
inline constexpr std::array<std::uint8_t, 16> NIBBLE_REVERSE = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

constexpr std::uint8_t reverse_byte(std::uint8_t b) {
  return static_cast<std::uint8_t>(NIBBLE_REVERSE[b >> 4] | NIBBLE_REVERSE[b & 15] << 4);
}

// The sum of the five parameters that change data bytes; 0 sends them as packed.
constexpr int data_byte_changes(const PrinterParameters& p) {
  return p.reverse_bits + p.shift_left + p.or_mask + p.add_value + p.escape_byte;
}

// Sends one graphics data byte as the definition asks: its eight bits
// reversed when reverse_bits is set, shifted left by shift_left, OR-ed with
// or_mask, add_value added (all in eight bits), and sent twice when it is not
// 0 and equals escape_byte.
void send_data_byte(std::uint8_t byte, const PrinterParameters& parameters, int param_sum, ByteSink& out);

// One entry of the scale map: a source pixel, `advance` pixels on from the
// previous entry's, shown by `dots` consecutive printer dots.
struct ScaleStep {
  std::uint16_t dots;
  std::uint16_t advance;
};

// The scale map of an axis with `dots` printer dots over the source pixels
// first..last: dot d shows pixel first + d * 1000 / scale (nearest), never
// past `last`.
std::vector<ScaleStep> build_scale_map(int dots, int first, int last, int scale);

// An 8 x 8 bit pattern per screen colour: all ones with ink, all zeros without.
using InkPatterns = std::array<std::array<std::uint8_t, 8>, 16>;
InkPatterns make_ink_patterns(const std::array<bool, 16>& ink);

// Everything a packing routine works from, taken from the print job.
struct PackingJob {
  const ScreenPixels& screen;
  const PrinterParameters& parameters;
  int param_sum = 0;
  bool upright = true;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the source rectangle, inclusive
  int columns = 0;                     // dots across the paper
  int rows = 0;                        // dots down the paper
  int scale_x = 0;                     // printer dots per pixel x 1000 along the screen's x
  int scale_y = 0;                     // and along its y
  const std::vector<ScaleStep>& scale_map;  // of the axis that runs across the paper
  const InkPatterns& patterns;
  const std::array<std::uint8_t, 16>& ribbon_map;
  int plane_count = 1;
  std::span<const std::uint8_t> line_header;
  std::span<const std::uint8_t> line_end;
  TemplateValues& values;
  ByteSink& out;
  int& error;  // the job's error: packing stops once it is set
};

// The column routine: bands of rows_per_pass printer rows, top to bottom.  Gives 1.
int pack_columns(PackingJob& job);
// The raster routine: one printer row at a time, top to bottom.  Gives 1.
int pack_raster(PackingJob& job);

}  // namespace tw
