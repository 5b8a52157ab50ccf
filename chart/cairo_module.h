// SPDX-License-Identifier: GPL-2.0-or-later
// cairo_picture.h as a module, tidewicker-cairo.so: cairo and the libraries
// it brings (pixman, fontconfig, freetype, X) are mapped only by the runs
// that make a scaled PNG; a program's start and its other outputs never
// load them.  The program and the module come from one build, so the
// pictures cross as C++ objects.
#pragma once

#include <string>

#include "chart/cairo_picture.h"

namespace tw {

// What the module offers: the functions of cairo_picture.h.
struct CairoRendering {
  bool (*png)(const VectorPicture& picture, int scale, VectorPalette palette, std::string& out, std::string& error);
};

inline constexpr const char* CAIRO_MODULE_FILE = "tidewicker-cairo.so";
inline constexpr const char* CAIRO_MODULE_ENTRY = "tidewicker_cairo_module";
using CairoModuleEntry = const CairoRendering*();

// The module's functions (the module is loaded at the first call), or
// nullptr and the reason in `error`.
const CairoRendering* load_cairo_rendering(std::string& error);

}  // namespace tw
