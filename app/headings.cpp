// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/headings.h"

#include <cstdio>

#include "platform/cp437.h"
#include "settings/printer_names.h"

namespace tw {

namespace {

// Builds the heading texts from the current settings and draws each one centred in a small frame.
// The text builders only return strings, while draw_boxed_line does the clearing, framing and
// writing for both show functions. The pointer, degree and guillemet constants are single code
// page 437 bytes, so the byte count of a line can serve as its width in columns.
constexpr char POINTER_RIGHT = '\20';  // ► and ◄ around the top and printer lines
constexpr char POINTER_LEFT = '\21';
constexpr char DEGREE = '\370';
constexpr char GUILLEMET = '\257';     // »

std::string number(int value) { return std::to_string(value); }

// Keeps the leading zero of the minutes: 4005 gives "05", so the heading reads 40°05'.
std::string two_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// "40°34'" for 4034.
std::string degrees_minutes(int value) { return number(value / 100) + DEGREE + two_digits(value % 100) + "'"; }

void write_at(TextUi& ui, int row, int col, std::string_view text, std::uint8_t attr) {
  ui.set_cursor(row, col);
  ui.write_text(text, attr);
}

}  // namespace

std::string heading_place_text(const CurrentSettings& s) {
  // The month must already be a valid index counted from 0; it is not checked here.
  const std::string month(month_names[static_cast<std::size_t>(s.month)]);
  return std::string(" ") + POINTER_RIGHT + " Predictions for " + display_place_name(s.place_name) + " on " + month +
         " " + number(s.day) + ", " + number(s.prediction_year) + " " + POINTER_LEFT + " ";
}

std::string heading_area_text(const CurrentSettings& s, const Gazetteer& g) {
  // A null area name leaves the part before the comma empty.
  return std::string(" ") + (s.area_name != nullptr ? s.area_name : "") + ", " + g.state_name + " ";
}

std::string heading_location_text(const CurrentSettings& s) {
  return " Located " + degrees_minutes(s.latitude) + " N, " + degrees_minutes(s.longitude) + " W; Time Zone " +
         number(s.time_zone) + " ";
}

std::string printer_heading_text(const CurrentSettings& s) {
  // A system printer takes precedence over model and port. Its UTF-8 name is converted because
  // draw_boxed_line counts bytes as columns.
  if (const std::string_view system = system_printer_of(s); !system.empty()) {
    return std::string(" ") + POINTER_RIGHT + " Printer output to System printer: " + platform::cp437_from_utf8(system) +
           " " + POINTER_LEFT + " ";
  }
  // An index outside the table gives an empty model name instead of an out-of-bounds read.
  const bool known = s.printer_model >= 0 && s.printer_model < PRINTER_MODEL_COUNT;
  std::string_view model = known ? printer_model_names[static_cast<std::size_t>(s.printer_model)] : "";
  while (!model.empty() && model.back() == ' ') model.remove_suffix(1);
  const std::string port(s.output_port.data());
  return std::string(" ") + POINTER_RIGHT + " Printer output styled for " + std::string(model) + " " + GUILLEMET +
         " " + port + " " + POINTER_LEFT + " ";
}

void draw_boxed_line(TextUi& ui, std::string_view text, int row) {
  text = text.substr(0, BOXED_TEXT_LIMIT);
  // Clearing the full width first keeps a shorter text from leaving the ends of a longer, older
  // box on screen.
  ui.bios_scroll(row - 1, 1, row + 1, platform::TEXT_COLS - 2, 0, 0, SCREEN_ATTR);
  ui.set_text_attr(SCREEN_ATTR);
  const int length = static_cast<int>(text.size());
  // On 80 columns a text of 11 starts at column 34 and ends at 44, with the frame's sides at 33
  // and 45.
  const int col = (platform::TEXT_COLS - length) / 2;
  ui.draw_box(row - 1, col - 1, row + 1, (length + platform::TEXT_COLS) / 2, FRAME_DOUBLE_HORIZONTAL);
  write_at(ui, row, col, text, field_attr);
}

void show_heading(Session& session) {
  TextUi& ui = session.ui;
  const CurrentSettings& s = session.settings;
  draw_boxed_line(ui, heading_place_text(s), HEADING_PLACE_ROW);
  draw_boxed_line(ui, heading_area_text(s), HEADING_AREA_ROW);
  draw_boxed_line(ui, heading_location_text(s), HEADING_LOCATION_ROW);
  // These labels must come after the location line, whose box clears rows 21 to 23 and would wipe
  // them.
  write_at(ui, 22, 2, "Version:", SCREEN_ATTR);
  write_at(ui, 22, 70, "Release:", SCREEN_ATTR);
  write_at(ui, 23, 2, gazetteer.state_name, INFO_ATTR);
  write_at(ui, 23, 72, "'H'", INFO_ATTR);
}

void show_printer_heading(Session& session) {
  draw_boxed_line(session.ui, printer_heading_text(session.settings), HEADING_PRINTER_ROW);
}

}  // namespace tw
