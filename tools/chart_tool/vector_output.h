// SPDX-License-Identifier: GPL-2.0-or-later
// --svg FILE, --pdf FILE and --png FILE --scale N: the vector chart written
// through the output routine (platform/output_file.h).  The scaled PNG is
// drawn by cairo, from the module that holds it.
#pragma once

#include <string>

#include "chart/vector_picture.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

// The palettes used when --palette is not given.
inline constexpr VectorPalette DEFAULT_SVG_PALETTE = VectorPalette::screen;
inline constexpr VectorPalette DEFAULT_PNG_PALETTE = VectorPalette::screen;
inline constexpr VectorPalette DEFAULT_PDF_PALETTE = VectorPalette::paper;

// Each gives "" when the file is written, else a one-line message naming
// the option and its file.
std::string write_svg(const ChartToolOptions& options, const VectorPicture& picture);
std::string write_pdf(const ChartToolOptions& options, const VectorPicture& picture);
std::string write_scaled_png(const ChartToolOptions& options, const VectorPicture& picture);

}  // namespace tw::chart_tool
