// SPDX-License-Identifier: GPL-2.0-or-later
// Expansion of the escape templates of a printer definition.
//
// Template bytes are sent as they stand, except that "<" opens a token that
// runs to the next ">".  A token is a value letter and a format character
// (lower-case letters count as upper case):
//
//   value letters  C dot columns of the current line    W data bytes of the line (of one plane)
//                  P W x bits_per_byte / rows_per_pass   H, R dpi_x     V dpi_y
//                  X, Y page offsets in printer units    U colour planes of the screen mode
//                                                          (also becomes the job's plane count)
//                  S "W" on the last plane of a row, else "V"      (no format character)
//                  T the colour palette                            (no format character)
//                  Z the raster configuration block                (no format character)
//                  any other character: its own code, so "<<C>" sends "<"
//   formats        0 > A decimal    1-5 decimal of at least that many digits
//                  C low byte       L low byte, high byte    H high byte, low byte
//                  F that many line feeds
//
// Any other format character sends nothing and gives TEMPLATE_FORMAT_ERROR.
//
// The page-offset template is a list of parts separated by "||"; each part
// starts with the printer's units per inch (blanks, a decimal number, an
// optional ':') and is sent only when its value — set by an X or Y token from
// the offset in hundredths of an inch — is not 0.  A part without a number is
// never sent.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tw {

inline constexpr int TEMPLATE_FORMAT_ERROR = 0x201;

// Where expanded bytes go.
class ByteSink {
 public:
  virtual void put(std::uint8_t byte) = 0;

 protected:
  ~ByteSink() = default;
};

// The numbers the tokens stand for.
struct TemplateValues {
  int line_columns = 0;    // C
  int line_bytes = 0;      // W
  int bits_per_byte = 8;   // for P
  int rows_per_pass = 8;   // for P
  int dpi_x = 0;           // H, R
  int dpi_y = 0;           // V
  int offset_x = 0;        // X, printer units
  int offset_y = 0;        // Y, printer units
  int mode_planes = 0;     // U, and the plane count put into Z
  int plane_count = 1;     // the job's plane count, which U sets
  bool last_plane = true;  // S
};

// The palette token: red, green and blue of colour index i are entry i mod 8.
struct PaletteEntry {
  std::uint8_t red, green, blue;
};
inline constexpr std::array<PaletteEntry, 8> PRINT_PALETTE = {{
    {90, 88, 85}, {5, 6, 36}, {30, 53, 16}, {12, 39, 73}, {53, 8, 14}, {65, 19, 43}, {89, 85, 19}, {4, 4, 6},
}};

// The raster configuration block; byte 2 is the plane count.
inline constexpr std::array<std::uint8_t, 18> RASTER_CONFIGURATION = {
    0x00, 0x00, 0x00, 0x08, 0x08, 0x08, 0x00, 0x5A, 0x00, 0x58, 0x00, 0x55, 0x00, 0x04, 0x00, 0x04, 0x00, 0x06,
};
inline constexpr std::size_t RASTER_CONFIGURATION_PLANES = 2;

// Expands one template into `out`.  Gives 0, or TEMPLATE_FORMAT_ERROR at the
// first token with an unknown format character (nothing more is expanded).
int send_template(std::span<const std::uint8_t> text, TemplateValues& values, ByteSink& out);

// Expands the page-offset template for offsets in hundredths of an inch; the
// X and Y tokens set `values.offset_x` and `values.offset_y` to the offsets
// in the part's units.  Gives 0 or TEMPLATE_FORMAT_ERROR.
int send_page_offset(std::span<const std::uint8_t> text, int offset_x_hundredths, int offset_y_hundredths,
                     TemplateValues& values, ByteSink& out);

}  // namespace tw
