// SPDX-License-Identifier: GPL-2.0-or-later
// The boxed lines behind the menus that say what the predictions are made
// for (place and date at row 2, area and state at row 5, coordinates and time
// zone at row 22) and which printer they go to (row 19).
#pragma once

#include <string>
#include <string_view>

#include "app/session.h"
#include "places/gazetteer.h"
#include "settings/current_settings.h"
#include "ui/text_ui.h"

namespace tw {

inline constexpr int HEADING_PLACE_ROW = 2;
inline constexpr int HEADING_AREA_ROW = 5;
inline constexpr int HEADING_PRINTER_ROW = 19;
inline constexpr int HEADING_LOCATION_ROW = 22;
inline constexpr std::size_t BOXED_TEXT_LIMIT = 76;  // the widest text whose box fits columns 1 to 78

// The texts of the heading lines.
std::string heading_place_text(const CurrentSettings& settings);
std::string heading_area_text(const CurrentSettings& settings, const Gazetteer& g = gazetteer);
std::string heading_location_text(const CurrentSettings& settings);
std::string printer_heading_text(const CurrentSettings& settings);

// Clears rows row - 1 to row + 1 (columns 1 to 78) in the screen colours and
// shows the text centred on `row` in a small frame.  A text longer than
// BOXED_TEXT_LIMIT is cut there.  Leaves the screen colours current.
void draw_boxed_line(TextUi& ui, std::string_view text, int row);

// Rows 2, 5 and 22 and the version and release labels.
void show_heading(Session& session);

// Row 19: the printer model and the output port.
void show_printer_heading(Session& session);

}  // namespace tw
