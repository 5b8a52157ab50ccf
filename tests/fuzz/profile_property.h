// SPDX-License-Identifier: GPL-2.0-or-later
// What must hold for any profile text, however damaged: the reader gives
// checked values only, the selection then designates a place, and what the
// writer makes of the result reads back unchanged.  Shared by the fuzz
// target and by the test that runs the seed corpus in every build.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "places/place_selection.h"
#include "places/user_profile_text.h"
#include "settings/printer_names.h"

namespace tw {

// Empty when every property holds, else what failed.
inline std::string profile_property_failure(std::string_view text) {
  const ProfileSettings read = parse_profile_text(text);
  if (!is_printer_model(read.printer_model)) return "printer model out of range";
  if (read.output_port.back() != '\0' || !is_allowed_output_port(read.output_port.data())) return "port not allowed";
  if (!read.system_printer.empty() && !is_system_printer_name(read.system_printer)) return "system printer not a name";
  if (read.special_places.special_place_count > SPECIAL_PLACE_SLOTS) return "too many special places";
  for (const SpecialPlace& p : read.special_places.in_use()) {
    if (p.name.back() != '\0' || std::strlen(p.name.data()) > SPECIAL_PLACE_NAME_CHARS) return "name not terminated";
    if (!inside_state_bounds(p.latitude, p.longitude)) return "special place outside the state";
    if (p.time_zone < SPECIAL_TIME_ZONE_MIN || p.time_zone > SPECIAL_TIME_ZONE_MAX) return "time zone out of range";
  }

  CurrentSettings settings;
  SpecialPlaces places;
  apply_profile(read, settings, places);
  const PlaceSelection selection = selection_of(settings);
  if (!designates_place(selection, places)) return "selection designates no place";

  const std::string written = format_profile_text(selection, settings.printer_model, settings.output_port.data(),
                                                  places, system_printer_of(settings));
  const ProfileSettings again = parse_profile_text(written);
  if (again.selection.region_index != selection.region_index || again.selection.area_index != selection.area_index ||
      again.selection.place_index != selection.place_index) {
    return "selection changed on the way back";
  }
  if (again.printer_model != settings.printer_model) return "printer model changed on the way back";
  if (again.output_port != settings.output_port) return "port changed on the way back";
  if (again.system_printer != system_printer_of(settings)) return "system printer changed on the way back";
  if (again.special_places.special_place_count != places.special_place_count)
    return "special places lost on the way back";
  for (std::size_t i = 0; i < places.special_place_count; ++i) {
    const SpecialPlace& a = places.slots[i];
    const SpecialPlace& b = again.special_places.slots[i];
    if (a.name_text() != b.name_text() || a.latitude != b.latitude || a.longitude != b.longitude ||
        a.time_zone != b.time_zone) {
      return "special place " + std::to_string(i) + " changed on the way back";
    }
  }
  return {};
}

}  // namespace tw
