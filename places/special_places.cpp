// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/special_places.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

void set_special_place_name(SpecialPlace& place, std::string_view text) {
  place.name.fill('\0');
  std::size_t length = std::min(text.size(), SPECIAL_PLACE_NAME_CHARS);
  std::copy_n(text.data(), length, place.name.data());
}

std::string special_place_menu_item(const SpecialPlace& place) {
  const std::string_view name = place.name_text();
  const bool misread = !name.empty() && (name.front() == '#' || name.front() == '-');
  return misread ? " " + std::string(name) : std::string(name);
}

bool add_special_place(SpecialPlaces& places, const SpecialPlace& place) {
  if (places.full()) return false;
  SpecialPlace& slot = places.slots[places.special_place_count];
  slot = place;
  slot.name.back() = '\0';
  ++places.special_place_count;
  return true;
}

void delete_special_place(SpecialPlaces& places, std::size_t index) {
  if (index >= places.special_place_count) return;
  for (std::size_t i = index + 1; i < places.special_place_count; ++i) places.slots[i - 1] = places.slots[i];
  --places.special_place_count;
}

void add_minutes_to_angle(std::int16_t& coordinate, int sign, double minutes) {
  constexpr double HALF_CIRCLE_MINUTES = 180 * 60;
  sign = sign < 0 ? -1 : 1;
  if (!(minutes > 0)) minutes = 0;  // also NaN
  int m = static_cast<int>(std::floor(std::min(minutes, HALF_CIRCLE_MINUTES) + 0.5));
  int value = coordinate;
  while (m > 59) {
    value += sign * 100;
    m -= 60;
  }
  if (sign < 0 && value % 100 < m) value -= 40;  // borrow a degree as 60 minutes
  value += sign * m;
  if (value % 100 > 59) value += 40;  // carry 60 minutes into a degree
  coordinate = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

std::int16_t latitude_after_miles(std::int16_t latitude, int sign, double miles) {
  add_minutes_to_angle(latitude, sign, miles * MINUTES_PER_MILE);
  return latitude;
}

std::int16_t longitude_after_miles(std::int16_t longitude, std::int16_t at_latitude, int sign, double miles) {
  double degrees = at_latitude / 100 + (at_latitude % 100) / 60.0;
  double minutes = miles * MINUTES_PER_MILE / std::cos(degrees * std::numbers::pi / 180);
  add_minutes_to_angle(longitude, sign, minutes);
  return longitude;
}

PlacedByMiles place_by_miles(const MilesFromPlace& request, const Gazetteer& g) {
  PlacedByMiles placed;
  placed.latitude = latitude_after_miles(request.from_latitude, request.north_south_sign, request.north_south_miles);
  placed.longitude =
      longitude_after_miles(request.from_longitude, placed.latitude, request.east_west_sign, request.east_west_miles);
  placed.inside_state = inside_state_bounds(placed.latitude, placed.longitude, g);
  return placed;
}

}  // namespace tw
