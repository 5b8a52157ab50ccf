// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/vector_output.h"

#include "chart/cairo_module.h"
#include "chart/pdf_writer.h"
#include "chart/svg_writer.h"
#include "platform/output_file.h"
#include "tools/batch/batch_front.h"

namespace tw::chart_tool {

namespace {

// Draws the vector chart as SVG, PDF or PNG bytes in memory, then passes them to one helper that
// writes the file and puts the option and path in front of an error. Each writer reads its own
// path from the options, which must be set before the call. Only the PNG needs the cairo module,
// so it alone can fail before there is anything to write.
std::string written(const char* option, const std::string& path, const std::string& bytes) {
  const std::string error = platform::write_output_file(path, bytes);
  return error.empty() ? std::string() : batch::quoted(option, path) + error;
}

// The cairo module's functions, or the message of why there are none.
const CairoRendering* cairo(const char* option, const std::string& path, std::string& message) {
  std::string error;
  const CairoRendering* rendering = load_cairo_rendering(error);
  if (rendering == nullptr) message = batch::quoted(option, path) + "cannot draw it: " + error;
  return rendering;
}

}  // namespace

std::string write_svg(const ChartToolOptions& options, const VectorPicture& picture) {
  return written("--svg", *options.svg_path, chart_svg(picture, options.palette.value_or(DEFAULT_SVG_PALETTE)));
}

std::string write_pdf(const ChartToolOptions& options, const VectorPicture& picture) {
  // PdfPage{} is the default page, unlike print_on_system_printer, which fits the page to the
  // queue's paper.
  return written("--pdf", *options.pdf_path,
                 chart_pdf(picture, PdfPage{}, options.palette.value_or(DEFAULT_PDF_PALETTE)));
}

std::string write_scaled_png(const ChartToolOptions& options, const VectorPicture& picture) {
  std::string message;
  const CairoRendering* rendering = cairo("--png", *options.png_path, message);
  // Returning here, or after a failed drawing below, leaves the output file untouched.
  if (rendering == nullptr) return message;
  std::string png, error;
  if (!rendering->png(picture, options.png_scale, options.palette.value_or(DEFAULT_PNG_PALETTE), png, error)) {
    return batch::quoted("--png", *options.png_path) + error;
  }
  return written("--png", *options.png_path, png);
}

}  // namespace tw::chart_tool
