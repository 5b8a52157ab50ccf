// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headings.h"
#include "app/main_menu.h"
#include "app/tidewicker.h"
#include "platform/headless/headless_platform.h"
#include "settings/prediction_date.h"

namespace tw {
namespace {

// A script that does not parse is recorded as a test failure, but the test goes on with the
// commands that were returned.
std::vector<platform::ScriptCommand> script(std::string_view source) {
  auto parsed = platform::parse_key_script(source);
  EXPECT_FALSE(parsed.error);
  // A member of a local is not moved on return by itself, so without the move the vector would be
  // copied.
  return std::move(parsed.commands);
}

// The characters come out as raw code page 437 bytes, which is why the tests search for them with
// octal escapes such as \20 and \257.
std::string row_text(const platform::TextScreen& screen, int row) {
  std::string out;
  for (int c = 0; c < platform::TEXT_COLS; ++c) out.push_back(static_cast<char>(screen.at(row, c).ch));
  return out;
}

TEST(MainMenu, HighlightOffersTheUsualNextStep) {
  // Indexed by the choice just made: after choice 0 the bar goes to 1, after 3 to 2, while 6 and 7
  // stay where they are.
  const int after[8] = {1, 2, 0, 2, 0, 2, 6, 7};
  for (int choice = 0; choice < 8; ++choice) EXPECT_EQ(next_default_after(choice), after[choice]) << choice;
}

TEST(Headings, Texts) {
  CurrentSettings s;
  // The leading dot and the blanks on both sides must not reach the heading, which shows just
  // "Cape May Point".
  s.place_name = ".   Cape May Point   ";
  s.area_name = "'Special' Places";
  // Months count from 0, so 3 is April; days count from 1.
  s.month = 3;
  s.day = 15;
  // Degrees times 100 plus minutes: 4034 is 40 degrees 34 minutes, not a decimal fraction.
  s.latitude = 4034;
  s.longitude = 7359;
  s.time_zone = 5;
  EXPECT_EQ(heading_place_text(s), " \20 Predictions for Cape May Point on April 15, 1994 \21 ");
  EXPECT_EQ(heading_area_text(s), " 'Special' Places, New Jersey ");
  EXPECT_EQ(heading_location_text(s), " Located 40\37034' N, 73\37059' W; Time Zone 5 ");
  EXPECT_EQ(printer_heading_text(s), " \20 Printer output styled for Epson MX-80 \257 LPT1 \21 ");
  // Six bytes: B, the two bytes of the u with umlaut, r, o and the terminating zero. The heading
  // must turn the two-byte letter into the single code page 437 byte \201.
  std::copy_n("B\xC3\xBCro", 6, s.system_printer.begin());  // a system printer instead, its name in UTF-8
  EXPECT_EQ(printer_heading_text(s), " \20 Printer output to System printer: B\201ro \21 ");
  s.system_printer.fill('\0');
  // Minutes below ten keep their leading zero: 3905 must read 05, and 7400 must read 00.
  s.latitude = 3905;
  s.longitude = 7400;
  EXPECT_EQ(heading_location_text(s), " Located 39\37005' N, 74\37000' W; Time Zone 5 ");
}

TEST(Headings, BoxedLineIsCentredAndNeverLeavesColumnsOneTo78) {
  // The frame adds one column on each side: 10 characters take columns 34 to 45. With 11 the spare
  // column cannot be shared evenly and the box grows to the left, 33 to 45. A text of 76 fills
  // columns 1 to 78, and one of 90 must be cut to that same frame.
  struct {
    int length;
    int left, right;  // the frame's columns
  } cases[] = {{10, 34, 45}, {11, 33, 45}, {76, 1, 78}, {90, 1, 78}};
  for (const auto& c : cases) {
    platform::HeadlessPlatform machine(script(""));
    CurrentSettings settings;
    TextUi ui(machine, settings);
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    draw_boxed_line(ui, text, 5);
    const auto& screen = machine.text();
    // The text is on row 5, so the frame's top left corner is on row 4 and its bottom right corner
    // on row 6.
    EXPECT_EQ(screen.at(4, c.left).ch, 213) << c.length;
    EXPECT_EQ(screen.at(6, c.right).ch, 190) << c.length;
    EXPECT_EQ(screen.at(5, c.left + 1), (platform::Cell{'x', field_attr})) << c.length;
    EXPECT_EQ(screen.at(5, c.right - 1).ch, 'x') << c.length;
    EXPECT_EQ(screen.at(5, 0), (platform::Cell{' ', 0x07})) << "column 0 is left alone";
    EXPECT_EQ(screen.at(3, 40).attr, 0x07) << "only three rows are cleared";
    EXPECT_EQ(ui.text_attr_current(), SCREEN_ATTR);
  }
}

// The program reads and writes its profile in the current directory: each
// test that runs it does so in a fresh directory of its own.
class InFreshDirectory {
 public:
  InFreshDirectory() : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the real name is
    // known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "tidewicker-shell-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  // The working directory is left before it is removed. Removal reports through an error code
  // because an exception leaving a destructor would end the whole test run.
  ~InFreshDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // A copy would remove the same directory a second time, perhaps while the other object still
  // uses it.
  InFreshDirectory(const InFreshDirectory&) = delete;
  InFreshDirectory& operator=(const InFreshDirectory&) = delete;

