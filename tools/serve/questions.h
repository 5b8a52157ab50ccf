// SPDX-License-Identifier: GPL-2.0-or-later
// The questions the server is asked, read from a request's query
// parameters.  A report's parameters are tidewicker-report's options by
// name (place, select, at, tide, date, year, days): each NAME=VALUE is read
// as --NAME=VALUE by the report's own command-line reader, so that a
// question means here exactly what it means to the program, and its answer
// is the program's.
#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/special_places.h"
#include "tools/report_tool/options.h"

namespace tw::serve {

// The decoded query parameters (the HTTP library's own type).
using Parameters = std::multimap<std::string, std::string>;

inline constexpr std::size_t MOST_PARAMETERS = 16;
inline constexpr std::size_t MOST_PARAMETER_BYTES = 256;

// The parameters of a report's place, tides and date (its number of days is "days").
inline constexpr std::array<std::string_view, 8> PLACE_PARAMETERS = {"place", "station", "select", "at",
                                                                     "tide",  "tides",   "date",   "year"};
// Those that the page's links keep from day to day: the place and its tides.
inline constexpr std::array<std::string_view, 6> KEPT_PARAMETERS = {"place", "station", "select",
                                                                    "at",    "tide",    "tides"};
// Those that name the place.
inline constexpr std::array<std::string_view, 4> PLACE_NAMING_PARAMETERS = {"place", "station", "select", "at"};

// "" when there are at most MOST_PARAMETERS, each of them one of `names`,
// given once, at most MOST_PARAMETER_BYTES long and UTF-8 text without
// control characters; else the one-line message saying what is wrong.
std::string check_parameters(const Parameters& parameters, const std::vector<std::string_view>& names);

// The value of a parameter, when given.
std::optional<std::string_view> parameter(const Parameters& parameters, std::string_view name);

// A message of the report's reader with its options' names as the
// parameters': "--date "x": ..." becomes "date "x": ...".
std::string parameter_message(std::string message);

// A report's question: the report's options, or the message refusing them.
struct ReportQuestion {
  std::optional<report_tool::ReportToolOptions> options;
  std::string refused;
  int status = 400;  // with `refused`: 400 for a malformed question, 404 for a place there is not
};

// The report question of `parameters` (PLACE_PARAMETERS and, when
// `with_days`, days) in `format`.  Without a date, the report starts on the
// date of the clock (`now`, seconds since 1970) at the place, in the year
// of the `year` parameter when it is given.  `special_places` are the
// places --select may name besides the gazetteer's.
ReportQuestion read_report_question(const Parameters& parameters, report_tool::Format format, bool with_days,
                                    const SpecialPlaces& special_places, std::int64_t now);

// The question of /api/search (q) and /api/near (lat, lon), read the same way.
ReportQuestion read_search_question(const Parameters& parameters);
ReportQuestion read_near_question(const Parameters& parameters);

}  // namespace tw::serve
