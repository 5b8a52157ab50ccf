// SPDX-License-Identifier: GPL-2.0-or-later
// The chart display as the main menu runs it ("Graphically display the
// predictions", show_chart): graphics mode on whatever adapter is present,
// the chart drawn, then the keys and the mouse while it is shown (a time
// cursor, printing, the view toggle, leaving), and back to text mode.
//
// Keys: Left and Right move the time cursor by a column (6 minutes),
// Ctrl+Left and Ctrl+Right by 10 (an hour); mouse motion moves it one column
// per mickey.  'T' toggles the view (tide or species lines) and draws the
// chart again; 'P' prints it; 'L' shows the chart's days as a table in a
// text window until Esc or L.  Any other key, and any mouse button, leaves.
// A Ctrl-Break at any keyboard poll leaves at once and marks
// session.chart_escape reached.
#pragma once

#include <string>
#include <string_view>

#include "app/session.h"
#include "chart/build_chart.h"
#include "chart/graphics_canvas.h"
#include "platform/graphics/graphics.h"

namespace tw {

// The chart of the chosen place and date.  A Ctrl-Break during the chart
// sets session.chart_escape.reached, after which every chart loop returns
// at once; the chart leaves graphics mode itself.
void show_chart(Session& session);

inline constexpr std::string_view PLEASE_CORRECT_TEXT = "Please correct and try again.";

// Ends the program after a failure of the graphics system: graphics closed,
// the display given back, " Graphics System Error: %s\n" on the standard
// output, exit code 1.
[[noreturn]] void graphics_system_error(platform::Platform& platform, platform::GraphicsContext& graphics,
                                        platform::GraphicsError error);

// One showing of the chart.
class ChartDisplay {
 public:
  explicit ChartDisplay(Session& session);
  ChartDisplay(const ChartDisplay&) = delete;
  ChartDisplay& operator=(const ChartDisplay&) = delete;

  // The whole display; returns when the user leaves the chart or breaks it off.
  void run();

 private:
  enum class Leave { done, toggle, broken };

  // Graphics mode and the display's state; ends the program when there is no graphics.
  void open_graphics();
  Leave chart_key_loop();
  void move_chart_cursor(int delta);
  // 'P': the readiness check, then the print or the blinking message; false
  // when the user leaves the chart instead of trying again.
  bool print_key();
  // Why the chosen printer cannot print now, "" when it can: the port's
  // readiness, or the system printer's state.
  std::string printer_problem();
  // Prints the chart on the chosen printer and says how it went; false after a Ctrl-Break.
  bool print_now();
  bool print_on_system_printer(const std::string& queue);
  bool handle_key(platform::KeyStroke key, Leave& leave);
  // 'L': the table of the chart's days; false after a Ctrl-Break.
  bool show_day_table();
  // Waits for a keystroke, polling for Ctrl-Break; false after a break.
  bool wait_for_key(platform::KeyStroke& key);
  bool pause_ms(int milliseconds);
  bool status(std::string_view text);

  // The chart's Ctrl-Break poll on the machine's keyboard.
  class ScreenHost final : public ChartHost {
   public:
    explicit ScreenHost(platform::Platform& platform) : platform_(platform) {}
    bool poll_break() override;
    void delay_ms(int milliseconds) override { platform_.delay_ms(milliseconds); }

   private:
    platform::Platform& platform_;
    bool broken_ = false;
  };

  Session& session_;
  platform::GraphicsContext graphics_;
  GraphicsCanvas canvas_;
  ScreenHost host_;
  ChartState state_;
  ChartContext chart_;
  int chart_cursor_ = LAST_CHART_COLUMN;
};

}  // namespace tw
