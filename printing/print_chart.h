// SPDX-License-Identifier: GPL-2.0-or-later
// The two printing operations of the chart's 'P' key: the readiness check of
// the chosen port and the print job of the whole chart screen.  The job is
// also callable with an explicit screen, model and output, for the batch
// tool and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics_surface.h"
#include "platform/platform.h"
#include "platform/ports.h"
#include "settings/current_settings.h"

namespace tw {

// The outcome of a print job: `result` 1 when it ended without error, else
// 0 with the job's error code (PRINT_ERROR_* of print_job.h).
struct PrintOutcome {
  int result = 0;
  int error = 0;
};

// The chart is printed turned a quarter turn, 8 inches long down the paper
// and as wide as the screen's proportions give (6 inches), 1 inch from the
// top and left edges where the printer can position.
inline constexpr int CHART_PRINT_WIDTH_HUNDREDTHS = 800;
inline constexpr int CHART_PRINT_OFFSET_HUNDREDTHS = 100;
// Only the bright colours of the chart are printed, in black.
inline constexpr std::array<bool, 16> CHART_INK = {false, false, false, false, false, false, false, false,
                                                   true,  true,  true,  true,  true,  true,  true,  true};

// The BIOS video mode of a graphics surface: 18 (640 x 480), 16 (640 x 350),
// 6 (640 x 200), or -1 for another size.
int video_mode_for_surface(const platform::GraphicsSurface& surface);

// Prints the whole surface with printer model 0 to 123 to the named output
// ("LPT1" to "LPT3", "COM1" to "COM4", "F%02d%02d.DAT"; anything else is
// refused with error 15).
PrintOutcome print_chart(const platform::GraphicsSurface& screen, int model, std::string_view output_name,
                         platform::PrinterPorts& ports);
// The same job written to an output the caller owns (memory, a stream).
PrintOutcome print_chart(const platform::GraphicsSurface& screen, int model, platform::OutputStream& output);
// The chart's 'P': the graphics screen shown now, `printer_model` and
// `output_port` of the settings.  Without a graphics screen: error 6.
PrintOutcome print_chart(const CurrentSettings& settings, const platform::Platform& platform,
                         platform::PrinterPorts& ports);

// The message for a BIOS printer status byte, or nullptr when the printer
// may be used (bits 0x02 and 0x04 are ignored).
const char* printer_ready_message(std::uint8_t status);

// Whether the printer on `output_port` may be used: nullptr when ready, else
// "Printer is off or not connected to designated port.", "Printer is not on
// line.", "Printer is out of paper or warming up." or "I/O ERROR".  Files
// and serial ports always count as ready; LPT1 to LPT3 are asked for their
// status.
const char* check_printer_ready(std::string_view output_port, platform::PrinterPorts& ports);
const char* check_printer_ready(const CurrentSettings& settings, platform::PrinterPorts& ports);

}  // namespace tw
