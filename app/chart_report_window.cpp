// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/chart_report_window.h"

#include <algorithm>
#include <cctype>

#include "places/place_selection.h"
#include "platform/clock.h"
#include "report/day_report.h"
#include "report/report_formats.h"
#include "tide/harmonic_stations.h"
#include "ui/text_ui.h"

namespace tw {

namespace {

constexpr int CHART_DAYS = 2;  // the chosen date and the next day
constexpr int INPUT_WAIT_MS = 20;
constexpr std::uint8_t ESC = 27;
constexpr std::string_view TITLE = " Answers in words ";
constexpr std::string_view FOOTER = " Esc or L: back to the chart ";
constexpr std::string_view FOOTER_WITH_MORE = " Esc or L: back to the chart   \x18\x19 PgUp PgDn: more ";
// The table and the chart under it give the moon two ways; these lines say
// which is which, so the two never seem to contradict each other.
constexpr std::string_view MOON_NOTE[] = {
    "  % illuminated: the lit share of the disc at noon; the chart gives the moon's",
    "  angle from the sun (0 new, 100 full), and moon times for its centre.",
};

}  // namespace

std::vector<std::string> chart_report_lines(const CurrentSettings& settings) {
  const bool station =
      classify_selection(selection_of(settings)) == PlaceKind::tide_station && settings.harmonic_station != nullptr;
  const int record = station ? static_cast<int>(settings.harmonic_station - harmonic_stations.data()) + 1 : 0;
  // The tide of the chart under the window, whose curve runs on into January
  // with the chosen date's year table.
  const std::vector<DayReport> days =
      compute_report(settings, station, CHART_DAYS, platform::local_time, ReportTideTables::as_on_the_chart);
  const std::string text = report_text(report_place(settings, station, false, record), days);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  lines.insert(lines.end(), std::begin(MOON_NOTE), std::end(MOON_NOTE));
  return lines;
}

bool show_chart_report(Session& session, const std::function<bool()>& poll_break) {
  TextUi& ui = session.ui;
  platform::Platform& platform = session.platform;
  const std::vector<std::string> lines = chart_report_lines(session.settings);
  ui.set_text_attr(INFO_ATTR);
  const WindowHandle window = ui.open_window(0, 0, platform::TEXT_ROWS - 1, platform::TEXT_COLS - 1, FrameStyle::double_lines);
  if (window == NO_WINDOW) return true;
  ui.hide_cursor();
  // The inside of the frame, written cell by cell (a window's own printing
  // would scroll it after a full last line).
  const WindowRecord& frame = ui.window(window);
  const int first_row = frame.top + 1, first_column = frame.left + 1;
  const int rows = ui.window_rows(window) + 1;
  const int columns = ui.window_cols(window) + 1;
  const int last_top = std::max(0, static_cast<int>(lines.size()) - rows);
  int top = 0;
  auto draw = [&] {
    for (int row = 0; row < rows; ++row) {
      const auto k = static_cast<std::size_t>(top + row);
      std::string line = k < lines.size() ? lines[k] : std::string();
      line.resize(static_cast<std::size_t>(columns), ' ');
      ui.write_text_at(first_row + row, first_column, line);
    }
    ui.window_title(window, TITLE, 0);
    ui.window_footer(window, last_top > 0 ? FOOTER_WITH_MORE : FOOTER, 0);
  };
  draw();
  MouseEvent& mouse = session.ui.mouse_event();
  bool kept = true;
  for (;;) {
    if (poll_break()) {
      kept = false;
      break;
    }
    if (mouse.condition > platform::mouse_condition::MOVED) {
      mouse.condition = 0;  // a click closes the window and is used up
      break;
    }
    if (mouse.condition != 0) mouse.condition = 0;  // motion does nothing here
    if (!platform.key_waiting()) {
      platform.wait_for_input(INPUT_WAIT_MS);
      continue;
    }
    const platform::KeyStroke key = platform.read_key();
    int moved = top;
    if (key.extended()) {
      switch (key.scan) {
        case platform::scan::UP: --moved; break;
        case platform::scan::DOWN: ++moved; break;
        case platform::scan::PGUP: moved -= rows - 1; break;
        case platform::scan::PGDN: moved += rows - 1; break;
        case platform::scan::HOME: moved = 0; break;
        case platform::scan::END: moved = last_top; break;
        default: break;
      }
    } else if (key.ch == ESC || std::toupper(key.ch) == 'L') {
      break;
    }
    moved = std::clamp(moved, 0, last_top);
    if (moved != top) {
      top = moved;
      draw();
    }
  }
  ui.close_window(window);
  return kept;
}

}  // namespace tw
