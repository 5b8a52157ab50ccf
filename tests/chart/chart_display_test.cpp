// SPDX-License-Identifier: GPL-2.0-or-later
// The chart display on the headless machine: what the screen shows after
// the drawing and after each key, printing, the view toggle, the ways out.
#include "app/chart_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "places/name_search.h"
#include "places/place_selection.h"
#include "platform/headless/headless_platform.h"
#include "printing/print_chart.h"
#include "tests/chart/picture_golden.h"
#include "tests/cups_server.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

// A script line after which the screen is looked at: the program waits for
// input there (as before a `png` dump).
constexpr std::string_view LOOK = "screen /dev/null\n";

// The headless machine, keeping a copy of the graphics screen whenever the
// program waits for input and recording the delays asked of it.
class WatchedMachine final : public platform::HeadlessPlatform {
 public:
  WatchedMachine(std::string_view script, platform::GraphicsAdapter adapter)
      : HeadlessPlatform(parse(script), adapter) {}

  void wait_for_input(int timeout_ms) override {
    if (graphics() != nullptr) {
      looks.push_back(*graphics());
      if (on_look) on_look(looks.size());
    }
    HeadlessPlatform::wait_for_input(timeout_ms);
  }
  void delay_ms(int ms) override {
    delays.push_back(ms);
    // What the status line says during the pause (its row on the 480-line screen).
    if (graphics() == nullptr) return;
    std::string status;
    for (const platform::SurfaceText& t : graphics()->texts()) {
      if (t.top == CHART_LAYOUTS[2].status_top) status = t.text;
    }
    said.push_back(status);
  }

  std::vector<platform::GraphicsSurface> looks;
  std::vector<int> delays;
  std::vector<std::string> said;  // the status line at each delay
  std::function<void(std::size_t)> on_look;

 private:
  static std::vector<platform::ScriptCommand> parse(std::string_view script) {
    auto parsed = platform::parse_key_script(script);
    EXPECT_FALSE(parsed.error) << parsed.error->message << ": " << parsed.error->text;
    return std::move(parsed.commands);
  }
};

// Printer ports in memory, each parallel port answering the statuses given
// for it in turn (the last one from then on).
class TestPorts final : public platform::PrinterPorts {
 public:
  std::unique_ptr<platform::OutputStream> create_output(std::string_view name) override {
    created.emplace_back(name);
    if (refuse_outputs) return nullptr;
    struct Output final : platform::OutputStream {
      explicit Output(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
      std::size_t write(const std::uint8_t* data, std::size_t size) override {
        bytes_.insert(bytes_.end(), data, data + size);
        return size;
      }
      std::vector<std::uint8_t>& bytes_;
    };
    return std::make_unique<Output>(outputs[std::string(name)]);
  }
  std::uint8_t parallel_status(int) override {
    const std::uint8_t s = statuses.empty() ? platform::PRINTER_READY_STATUS : statuses.front();
    if (statuses.size() > 1) statuses.erase(statuses.begin());
    return s;
  }
  std::vector<std::uint8_t> statuses;
  bool refuse_outputs = false;
  std::vector<std::string> created;
  std::map<std::string, std::vector<std::uint8_t>> outputs;
};

class ChartDisplayTest : public ::testing::Test {
 protected:
  // Shows the chart of a gazetteer place on 21 June with the script's keys.
  void show(std::string_view script, const char* place = "Sandy Hook",
            platform::GraphicsAdapter adapter = platform::GraphicsAdapter::vga, int month = 6, int day = 21) {
    machine_ = std::make_unique<WatchedMachine>(script, adapter);
    session_ = std::make_unique<Session>(*machine_);
    session_->ui.setup_mouse(MOUSE_CALL_MASK);
    auto ports = std::make_unique<TestPorts>();
    ports_ = ports.get();
    session_->chart.printer_ports = std::move(ports);
    CurrentSettings& s = session_->settings;
    PlaceSelection selection;
    ASSERT_TRUE(find_place_by_name(place, selection)) << place;
    set_selection(s, selection);
    ASSERT_TRUE(apply_place_selection(s, SpecialPlaces{}));
    s.month = static_cast<std::int16_t>(month - 1);
    s.day = static_cast<std::int16_t>(day);
    if (before_show) before_show(*session_);
    show_chart(*session_);
  }
  const std::vector<platform::GraphicsSurface>& looks() const { return machine_->looks; }
  bool left_cleanly() const {
    return machine_->graphics() == nullptr && !machine_->break_handler_installed() &&
           !session_->chart_escape.reached;
  }

