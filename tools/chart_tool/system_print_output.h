// SPDX-License-Identifier: GPL-2.0-or-later
// --print QUEUE (or default): the vector chart printed on one of the
// system's printers through CUPS (printing/system_printing.h), as a PDF page
// of the queue's own paper turned to landscape, in the paper palette unless
// --palette says otherwise.
#pragma once

#include <string>

#include "chart/vector_picture.h"
#include "tools/chart_tool/options.h"

namespace tw::chart_tool {

// "" with `sent` set to the line that names the job, or a one-line message
// saying why nothing was printed (no server, an unknown queue or one that
// takes no jobs, a refusal).
std::string print_on_system_printer(const ChartToolOptions& options, const VectorPicture& picture, std::string& sent);

}  // namespace tw::chart_tool
