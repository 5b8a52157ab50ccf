// SPDX-License-Identifier: GPL-2.0-or-later
// The page of "/": a place search, and for a chosen place and date the
// chart, the day's table (sun, moon, tides, best periods, rating and its
// reasons) and a strip of seven days with their ratings.  Plain HTML that
// works without JavaScript (forms and links); the page's script only adds
// the search as one types.  Everything shown comes from the report's own
// JSON, so that the page says what tidewicker-report says.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::serve {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// "name=value&name=value", each value percent-encoded.
std::string query_string(const QueryPairs& pairs);

struct PlaceView {
  nlohmann::ordered_json report;  // report_json of the strip's days
  std::string chosen_date;        // YYYY-MM-DD, one of the strip's days
  std::string today_date;         // the clock's date at the place
  QueryPairs place;               // the parameters naming the place (and the year), as given
  std::string earlier, later;     // the first dates of the strips before and after; "" past the years served
  std::string chart_path;         // "/chart.png" or "/chart.svg"
  // A place without tide: the nearest tide station, to offer it.
  std::string station_name;       // UTF-8; "" for a place with tide
  QueryPairs station;             // its parameters
  std::string station_distance;   // "1.5 mi NW"
};

struct SearchView {
  std::string text;
  nlohmann::ordered_json places;  // the "places" of the search's JSON
  QueryPairs keep;                // parameters the results' links keep (the date)
};

struct PageView {
  std::string search_text;  // what the search field holds
  std::optional<SearchView> search;
  std::optional<PlaceView> place;
  std::string error;        // a refused question, shown above the rest
};

std::string page_html(const PageView& view);

}  // namespace tw::serve
