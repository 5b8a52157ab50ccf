// SPDX-License-Identifier: GPL-2.0-or-later
// The text of the user profile ("userpro.fil"): the place selection, the
// printer model, the output port and the special places, kept between runs.
// Reading never fails: whatever the text holds, every field is checked and
// falls back to its default.  The file itself is handled by
// app/user_profile.h.
//
// Layout, one line each, ending in a line feed:
//   "%c %c %c %3d %-12s%-7s%-5s%-9s"  region, area and place as 'A' + index,
//                                     printer model, output port, then the
//                                     captions "LAT", "LON", "TimeZone"
//   "........NAME........ ##,## ###,## ##"   the column guide
//   "%-20s %2d,%02d %3d,%02d %2d"     one per special place: name, latitude
//                                     degrees,minutes, longitude
//                                     degrees,minutes, time zone
// and, when a system printer is chosen, after the column guide:
//   "System printer      :NAME"       the queue's name
// A reader that knows no system printers takes that line's first 20
// characters for a place's name, finds no number after them, and skips it,
// as it skips any other line it cannot read; the first line keeps the model
// and port chosen last, which such a reader then prints with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "places/gazetteer.h"
#include "places/place_selection.h"
#include "places/special_places.h"
#include "settings/current_settings.h"

namespace tw {

inline constexpr std::string_view PROFILE_COLUMN_GUIDE = "........NAME........ ##,## ###,## ##";
inline constexpr std::size_t PROFILE_PORT_FIELD_CHARS = 9;   // port characters the reader takes
inline constexpr std::size_t PROFILE_NAME_FIELD_CHARS = 20;  // name characters of a place line
inline constexpr std::string_view PROFILE_SYSTEM_PRINTER_PREFIX = "System printer      :";

using OutputPortText = std::array<char, OUTPUT_PORT_CHARS + 1>;

// What a profile holds, as read and checked, before the selection is made
// to fit the gazetteer.
struct ProfileSettings {
  StoredSelection selection;  // 0, 0, 0 unless the first line gives it
  std::int16_t printer_model = DEFAULT_PRINTER_MODEL;
  OutputPortText output_port = {'L', 'P', 'T', '1'};
  std::string system_printer;  // "" unless a line names one (is_system_printer_name)
  SpecialPlaces special_places;
};

// Reads a profile text.  The first line gives the selection, the printer
// model (a model outside the table becomes 46) and the output port
// (output_port_from_text).  Every later line that parses as a place line,
// lies inside the state's box, has minutes 0 to 59 and a time zone of 5 to
// 10 becomes the next special place, up to 21; the system printer's line
// gives its name when the name is one (the last such line counts); any
// other line is skipped.
// Lines are handled one at a time: a field never reaches into the next line.
ProfileSettings parse_profile_text(std::string_view text, const Gazetteer& g = gazetteer);

// True for the ports a profile may name: "LPT1" to "LPT3", "COM1" to
// "COM4", and print files "FMMDD.DAT" (month 01 to 12, day 01 to 31) in the
// current directory.
bool is_allowed_output_port(std::string_view port);

// The port a profile's port text names: the text without surrounding white
// space when it is an allowed port, else "LPT1".
OutputPortText output_port_from_text(std::string_view text);

// The profile text for the given settings.  A port that is not allowed is
// written as "LPT1"; control characters in names are written as blanks, so
// that every place stays on its own line; a system printer is written when
// it names one.
std::string format_profile_text(PlaceSelection selection, std::int16_t printer_model, std::string_view output_port,
                                const SpecialPlaces& special_places, std::string_view system_printer = {});

// Puts a read profile into effect: the special places into
// `special_places` (the record that lives for the whole run, since
// `place_name` may point into it), the printer model, port and system
// printer into `settings`, then the stored selection, made valid against the gazetteer
// and the special places, applied to the place fields.
void apply_profile(const ProfileSettings& profile, CurrentSettings& settings, SpecialPlaces& special_places,
                   const Gazetteer& g = gazetteer);

}  // namespace tw