  testing::ScopedTz tz_{nullptr};
  std::unique_ptr<WatchedMachine> machine_;
  std::unique_ptr<Session> session_;
  TestPorts* ports_ = nullptr;
  std::function<void(Session&)> before_show;
};

const ChartLayout& vga = CHART_LAYOUTS[2];

// The columns whose pixels between the top line and the bottom line differ.
std::set<int> changed_columns(const platform::GraphicsSurface& a, const platform::GraphicsSurface& b) {
  std::set<int> columns;
  for (int x = 0; x < a.width(); ++x) {
    for (int y = vga.top_line; y <= vga.bottom_line; ++y) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        columns.insert(x);
        break;
      }
    }
  }
  return columns;
}

// Whether the box of the "Working" mark and the cursor's time holds any ink.
bool time_box_shows(const platform::GraphicsSurface& s) {
  for (int y = 18; y <= 25; ++y) {
    for (int x = 639 - 66; x <= 639 - 2; ++x) {
      if (s.pixel(x, y) != 0) return true;
    }
  }
  return false;
}

TEST_F(ChartDisplayTest, ScreenShowsTheChartAsDrawnWithoutAScreen) {
  show(std::string(LOOK) + "Esc\n");
  ASSERT_EQ(looks().size(), 1u);
  EXPECT_TRUE(testing::matches_golden_picture(looks()[0], "sandy_hook_0621_480.png"));
  EXPECT_TRUE(left_cleanly());
  EXPECT_EQ(machine_->delays, std::vector<int>{500});  // the pause before the drawing
  EXPECT_TRUE(machine_->script_finished());
}

TEST_F(ChartDisplayTest, TwoColourScreen) {
  show(std::string(LOOK) + "Esc\n", "Cape May Harbor", platform::GraphicsAdapter::cga, 1, 15);
  ASSERT_EQ(looks().size(), 1u);
  EXPECT_TRUE(testing::matches_golden_picture(looks()[0], "cape_may_harbor_0115_200.png"));
}

TEST_F(ChartDisplayTest, CursorKeysMoveTheTimeCursor) {
  // The cursor's column after each key, and the look taken there.
  show(std::string(LOOK) +                          // 0: 638
       "Right\n" + std::string(LOOK) +              // 1: 638
       "Left\n" + std::string(LOOK) +               // 2: 637
       "Right\n" + std::string(LOOK) +              // 3: 638
       "Left 7\nCtrl+Left 62\n" + std::string(LOOK) +  // 4: 11
       "Ctrl+Left\n" + std::string(LOOK) +          // 5: 11
       "Left 10\n" + std::string(LOOK) +            // 6: 1
       "Left\n" + std::string(LOOK) +               // 7: 1
       "Right 627\n" + std::string(LOOK) +          // 8: 628
       "Ctrl+Right\n" + std::string(LOOK) +         // 9: 628
       "Esc\n");
  ASSERT_EQ(looks().size(), 10u);
  const auto& start = looks()[0];
  const std::set<int> none;
  EXPECT_EQ(changed_columns(start, looks()[1]), none) << "Right at 638";
  EXPECT_FALSE(time_box_shows(looks()[1]));
  EXPECT_EQ(changed_columns(start, looks()[2]), (std::set<int>{637, 638})) << "a line stays at 638";
  EXPECT_TRUE(time_box_shows(looks()[2]));
  EXPECT_EQ(changed_columns(start, looks()[3]), none) << "back on 638: no line";
  EXPECT_FALSE(time_box_shows(looks()[3])) << "no time shown on 638";
  EXPECT_EQ(changed_columns(start, looks()[4]), (std::set<int>{11, 638}));
  EXPECT_EQ(changed_columns(start, looks()[5]), (std::set<int>{11, 638})) << "Ctrl+Left at 11";
  EXPECT_EQ(changed_columns(start, looks()[6]), (std::set<int>{1, 638}));
  EXPECT_TRUE(time_box_shows(looks()[6]));
  EXPECT_EQ(changed_columns(start, looks()[7]), (std::set<int>{1, 638})) << "Left at 1";
  EXPECT_EQ(changed_columns(start, looks()[8]), (std::set<int>{628, 638}));
  EXPECT_EQ(changed_columns(start, looks()[9]), (std::set<int>{628, 638})) << "Ctrl+Right at 628";
  EXPECT_TRUE(left_cleanly());
}

