// SPDX-License-Identifier: GPL-2.0-or-later
// The two field editors: a small decimal number typed in place (optionally
// steering the date dialog's calendar with the arrow keys) and one line of
// text edited over a dotted field.
#include <algorithm>
#include <string>

#include "ui/text_ui.h"

namespace tw {

namespace {

constexpr std::string_view OUT_OF_RANGE = " Out of Range, Rekey ";
constexpr std::uint8_t TEXT_FIELD_ATTR = HIGHLIGHT_ATTR;
constexpr std::uint8_t EMPTY_POSITION = '.';
constexpr int NUMBER_LIMIT = 32767;

bool is_digit(const InputKey& key) { return !key.extended && key.code >= '0' && key.code <= '9'; }

int calendar_direction(int scan) {
  switch (scan) {
    case platform::scan::UP: return calendar_move::UP;
    case platform::scan::RIGHT: return calendar_move::RIGHT;
    case platform::scan::DOWN: return calendar_move::DOWN;
    case platform::scan::LEFT: return calendar_move::LEFT;
    default: return calendar_move::NONE;
  }
}

bool is_text_field_exit_key(int scan) {
  namespace s = platform::scan;
  switch (scan) {
    case s::HOME:
    case s::UP:
    case s::PGUP:
    case s::END:
    case s::DOWN:
    case s::PGDN:
    case s::ALT_Q:
    case s::ALT_E:
    case s::ALT_H: return true;
    default: return false;
  }
}

int decimal_value(std::string_view digits) {
  int value = 0;
  for (const char d : digits) value = std::min(value * 10 + (d - '0'), NUMBER_LIMIT);
  return value;
}

}  // namespace

int TextUi::edit_number_field(WindowHandle window, int row, int col, int width, std::int16_t& value,
                              int default_value, const CalendarHook& calendar) {
  window_goto(window, row, col);
  int field_row = 0, field_col = 0;
  get_cursor_pos(field_row, field_col);
  const auto blank_field = [&] {
    set_cursor(field_row, field_col);
    write_cell_repeat(' ', field_attr, width);
  };
  blank_field();
  write_text(std::to_string(default_value), field_attr);
  set_cursor(field_row, field_col);
  std::string digits;
  if (calendar) calendar(calendar_move::NONE);

  for (;;) {
    const InputKey key = wait_key(true);
    if (key.is_char(platform::key::ESC)) return FIELD_ESCAPED;
    if (key.is_char(platform::key::ENTER)) {
      if (!digits.empty())
        value = static_cast<std::int16_t>(decimal_value(digits));
      else
        value = static_cast<std::int16_t>(calendar ? settings_.day : default_value);
      return FIELD_ENTER;
    }
    if (key.is_char(platform::key::BACKSPACE)) {
      if (digits.empty()) continue;
      digits.pop_back();
      set_cursor(field_row, field_col + static_cast<int>(digits.size()));
      write_cell(' ', field_attr);
    } else if (is_digit(key)) {
      if (digits.empty()) blank_field();  // the first digit removes the default
      if (static_cast<int>(digits.size()) >= width) {
        beep();
        continue;
      }
      digits.push_back(static_cast<char>(key.code));
      write_cell_advance(static_cast<std::uint8_t>(key.code), field_attr);
    } else if (calendar && key.extended && calendar_direction(key.code) != calendar_move::NONE) {
      // The hook writes the newly highlighted day into the field, so the
      // digits typed before are no longer what the field shows.
      calendar(calendar_direction(key.code));
      digits.clear();
    }
  }
}

int TextUi::input_number(WindowHandle window, int row, int col, int width, std::int16_t& value, int min, int max,
                         int default_value, const CalendarHook& calendar, bool* escaped) {
  if (escaped != nullptr) *escaped = false;
  if (min == max) {
    value = static_cast<std::int16_t>(default_value);
    return default_value;
  }
  bool refused = false;
  for (;;) {
    std::int16_t entered = value;
    const int result = edit_number_field(window, row, col, width, entered, default_value, calendar);
    if (refused) window_reframe(window, FRAME_SINGLE);  // erases the message
    if (result == FIELD_ESCAPED) {
      if (escaped != nullptr) *escaped = true;
      return NUMBER_ESCAPED;
    }
    // With the calendar, the month may have been moved by the arrows meanwhile.
    const bool acceptable =
        calendar ? entered >= 1 && entered <= days_in_month(settings_.prediction_year, settings_.month)
                 : entered >= min && entered <= max;
    if (acceptable) {
      value = entered;
      return entered;
    }
    window_footer(window, OUT_OF_RANGE, 0);
    refused = true;
  }
}

int TextUi::edit_text_field(WindowHandle window, int row, int col, int width, std::string& result,
                            std::string_view initial) {
  window_goto(window, row, col);
  int field_row = 0, field_col = 0;
  get_cursor_pos(field_row, field_col);
  const auto cursor_to = [&](std::size_t position) { set_cursor(field_row, field_col + static_cast<int>(position)); };
  const auto fill_dots = [&] {
    cursor_to(0);
    write_cell_repeat(EMPTY_POSITION, TEXT_FIELD_ATTR, width);
  };
  const auto show_from = [&](std::size_t position, const std::string& text) {
    cursor_to(position);
    write_text(std::string_view(text).substr(position), TEXT_FIELD_ATTR);
  };

  const auto field_width = static_cast<std::size_t>(std::max(width, 0));
  const std::string initial_text(initial.substr(0, field_width));
  std::string text = initial_text;
  std::size_t position = 0;
  bool insert_mode = false;
  bool first_key_done = false;  // until then the initial text is a template the first character replaces
  fill_dots();
  show_from(0, text);
  cursor_to(0);
  // The field does not use the mouse: a click made while it is edited (to
  // give the window the focus, say) is dropped, so that it does not answer
  // whatever asks for a key after the field.
  const auto finish = [&](int how) {
    result = text;
    mouse_event_.condition = 0;
    return how;
  };

  for (;;) {
    const platform::KeyStroke stroke = read_keyboard();
    if (!stroke.extended()) {
      const int ch = stroke.ch;
      if (ch == platform::key::ESC || ch == platform::key::ENTER)
        return finish(ch == platform::key::ESC ? FIELD_ESCAPED : FIELD_ENTER);
      const bool printable = ch >= 32 && ch <= 126;
      if (!printable && ch != platform::key::BACKSPACE) {
        beep();
        continue;
      }
      if (!first_key_done) {
        fill_dots();
        text.clear();
        position = 0;
      }
      if (ch == platform::key::BACKSPACE) {
        if (position == text.size() && !text.empty()) {
          text.pop_back();
          --position;
          cursor_to(position);
          write_cell(EMPTY_POSITION, TEXT_FIELD_ATTR);
        } else {
          beep();
        }
      } else if (text.size() >= field_width && position == text.size()) {
        beep();
      } else if (insert_mode && position < text.size()) {
        text.insert(position, 1, static_cast<char>(ch));
        if (text.size() > field_width) text.pop_back();  // a full field loses its last character
        ++position;
        show_from(0, text);
        cursor_to(position);
      } else {
        if (position < text.size())
          text[position] = static_cast<char>(ch);
        else
          text.push_back(static_cast<char>(ch));
        cursor_to(position);
        write_cell_advance(static_cast<std::uint8_t>(ch), TEXT_FIELD_ATTR);
        ++position;
      }
      first_key_done = true;
      continue;
    }

    switch (stroke.scan) {
      case platform::scan::ALT_X:
        fill_dots();
        text.clear();
        position = 0;
        cursor_to(0);
        break;
      case platform::scan::ALT_D:
        fill_dots();
        text = initial_text;
        show_from(0, text);
        position = 0;
        cursor_to(0);
        break;
      case platform::scan::INS:
        insert_mode = !insert_mode;
        if (!insert_mode)
          normal_cursor();
        else if (get_video_mode() == 7)
          set_cursor_shape(5, 13);
        else
          set_cursor_shape(3, 7);
        break;
      case platform::scan::LEFT:
        if (position > 0) cursor_to(--position);
        break;
      case platform::scan::RIGHT:
        if (position < text.size()) {
          cursor_to(position);
          write_cell_advance(static_cast<std::uint8_t>(text[position]), TEXT_FIELD_ATTR);
          ++position;
        }
        break;
      case platform::scan::DEL:
        if (position < text.size()) {
          text.erase(position, 1);
          show_from(position, text);
          write_cell(EMPTY_POSITION, TEXT_FIELD_ATTR);  // the cell the text no longer reaches
          cursor_to(position);
        }
        break;
      default:
        if (is_text_field_exit_key(stroke.scan)) return finish(stroke.scan);
        continue;  // other extended keys are ignored
    }
    first_key_done = true;
  }
}

}  // namespace tw
