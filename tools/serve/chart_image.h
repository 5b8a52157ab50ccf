// SPDX-License-Identifier: GPL-2.0-or-later
// The chart of a place and date as an image for the web: the program's own
// drawing of the chart as it starts (the tide view at a tide station, the
// freshwater species elsewhere), on the VGA screen, as its PNG or as the
// vector chart's SVG.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/front_end/front_end.h"

namespace tw::serve {

enum class ChartFormat { png, svg };

// The image's bytes, or nothing when they could not be made (a PNG that
// could not be encoded).
std::optional<std::string> chart_image(const front_end::ResolvedPlace& place, ChartFormat format);

// The format the page shows the chart in, and its address.
inline constexpr ChartFormat PAGE_CHART_FORMAT = ChartFormat::svg;
std::string_view chart_path(ChartFormat format);
std::string_view chart_content_type(ChartFormat format);

}  // namespace tw::serve
