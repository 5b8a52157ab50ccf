// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/print_chart.h"

#include <cstring>

#include "printing/print_job.h"

namespace tw {
namespace {

using namespace platform::printer_status_bit;

// On the two-colour screen every colour but black is stored as 1, so the
// bright-colour ink of the chart would print nothing: there every non-zero
// colour gets ink.
constexpr std::array<bool, 16> TWO_COLOUR_INK = {false, true, true, true, true, true, true, true,
                                                 true,  true, true, true, true, true, true, true};

const std::array<bool, 16>& chart_ink(const platform::GraphicsSurface& screen) {
  return screen.colour_count() == 2 ? TWO_COLOUR_INK : CHART_INK;
}

// Selects the model's definition and sets the chart's options and ink; gives
// false when the model has no definition (the job's error is then 1).
bool prepare_chart_job(PrintJob& job, const platform::GraphicsSurface& screen, int model,
                       std::string_view output_name) {
  const PrinterDefinition* definition = printer_definition(model);
  if (definition == nullptr) return false;
  job.select_printer(definition->driver_id, output_name);
  job.set_screen_mode(video_mode_for_surface(screen));
  job.set_options(0, -1, -1, 1, 1, 1);  // turned, page end and reset sent
  job.set_ink(chart_ink(screen));
  return true;
}

// For a job written to an output the caller gives: nothing is created, no port asked.
class NoPorts final : public platform::PrinterPorts {
 public:
  std::unique_ptr<platform::OutputStream> create_output(std::string_view) override { return nullptr; }
  std::uint8_t parallel_status(int) override { return platform::PRINTER_ABSENT_STATUS; }
};

std::string_view port_text(const CurrentSettings& settings) {
  return {settings.output_port.data(), ::strnlen(settings.output_port.data(), settings.output_port.size())};
}

}  // namespace

int video_mode_for_surface(const platform::GraphicsSurface& surface) {
  if (surface.width() != platform::GRAPHICS_WIDTH) return -1;
  switch (surface.height()) {
    case 480: return 18;
    case 350: return 16;
    case 200: return 6;
    default: return -1;
  }
}

PrintOutcome print_chart(const platform::GraphicsSurface& screen, int model, std::string_view output_name,
                         platform::PrinterPorts& ports) {
  const SurfacePixels pixels(screen);
  PrintJob job(pixels, ports);
  if (!prepare_chart_job(job, screen, model, output_name)) return {0, PRINT_ERROR_NO_DEFINITION};
  const int result = job.print_region(0, 0, screen.width() - 1, screen.height() - 1, CHART_PRINT_WIDTH_HUNDREDTHS, 0,
                                      CHART_PRINT_OFFSET_HUNDREDTHS, CHART_PRINT_OFFSET_HUNDREDTHS);
  return {result, job.error()};
}

PrintOutcome print_chart(const platform::GraphicsSurface& screen, int model, platform::OutputStream& output) {
  const SurfacePixels pixels(screen);
  NoPorts no_ports;
  PrintJob job(pixels, no_ports);
  if (!prepare_chart_job(job, screen, model, "")) return {0, PRINT_ERROR_NO_DEFINITION};
  const int result = job.print_region_to(output, 0, 0, screen.width() - 1, screen.height() - 1,
                                         CHART_PRINT_WIDTH_HUNDREDTHS, 0, CHART_PRINT_OFFSET_HUNDREDTHS,
                                         CHART_PRINT_OFFSET_HUNDREDTHS);
  return {result, job.error()};
}

PrintOutcome print_chart(const CurrentSettings& settings, const platform::Platform& platform,
                         platform::PrinterPorts& ports) {
  const platform::GraphicsSurface* screen = platform.graphics();
  if (screen == nullptr) return {0, PRINT_ERROR_NO_ROUTINE};
  return print_chart(*screen, settings.printer_model, port_text(settings), ports);
}

const char* printer_ready_message(std::uint8_t status) {
  const unsigned s = status & ~0x06u;
  if (s == (NOT_BUSY | SELECTED)) return nullptr;
  if ((s & (TIME_OUT | IO_ERROR)) == 0 || (s & NOT_BUSY) != 0) return "Printer is off or not connected to designated port.";
  if ((s & (OUT_OF_PAPER | ACKNOWLEDGE | NOT_BUSY)) == 0) return "Printer is not on line.";
  if ((s & OUT_OF_PAPER) != 0) return "Printer is out of paper or warming up.";
  return "I/O ERROR";
}

const char* check_printer_ready(std::string_view output_port, platform::PrinterPorts& ports) {
  // Files, serial ports and anything not "L" + two characters + 1 to 3 count as ready.
  if (output_port.empty() || output_port[0] == 'F') return nullptr;
  if (output_port.size() < 4 || output_port[0] != 'L' || output_port[3] < '1' || output_port[3] > '3') return nullptr;
  return printer_ready_message(ports.parallel_status(output_port[3] - '1'));
}

const char* check_printer_ready(const CurrentSettings& settings, platform::PrinterPorts& ports) {
  return check_printer_ready(port_text(settings), ports);
}

}  // namespace tw
