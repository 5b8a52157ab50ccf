// SPDX-License-Identifier: GPL-2.0-or-later
// The answers of --search and --near in the report's formats (text, csv, json).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "places/place_finder.h"
#include "tools/front_end/place_date_options.h"
#include "tools/report_tool/options.h"

namespace tw::report_tool {

// The places of --search as JSON: {"search": TEXT, "places": [{"name",
// "kind", "area", "latitude", "longitude", "select", "match"}, ...]}.
nlohmann::ordered_json search_json(std::string_view text, const std::vector<FoundPlace>& places);
std::string search_list(std::string_view text, const std::vector<FoundPlace>& places, Format format);
std::string near_list(const front_end::PlaceOption& point, const std::vector<NearStation>& stations, Format format);

}  // namespace tw::report_tool