TEST_F(ChartDisplayTest, MouseMovesTheCursorOneColumnPerMickeyWithoutBounds) {
  show(std::string(LOOK) +
       "mouse move -300 0\n" + std::string(LOOK) +   // 1: 338
       "mouse move 0 40\n" + std::string(LOOK) +     // 2: 338, moved by 0
       "mouse move -400 0\n" + std::string(LOOK) +   // 3: -62, beyond the chart
       "mouse move 400 0\n" + std::string(LOOK) +    // 4: 338
       "mouse release left\n" + std::string(LOOK) +  // leaves
       "Esc\n");
  ASSERT_EQ(looks().size(), 5u);
  const auto& start = looks()[0];
  EXPECT_EQ(changed_columns(start, looks()[1]), (std::set<int>{338, 638}));
  EXPECT_TRUE(time_box_shows(looks()[1]));
  EXPECT_EQ(changed_columns(start, looks()[2]), (std::set<int>{338, 638})) << "a vertical move keeps the line";
  EXPECT_TRUE(time_box_shows(looks()[2])) << "and shows the time again";
  EXPECT_EQ(changed_columns(start, looks()[3]), (std::set<int>{638}));
  EXPECT_FALSE(time_box_shows(looks()[3])) << "no time off the chart, the box erased";
  EXPECT_EQ(looks()[4].pixels(), looks()[2].pixels());
  EXPECT_TRUE(left_cleanly());
  EXPECT_EQ(session_->ui.mouse_event().condition, 0) << "the click that left the chart is used up";
  EXPECT_FALSE(machine_->script_finished()) << "the key after the click is left for the menu";
}

TEST_F(ChartDisplayTest, TToggledTwiceGivesTheFirstViewBackWithTheSameAstronomy) {
  // Between the drawings the kept astronomy is changed: a redraw that reused
  // it shows the change in its moon text.
  const std::string script = std::string(LOOK) + "type t\n" + std::string(LOOK) + "type T\n" + std::string(LOOK) + "Esc\n";
  show(script);
  ASSERT_EQ(looks().size(), 3u);
  EXPECT_NE(changed_columns(looks()[0], looks()[1]).size(), 0u) << "the species view";
  EXPECT_EQ(looks()[2].pixels(), looks()[0].pixels());

  WatchedMachine* watched = nullptr;
  before_show = [&](Session& s) {
    watched = machine_.get();
    watched->on_look = [&s](std::size_t look) {
      if (look == 1) s.chart.day_events[1].illumination_percent = 42.0f;
    };
  };
  show(script);
  ASSERT_NE(watched, nullptr);
  ASSERT_EQ(looks().size(), 3u);
  EXPECT_EQ(session_->chart.day_events[1].illumination_percent, 42.0f) << "not computed again";
  bool moon_text_changed = false;
  for (int y = vga.moon_text_y; y < vga.moon_text_y + 8 && !moon_text_changed; ++y) {
    for (int x = 0; x < 640; ++x) moon_text_changed |= looks()[2].pixel(x, y) != looks()[0].pixel(x, y);
  }
  EXPECT_TRUE(moon_text_changed);
}

