// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/place_finder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "places/name_matching.h"
#include "places/name_search.h"

namespace tw {

namespace {

constexpr double EARTH_RADIUS_MILES = 3958.8;
constexpr double PI = 3.141592653589793;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

double radians(std::int16_t encoded) {
  const int magnitude = std::abs(encoded);
  const double degrees = magnitude / 100 + (magnitude % 100) / 60.0;
  return (encoded < 0 ? -degrees : degrees) * PI / 180.0;
}

// Every place of the gazetteer in menu order (no headings).
template <typename Visit>
void each_place(const Gazetteer& g, Visit visit) {
  for_each_gazetteer_row(g, [&](const GazetteerRow& row) {
    if (!is_heading_row(row.name)) {
      visit(FoundPlace{row.selection, row.name, row.area, row.tide_station, row.latitude, row.longitude});
    }
    return false;
  });
}

}  // namespace

std::vector<FoundPlace> rank_places_by_name(std::string_view text, const Gazetteer& g) {
  struct Alike {
    std::size_t closeness;
    FoundPlace place;
  };
  std::vector<FoundPlace> exact, prefix;
  std::vector<Alike> alike;
  text = trimmed_name(text);
  const std::string wanted = lower(text);
  const std::string wanted_key = name_key(text);
  SoundexCode code{};
  const bool coded = !wanted.empty() && soundex_code(text, code) == 1;
  each_place(g, [&](FoundPlace place) {
    if (wanted.empty()) return;
    const std::string shown = display_place_name(place.name);
    const std::string shown_lower = lower(shown);
    const std::string key = name_key(shown);
    if (shown_lower == wanted || (!wanted_key.empty() && key == wanted_key)) {
      place.match = NameMatch::exact;
      exact.push_back(place);
    } else if (shown_lower.starts_with(wanted) || (!wanted_key.empty() && key.starts_with(wanted_key))) {
      place.match = NameMatch::prefix;
      prefix.push_back(place);
    } else if ((coded && sounds_like(place.name, code)) || spelt_nearly(wanted_key, key)) {
      place.match = NameMatch::sound_alike;
      alike.push_back({name_closeness(wanted_key, key), place});
    }
  });
  std::stable_sort(alike.begin(), alike.end(), [](const Alike& a, const Alike& b) { return a.closeness < b.closeness; });
  exact.insert(exact.end(), prefix.begin(), prefix.end());
  for (const Alike& a : alike) exact.push_back(a.place);
  return exact;
}

std::vector<NearStation> nearest_tide_stations(std::int16_t latitude, std::int16_t longitude, std::size_t count,
                                               double within_miles, const Gazetteer& g) {
  const double lat1 = radians(latitude);
  const double lon1 = -radians(longitude);  // east positive
  std::vector<NearStation> all;
  each_place(g, [&](const FoundPlace& place) {
    if (!place.tide_station) return;
    const double lat2 = radians(place.latitude);
    const double lon2 = -radians(place.longitude);
    // The haversine formula, and the initial bearing of the great circle.
    const double dlat = lat2 - lat1, dlon = lon2 - lon1;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dlon / 2) * std::sin(dlon / 2);
    const double miles = 2.0 * EARTH_RADIUS_MILES * std::asin(std::min(1.0, std::sqrt(h)));
    double bearing = std::atan2(std::sin(dlon) * std::cos(lat2),
                                std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon)) *
                     180.0 / PI;
    if (bearing < 0.0) bearing += 360.0;
    if (miles <= within_miles) all.push_back({place, miles, bearing});
  });
  std::stable_sort(all.begin(), all.end(), [](const NearStation& a, const NearStation& b) { return a.miles < b.miles; });
  if (all.size() > count) all.resize(count);
  return all;
}

std::string_view compass_point(double bearing_degrees) {
  static constexpr std::string_view points[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
  double b = std::fmod(bearing_degrees, 360.0);
  if (b < 0.0) b += 360.0;
  return points[static_cast<int>(std::floor(b / 22.5 + 0.5)) % 16];
}

}  // namespace tw
