// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/ui/ui_fixture.h"

namespace tw::test {
namespace {

constexpr int FIELD_COL = 28;

// The date dialog's day window: rows 11 to 13, one inside row.
struct FieldKit : Kit {
  explicit FieldKit(std::string_view keys) : Kit(keys) {
    ui.set_window_colours(0x70, 0x6E);
    window = ui.open_window(11, 12, 13, 44, FRAME_DOUBLE_HORIZONTAL);
  }
  std::string field(int width) { return text(12, 13 + FIELD_COL, width); }
  std::string bottom_frame() { return text(13, 12, 33); }
  WindowHandle window = NO_WINDOW;
};

TEST(NumberField, TypingReplacesTheDefault) {
  struct {
    std::string_view keys;
    int result;
    int value;
    std::string_view shown;
    int beeps;
  } cases[] = {
      {"Enter", FIELD_ENTER, 15, "15", 0},
      {"type 7\nEnter", FIELD_ENTER, 7, "7 ", 0},
      {"type 123\nEnter", FIELD_ENTER, 12, "12", 1},
      {"type 12\nBackspace\ntype 9\nEnter", FIELD_ENTER, 19, "19", 0},
      {"type 4\nBackspace\nBackspace\nEnter", FIELD_ENTER, 15, "  ", 0},
      {"type x\nUp\nEnter", FIELD_ENTER, 15, "15", 0},
      {"type 9\nEsc", FIELD_ESCAPED, -1, "9 ", 0},
  };
  for (const auto& c : cases) {
    FieldKit kit(c.keys);
    std::int16_t value = -1;
    EXPECT_EQ(kit.ui.edit_number_field(kit.window, 0, FIELD_COL, 2, value, 15), c.result) << c.keys;
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(kit.field(2), c.shown) << c.keys;
    EXPECT_TRUE(kit.row_attrs_are(12, 13 + FIELD_COL, 2, field_attr));
    EXPECT_EQ(kit.machine.beeps(), c.beeps) << c.keys;
  }
}

TEST(InputNumber, EqualBoundsGiveTheDefaultUnseen) {
  FieldKit kit("type 9\nEnter");
  const auto before = kit.screen().cells;
  std::int16_t value = 0;
  EXPECT_EQ(kit.ui.input_number(kit.window, 0, FIELD_COL, 2, value, 5, 5, 5), 5);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(kit.screen().cells, before);
  EXPECT_EQ(kit.machine.read_key(), platform::plain_key('9')) << "no key was read";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InputNumber, OutOfRangeIsRefusedUntilARightOneComes) {
  const auto dump = std::filesystem::temp_directory_path() / ("tw_range_" + std::to_string(::getpid()) + ".txt");
  FieldKit kit("type 31\nEnter\nscreen " + dump.string() + "\ntype 30\nEnter");
  std::int16_t value = 3;
  EXPECT_EQ(kit.ui.input_number(kit.window, 0, FIELD_COL, 2, value, 1, 30, 3), 30);
  EXPECT_EQ(value, 30);
  const std::string shown = read_file(dump);
  std::filesystem::remove(dump);
  EXPECT_NE(shown.find("\u2558\u2550\u2550\u2550\u2550\u2550 Out of Range, Rekey \u2550"), std::string::npos) << shown;
  EXPECT_EQ(kit.bottom_frame(), "\300" + std::string(31, '\304') + "\331") << "redrawn single, the message gone";
}

TEST(InputNumber, EscIsToldApartFromATyped127) {
  FieldKit typed("type 127\nEnter");
  std::int16_t value = 5;
  bool escaped = true;
  EXPECT_EQ(typed.ui.input_number(typed.window, 0, FIELD_COL, 3, value, 0, 999, 5, {}, &escaped), 127);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(value, 127);

  FieldKit esc("type 12\nEsc");
  value = 5;
  EXPECT_EQ(esc.ui.input_number(esc.window, 0, FIELD_COL, 3, value, 0, 999, 5, {}, &escaped), NUMBER_ESCAPED);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(value, 5);
}

// A stand-in calendar: moves the day by the direction and writes it into the field.
struct FakeCalendar {
  TextUi& ui;
  CurrentSettings& settings;
  WindowHandle window;
  std::vector<int> calls;
  void operator()(int direction) {
    calls.push_back(direction);
    if (direction == calendar_move::RIGHT) ++settings.day;
    if (direction == calendar_move::DOWN) settings.day = static_cast<std::int16_t>(settings.day + 7);
    std::string text = std::to_string(settings.day);
    if (text.size() < 2) text.insert(0, " ");
    ui.window_goto(window, 0, FIELD_COL);
    ui.write_text(text, field_attr);
    ui.window_goto(window, 0, FIELD_COL);
  }
};

TEST(InputNumber, CalendarSteersTheDayAndTheMonthBoundsIt) {
  struct {
    std::string_view keys;
    int result;
    std::vector<int> calls;
  } cases[] = {
      {"Enter", 10, {calendar_move::NONE}},
      {"Right\nRight\nEnter", 12, {calendar_move::NONE, calendar_move::RIGHT, calendar_move::RIGHT}},
      {"Up\nLeft\nDown\nEnter", 17, {0, calendar_move::UP, calendar_move::LEFT, calendar_move::DOWN}},
      {"mouse move 40 0\nEnter", 11, {0, calendar_move::RIGHT}},
      {"type 2\nRight\nEnter", 11, {0, calendar_move::RIGHT}},  // the digit gives way to the moved day
      {"type 31\nEnter\ntype 30\nEnter", 30, {0, 0}},             // April has 30 days
  };
  for (const auto& c : cases) {
    FieldKit kit(c.keys);
    kit.ui.setup_mouse(MOUSE_CALL_MASK);
    kit.settings.month = 3;
    kit.settings.day = 10;
    FakeCalendar calendar{kit.ui, kit.settings, kit.window, {}};
    const CalendarHook hook = [&](int direction) { calendar(direction); };
    EXPECT_EQ(kit.ui.input_number(kit.window, 0, FIELD_COL, 2, kit.settings.day, 1, 31, kit.settings.day, hook),
              c.result)
        << c.keys;
    EXPECT_EQ(kit.settings.day, c.result) << c.keys;
    EXPECT_EQ(calendar.calls, c.calls) << c.keys;
  }
}

struct TextCase {
  std::string_view initial;
  int width;
  std::string_view keys;
  int result;
  std::string_view text;
  int beeps;
  const char* story;
};

TEST(TextField, EditingRules) {
  const TextCase cases[] = {
      {"Cape May", 20, "type R\nEnter", FIELD_ENTER, "R", 0, "the first character replaces the template"},
      {"Cape May", 20, "Right\ntype R\nEnter", FIELD_ENTER, "CRpe May", 0, "after Right it overwrites"},
      {"ABCDEFGHIJKLMNOPQRST", 20, "Right 5\nIns\ntype x\nEnter", FIELD_ENTER, "ABCDExFGHIJKLMNOPQRS", 0,
       "inserting into a full field drops the last character"},
      {"Cape", 20, "Right\nIns\ntype xy\nEnter", FIELD_ENTER, "Cxyape", 0, ""},
      {"Cape May", 20, "type abc\nAlt+D\nEnter", FIELD_ENTER, "Cape May", 0, "Alt-D brings the template back"},
      {"Cape May", 20, "Alt+X\ntype z\nEnter", FIELD_ENTER, "z", 0, "Alt-X empties the field"},
      {"Cape May", 20, "Right 2\nBackspace\nEnter", FIELD_ENTER, "Cape May", 1, "Backspace in the middle beeps"},
      {"Cape May", 20, "type abc\nBackspace\nEnter", FIELD_ENTER, "ab", 0, "Backspace at the end removes"},
      {"Cape May", 20, "Backspace\nBackspace\nEnter", FIELD_ENTER, "", 2, "Backspace first clears the template, then beeps"},
      {"Cape May", 20, "Right\nDel\nEnter", FIELD_ENTER, "Cpe May", 0, "Del removes the character under the cursor"},
      {"Cape May", 20, "End", platform::scan::END, "Cape May", 0, "exit keys end the edit"},
      {"Cape May", 20, "type ab\nPgDn", platform::scan::PGDN, "ab", 0, "with the text as edited"},
      {"Cape May", 20, "Alt+Q", platform::scan::ALT_Q, "Cape May", 0, ""},
      {"Cape May", 20, "type ab\nEsc", FIELD_ESCAPED, "ab", 0, "Esc gives the text too"},
      {"Cape May", 2, "type 123\nEnter", FIELD_ENTER, "12", 1, "a full field refuses more"},
      {"Cape May", 20, "F1\nCtrl+Left\ntype R\nEnter", FIELD_ENTER, "R", 0, "other extended keys are ignored"},
      {"Cape May", 20, "Tab\ntype R\nEnter", FIELD_ENTER, "R", 1, "other plain keys only beep"},
      {"Cape May", 20, "Right 3\nLeft 2\ntype o\nEnter", FIELD_ENTER, "Cope May", 0, "Left moves back"},
  };
  for (const TextCase& c : cases) {
    FieldKit kit(c.keys);
    std::string result = "unset";
    EXPECT_EQ(kit.ui.edit_text_field(kit.window, 0, 2, c.width, result, c.initial), c.result) << c.keys;
    EXPECT_EQ(result, c.text) << c.keys << ": " << c.story;
    EXPECT_EQ(kit.machine.beeps(), c.beeps) << c.keys;
    const std::string shown = kit.text(12, 15, c.width);
    EXPECT_EQ(shown, std::string(c.text) + std::string(static_cast<std::size_t>(c.width) - c.text.size(), '.'))
        << c.keys << ": the field shows the text over dots";
    EXPECT_TRUE(kit.row_attrs_are(12, 15, c.width, HIGHLIGHT_ATTR));
  }
}

// The text field does not use the mouse, so a click made while the name is
// typed (to give the window the focus, say) must not answer the question
// that comes after the field.
TEST(TextField, ClicksDuringTheEditAreDropped) {
  for (const std::string_view click : {"mouse release left", "mouse release right"}) {
    FieldKit kit("type ab\n" + std::string(click) + "\nEnter\ntype x\n");
    kit.ui.setup_mouse(MOUSE_CALL_MASK);
    std::string result;
    EXPECT_EQ(kit.ui.edit_text_field(kit.window, 0, 2, 10, result, "Cape May"), FIELD_ENTER) << click;
    EXPECT_EQ(result, "ab") << click;
    const InputKey next = kit.ui.wait_key(false);
    EXPECT_TRUE(next.is_char('x')) << click << ": the next wait got " << next.code;
  }
}

TEST(TextField, InsertModeShowsABlockCursor) {
  FieldKit kit("Ins\nIns\nEnter");
  std::string result;
  kit.ui.edit_text_field(kit.window, 0, 2, 10, result, "x");
  EXPECT_EQ(kit.screen().cursor_shape, (platform::CursorShape{6, 7}));

  FieldKit block("Ins\nEnter");
  block.ui.edit_text_field(block.window, 0, 2, 10, result, "x");
  EXPECT_EQ(block.screen().cursor_shape, (platform::CursorShape{3, 7})) << "left as the last Ins set it";
}

}  // namespace
}  // namespace tw::test