  // Binary mode keeps line ends and blanks as they were written, for exact comparison. A file that
  // does not exist reads as an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// The whole program on a headless machine, in this process.
struct ProgramOnMachine {
  explicit ProgramOnMachine(std::string_view keys) : machine(script(keys)) {}
  int go() { return run_tidewicker(machine); }
  // Declared before the machine, so the fresh directory is current before the machine is built and
  // is removed only after the machine is gone.
  InFreshDirectory directory;
  platform::HeadlessPlatform machine;
};

TEST(Program, ScreenAndCursorAreRestoredExactly) {
  for (const std::string_view keys : {"Esc", "type H", "type h", "type G\nEnter\ntype C\ntype x\nEsc",
                                      "mouse move 0 40\nmouse release right"}) {
    ProgramOnMachine run(keys);
    auto& screen = run.machine.text();
    // The periods 251 and 253 share no factor, so a pair of character and attribute repeats only
    // after 63503 cells. A screen restored a row or a column out of place would therefore not
    // compare equal.
    for (int i = 0; i < platform::TEXT_ROWS * platform::TEXT_COLS; ++i)
      screen.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 251), static_cast<std::uint8_t>(i % 253)};
    screen.cursor_row = 17;
    screen.cursor_col = 3;
    // A copy, while `screen` is a reference that shows what the program leaves behind.
    const auto before = screen.cells;
    EXPECT_EQ(run.go(), 0) << keys;
    EXPECT_EQ(screen.cells, before) << keys;
    EXPECT_EQ(screen.cursor_row, 17) << keys;
    EXPECT_EQ(screen.cursor_col, 3) << keys;
    EXPECT_EQ(screen.cursor_shape, (platform::CursorShape{6, 7})) << keys;
    // Every key was used, so the program ended on the last one and not earlier.
    EXPECT_TRUE(run.machine.script_finished()) << keys;
  }
}

TEST(Program, MouseIsReleasedAtTheEnd) {
  ProgramOnMachine run("mouse release middle\nEsc");
  EXPECT_EQ(run.go(), 0);
  EXPECT_EQ(run.machine.mouse().call_mask(), 0);
  EXPECT_EQ(run.machine.mouse().horizontal_ratio(), 8);
  EXPECT_EQ(run.machine.mouse().vertical_ratio(), 16);
}

TEST(Program, StartScreenShowsHeadingsAndMenu) {
  InFreshDirectory directory;
  // The script holds no key, only the machine's date. The start and end steps are called one by
  // one so the screen can be examined before shutting down.
  platform::HeadlessPlatform machine(script("today 01-15"));
  Session session(machine);
  start_up(session);
  const auto& screen = session.platform.text();
  EXPECT_NE(row_text(screen, 2).find("\20 Predictions for Absecon on January 15, 1994 \21"), std::string::npos)
      << "without a profile, the first town";
  EXPECT_NE(row_text(screen, 5).find(" Atlantic A-C, New Jersey "), std::string::npos);
  EXPECT_NE(row_text(screen, 19).find("Epson MX-80 \257 LPT1"), std::string::npos);
  EXPECT_NE(row_text(screen, 22).find("Version:"), std::string::npos);
  // January 1, 1994 was a Saturday, which is 6 when Sunday is 0.
  EXPECT_EQ(session.settings.first_weekday, 6);
  EXPECT_EQ(session.ui.top_window(), session.ui.menu_window(session.main_menu));
  EXPECT_TRUE(screen.cursor_shape.hidden());
  shut_down(session);
}

// The name search and the special places editor bring colours of their
// own; the main menu puts its colours back after each.
TEST(Program, MenuColoursAreResetAfterTheSearchAndTheEditor) {
  for (const std::string_view keys : {"type D\nEsc\nEsc", "type E\nEsc\nEsc"}) {
    InFreshDirectory directory;
    platform::HeadlessPlatform machine(script(keys));
    Session session(machine);
    start_up(session);
    run_main_loop(session);
    // The letter stands at index 5 of "type D", so D gives 3 and E gives 4. This shows that the
    // intended entry was run and that the closing Esc did not replace it.
    EXPECT_EQ(session.previous_choice, keys[5] - 'A') << keys;
    EXPECT_EQ(session.ui.menu_item_attr(), MENU_ITEM_ATTR) << keys;
    EXPECT_EQ(session.ui.menu_frame_attr(), MENU_FRAME_ATTR) << keys;
    EXPECT_EQ(session.ui.menu_bar_attr(), HIGHLIGHT_ATTR) << keys;
    shut_down(session);
  }
}

// The machine gives its display back (a terminal leaves its full-screen
// page) before the "Sorry" line is printed, or the line lands on a page
// that is gone a moment later.
class ReleasingMachine : public platform::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  // Notes the call, so that a failed end can be told from a good one.
  void release_display() override {
    std::fflush(stdout);
    released = true;
  }
  bool released = false;
};

