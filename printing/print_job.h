// SPDX-License-Identifier: GPL-2.0-or-later
// The chart printing engine: prints a rectangle of the graphics screen on a
// printer described by a printer definition, scaled to a size in hundredths
// of an inch, upright or turned a quarter turn, to an output named like a DOS
// device or file ("LPT1", "COM2", "F0415.DAT").
//
// A PrintJob keeps one set of job state between jobs, as the operations
// below set it: select_printer, set_screen_mode, set_options and set_ink only
// set state; print_region runs a whole job and gives 1 when it ended without
// error, 0 otherwise, with the cause in error().  error() is cleared only by
// select_printer, so selecting before every job starts every job clean.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"
#include "printing/dot_packing.h"
#include "printing/escape_templates.h"
#include "printing/printer_table.h"

namespace tw {

// The job's error codes.
inline constexpr int PRINT_ERROR_NO_DEFINITION = 1;     // select_printer found no such driver id
inline constexpr int PRINT_ERROR_BAD_PORT = 3;          // printer_status of a port other than 0, 1, 2
inline constexpr int PRINT_ERROR_NO_ROUTINE = 6;        // no packing routine for the definition or the screen
inline constexpr int PRINT_ERROR_CANNOT_CREATE = 15;    // the output cannot be created (or its name is refused)
inline constexpr int PRINT_ERROR_TEMPLATE_FORMAT = TEMPLATE_FORMAT_ERROR;  // 0x201
inline constexpr int PRINT_ERROR_SHORT_WRITE = 0x204;   // the output accepted fewer bytes than were written

// Bits of the options word.
namespace print_option {
inline constexpr std::uint16_t UPRIGHT = 0x01;   // clear: turned a quarter turn counter-clockwise
inline constexpr std::uint16_t PAGE_END = 0x10;  // send page_end after the picture
inline constexpr std::uint16_t RESET = 0x20;     // send reset at the very end
}  // namespace print_option
inline constexpr std::uint16_t INITIAL_PRINT_OPTIONS = print_option::UPRIGHT;

// How the screen of a BIOS video mode is laid out.
enum class ScreenType { unsupported, cga_2_bits, cga_1_bit, planar };
struct ScreenGeometry {
  int width = 0;
  int height = 0;
  int colours = 0;
  ScreenType type = ScreenType::unsupported;
  int bytes_per_line = 0;
};
ScreenGeometry screen_geometry_for_mode(int bios_mode);

// Colour planes of a raster row for a BIOS video mode (the value of token U).
int colour_planes_for_mode(int bios_mode);

// The default ribbon colour of each screen colour; 7 is never printed.
inline constexpr std::array<std::uint8_t, 16> DEFAULT_RIBBON_MAP = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};
// The default ink: every colour but the background.
inline constexpr std::array<bool, 16> DEFAULT_INK = {false, true, true, true, true, true, true, true,
                                                     true,  true, true, true, true, true, true, true};

inline constexpr std::size_t PRINT_BUFFER_BYTES = 1024;

class PrintJob {
 public:
  // The job reads `screen` and creates its outputs through `ports`.
  PrintJob(const ScreenPixels& screen, platform::PrinterPorts& ports) : screen_(&screen), ports_(&ports) {}

  // Selects the first definition of the model table with that driver id
  // (error 1 and nothing else changes when there is none), takes the output
  // name, clears the page offsets and the error.
  void select_printer(std::uint16_t driver_id, std::string_view output_name);
  // The same with a definition given directly.
  void select_definition(const PrinterDefinition& definition, std::string_view output_name);

  void set_screen_mode(int bios_mode);
  void set_screen(const ScreenPixels& screen) { screen_ = &screen; }

  // One value per option bit 0x01, 0x02, 0x04, 0x08, 0x10, 0x20: -1 keeps
  // the bit, 0 or -2 clears it, any other value sets it; a first value of
  // -2 sets bit 0x01 afterwards.
  void set_options(int upright, int option_2, int option_4, int option_8, int page_end, int reset);
  void set_ink(const std::array<bool, 16>& ink) { ink_ = ink; }
  void set_ribbon_map(const std::array<std::uint8_t, 16>& ribbon_map) { ribbon_map_ = ribbon_map; }

  // Prints the screen rectangle (inclusive corners, in any order) `width` x
  // `height` hundredths of an inch large, offset_x, offset_y hundredths from
  // the page origin; a height of 0 keeps the screen's proportions (the
  // screen taken as 4 units wide for 3 high), a width of 0 likewise.
  // Creates the selected output, writes the job and closes it.
  int print_region(int x0, int y0, int x1, int y1, int width, int height, int offset_x, int offset_y);
  // The same job written to an output the caller owns.
  int print_region_to(platform::OutputStream& output, int x0, int y0, int x1, int y1, int width, int height,
                      int offset_x, int offset_y);

  // The BIOS status byte of LPT port 0, 1 or 2 plus 256; for another port
  // error 3 and 0.
  int printer_status(int port);

  int error() const { return error_; }
  std::uint16_t options() const { return options_; }
  const ScreenGeometry& screen_geometry() const { return geometry_; }
  const std::string& output_name() const { return output_name_; }
  int plane_count() const { return values_.plane_count; }
  // The extent of the last job: its size in hundredths of an inch (after
  // proportional completion) and in printer dots across and down the paper.
  int width_hundredths() const { return width_; }
  int height_hundredths() const { return height_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  int run_job(platform::OutputStream& output, int x0, int y0, int x1, int y1, int width, int height, int offset_x,
              int offset_y);
  bool fit_to_screen(int& x0, int& y0, int& x1, int& y1) const;
  void scale(int pw, int ph, int width, int height);
  bool send(ByteSink& out, TemplateSlot slot);
  int recorded(int error);

  const ScreenPixels* screen_;
  platform::PrinterPorts* ports_;
  const PrinterDefinition* definition_ = nullptr;
  PrinterParameters parameters_{};
  int param_sum_ = 0;
  std::array<std::span<const std::uint8_t>, TEMPLATE_SLOT_COUNT> templates_{};
  std::string output_name_;
  std::uint16_t options_ = INITIAL_PRINT_OPTIONS;
  std::array<bool, 16> ink_ = DEFAULT_INK;
  std::array<std::uint8_t, 16> ribbon_map_ = DEFAULT_RIBBON_MAP;
  int bios_mode_ = -1;
  ScreenGeometry geometry_{};
  TemplateValues values_{};
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  int width_ = 0, height_ = 0;
  int columns_ = 0, rows_ = 0;
  int scale_x_ = 0, scale_y_ = 0;
  int error_ = 0;
};

}  // namespace tw
