// SPDX-License-Identifier: GPL-2.0-or-later
// A vector picture (vector_picture.h) as a PDF document of one page: the
// picture as large as the page's margins allow with the screen's
// proportions (4 wide for 3 high, whatever its lines), centred, drawn as the
// SVG draws it (stroked fonts as strokes, the 8 x 8 font as a font of the
// document's own), with every word of the chart as text that a viewer can
// find and copy, and the picture's title as the document's.
//
// Pure and re-entrant: a picture in, the document's bytes out.
#pragma once

#include <string>

#include "chart/vector_picture.h"

namespace tw {

// A page and the margin the chart keeps from its edges, in points.
struct PdfPage {
  double width_pt = 792;  // US Letter, landscape
  double height_pt = 612;
  double margin_pt = 36;  // half an inch
};

// A paper of width x height points turned, where needed, to landscape.
PdfPage landscape_page(double width_pt, double height_pt);

std::string chart_pdf(const VectorPicture& picture, const PdfPage& page = {},
                      VectorPalette palette = VectorPalette::paper);

}  // namespace tw
