// SPDX-License-Identifier: GPL-2.0-or-later
// A vector picture (vector_picture.h) as an SVG document: small (paths and
// reused glyphs, never a shape per pixel), drawn as the screen draws it
// (stroked fonts stay strokes), with the picture's title as its <title> and
// every word of the chart in an invisible text layer over the drawing, so
// that the words can be found, selected and read out.
//
// Pure and re-entrant: a picture in, the document's bytes out.
#pragma once

#include <string>

#include "chart/vector_picture.h"

namespace tw {

std::string chart_svg(const VectorPicture& picture, VectorPalette palette = VectorPalette::screen);

}  // namespace tw