TEST_F(ChartDisplayTest, EveryOtherKeyLeaves) {
  for (const char* key : {"Esc", "Enter", "type x", "type 1", "Up", "Down", "Home", "F1", "PgDn"}) {
    show(std::string(LOOK) + key + "\nRight\n");
    EXPECT_EQ(looks().size(), 1u) << key;
    EXPECT_TRUE(left_cleanly()) << key;
    EXPECT_FALSE(machine_->script_finished()) << key << ": the chart read only its own key";
  }
}

TEST_F(ChartDisplayTest, CtrlBreakLeavesAtOnce) {
  struct Case {
    const char* script;
    std::size_t looks;
  };
  const Case cases[] = {
      {"Ctrl+Break\nscreen /dev/null\nRight\n", 0},      // while the chart is drawn
      {"screen /dev/null\nCtrl+Break\nscreen /dev/null\nRight\n", 1},  // in the key loop
      {"screen /dev/null\nLeft\nCtrl+Break\nRight\n", 1},
  };
  for (const Case& c : cases) {
    show(c.script);
    EXPECT_EQ(looks().size(), c.looks) << c.script;
    EXPECT_TRUE(session_->chart_escape.reached) << c.script;
    EXPECT_EQ(machine_->graphics(), nullptr);
    EXPECT_FALSE(machine_->break_handler_installed());
  }
}

TEST_F(ChartDisplayTest, PrintToAFilePortAtOnce) {
  before_show = [](Session& s) {
    s.settings.output_port = {'F', '0', '6', '2', '1', '.', 'D', 'A', 'T'};
    s.settings.printer_model = 56;  // HP LaserJet
  };
  show(std::string(LOOK) + "type p\n" + std::string(LOOK) + "type P\n" + std::string(LOOK) + "Esc\n");
  ASSERT_EQ(looks().size(), 3u);
  EXPECT_EQ(ports_->created, (std::vector<std::string>{"F0621.DAT", "F0621.DAT"}));
  platform::MemoryOutput expected;
  ASSERT_EQ(print_chart(looks()[0], 56, expected).result, 1);
  EXPECT_EQ(ports_->outputs["F0621.DAT"].size(), 2 * expected.bytes().size());
  EXPECT_EQ(looks()[1].pixels(), looks()[0].pixels()) << "the chart stays as it was";
  EXPECT_EQ(machine_->delays, std::vector<int>{500});
  EXPECT_TRUE(left_cleanly());
}

std::vector<int> blinking_message_delays() {
  std::vector<int> delays;
  for (int k = 0; k < 5; ++k) delays.insert(delays.end(), {200, 500});
  delays.push_back(2000);
  return delays;
}

TEST_F(ChartDisplayTest, PrinterNotReadyBlinksThenRetriesOnP) {
  before_show = [this](Session&) { ports_->statuses = {0x00, platform::PRINTER_READY_STATUS}; };
  show(std::string(LOOK) + "type P\n" + std::string(LOOK) + "type p\n" + std::string(LOOK) + "Esc\n");
  ASSERT_EQ(looks().size(), 3u);
  std::vector<int> delays = {500};
  const auto blinking = blinking_message_delays();
  delays.insert(delays.end(), blinking.begin(), blinking.end());
  EXPECT_EQ(machine_->delays, delays);
  // Waiting for the key: the status line is blank again.
  EXPECT_EQ(looks()[1].pixels(), looks()[0].pixels());
  EXPECT_EQ(ports_->created, std::vector<std::string>{"LPT1"}) << "printed after the retry";
  EXPECT_TRUE(left_cleanly());
}

