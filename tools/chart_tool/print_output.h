// SPDX-License-Identifier: GPL-2.0-or-later
// --print MODEL --out FILE: the byte stream the chart's 'P' would send to
// the printer, written to a file (or "-" for standard output).
#pragma once

#include <string>

#include "platform/graphics_surface.h"

namespace tw::chart_tool {

// Prints the picture for the model into `out_path`; gives "" on success,
// else a one-line message (the print job's error code in hexadecimal when
// the job failed: 0x204 for an output that took fewer bytes than written).
std::string print_picture(const platform::GraphicsSurface& picture, int model, const std::string& out_path);

}  // namespace tw::chart_tool