// A profile that cannot be created at the start (the menu never runs), or
// that cannot be written at the end although it could at the start, is not
// passed over in silence.
TEST(Program, ProfileThatCannotBeWrittenIsReportedOnTheUsersScreen) {
  for (const bool at_start : {true, false}) {
    InFreshDirectory directory;
    // A directory of that name stands in the way of creating the file.
    if (at_start) std::filesystem::create_directory("userpro.fil");
    ReleasingMachine machine(script("Esc"));
    Session session(machine);
    start_up(session);
    run_main_loop(session);
    EXPECT_EQ(session.exit_state == ExitState::no_profile, at_start);
    // When the directory is already there this does nothing. In the other case it would throw if a
    // regular file had the name, so the start and the menu must not have left one behind.
    std::filesystem::create_directory("userpro.fil");  // nothing can replace it now
    ::testing::internal::CaptureStdout();
    // Output is captured around this call alone, so the comparison covers nothing printed earlier.
    const int status = shut_down(session);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n")
        << at_start;
    EXPECT_EQ(status, 1) << "a script can tell; " << at_start;
    EXPECT_TRUE(machine.released) << at_start;
    EXPECT_TRUE(std::filesystem::is_directory("userpro.fil"));
  }
  // The same run with nothing in the way, as the counterpart: status 0 and no early release.
  InFreshDirectory directory;
  ReleasingMachine machine(script("Esc"));
  Session session(machine);
  start_up(session);
  run_main_loop(session);
  EXPECT_EQ(shut_down(session), 0);
  EXPECT_FALSE(machine.released) << "a good end keeps the display to the last";
}

TEST(Program, ProfileIsWrittenAtTheEnd) {
  ProgramOnMachine run("Esc");
  EXPECT_EQ(run.go(), 0);
  // No profile existed at the start, so these are the values of an unchanged session. The
  // comparison is byte for byte, including the blank at the end of the first line.
  EXPECT_EQ(run.directory.read("userpro.fil"),
            "A A A  46 LPT1        LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n");
}

}  // namespace
}  // namespace tw