TEST_F(ChartDisplayTest, PrinterNotReadyAndAnotherKeyLeaves) {
  before_show = [this](Session&) { ports_->statuses = {0x00}; };
  show(std::string(LOOK) + "type P\n" + std::string(LOOK) + "type x\n" + std::string(LOOK) + "Esc\n");
  EXPECT_EQ(looks().size(), 2u);
  EXPECT_TRUE(ports_->created.empty());
  EXPECT_TRUE(left_cleanly());
  EXPECT_FALSE(machine_->script_finished());
}

TEST_F(ChartDisplayTest, AFailedPrintIsSaid) {
  before_show = [this](Session&) { ports_->refuse_outputs = true; };
  show(std::string(LOOK) + "type P\n" + std::string(LOOK) + "Esc\n");
  ASSERT_EQ(looks().size(), 2u);
  EXPECT_EQ(machine_->delays, (std::vector<int>{500, 2000}));
  EXPECT_EQ(looks()[1].pixels(), looks()[0].pixels()) << "the message is gone again";
}

// A system printer that cannot be reached blinks its message as a port that
// is not ready does, and another key then leaves the chart.
TEST_F(ChartDisplayTest, SystemPrinterWithoutAServerSaysSo) {
  const std::string server = "127.0.0.1:" + std::to_string(testing::free_loopback_port());
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  before_show = [](Session& s) { std::copy_n("office", 6, s.settings.system_printer.begin()); };
  show(std::string(LOOK) + "type P\n" + std::string(LOOK) + "type x\n" + std::string(LOOK) + "Esc\n");
  ::unsetenv("CUPS_SERVER");
  std::vector<int> delays = {500};
  const auto blinking = blinking_message_delays();
  delays.insert(delays.end(), blinking.begin(), blinking.end());
  EXPECT_EQ(machine_->delays, delays);
  ASSERT_EQ(machine_->said.size(), delays.size());
  EXPECT_EQ(machine_->said[2], "No CUPS server answers at " + server + ".");
  EXPECT_EQ(machine_->said.back(), std::string(PLEASE_CORRECT_TEXT));
  EXPECT_TRUE(ports_->created.empty()) << "no port was touched";
  EXPECT_TRUE(left_cleanly());
}

// On a system printer the chart goes as a job, whose state the status line
// then says for two seconds.
TEST_F(ChartDisplayTest, SystemPrinterTakesTheJobAndTheStatusLineSaysIt) {
  testing::CupsServer server;
  if (!server.error().empty()) GTEST_SKIP() << "no CUPS scheduler here: " << server.error();
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  ::setenv("CUPS_SERVER", address.c_str(), 1);
  before_show = [](Session& s) { std::copy_n("office", 6, s.settings.system_printer.begin()); };
  show(std::string(LOOK) + "type P\n" + std::string(LOOK) + "Esc\n");
  ::unsetenv("CUPS_SERVER");
  ASSERT_GE(machine_->said.size(), 3u);
  EXPECT_EQ(machine_->said[1], "Printing on office ...");
  EXPECT_EQ(machine_->delays.back(), 2000);
  EXPECT_TRUE(std::regex_match(machine_->said.back(),
                               std::regex("(Printed on office \\(job 1\\)|Printing on office \\(job 1\\) \\.\\.\\.|"
                                          "Sent to office as job 1, waiting its turn)\\.?")))
      << machine_->said.back();
  EXPECT_FALSE(server.printed(testing::CupsServer::DEFAULT_QUEUE).empty()) << server.log();
  EXPECT_TRUE(left_cleanly());
}

TEST(GraphicsSystemError, EndsTheProgramWithExitCode1) {
  platform::GraphicsSurface surface(640, 480, 16);
  platform::GraphicsContext graphics(surface);
  platform::HeadlessPlatform machine({});
  EXPECT_EXIT(graphics_system_error(machine, graphics, platform::GraphicsError::invalid_font_number),
              ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace tw
