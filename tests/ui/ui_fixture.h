// SPDX-License-Identifier: GPL-2.0-or-later
// A UI kit on a headless machine driven by a key script, and helpers to read
// the screen back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "ui/text_ui.h"

namespace tw::test {

inline std::vector<platform::ScriptCommand> script(std::string_view source) {
  auto parsed = platform::parse_key_script(source);
  EXPECT_FALSE(parsed.error) << parsed.error->message << ": " << parsed.error->text;
  return std::move(parsed.commands);
}

struct Kit {
  explicit Kit(std::string_view source = "", int video_mode = 3) : machine(script(source)), ui(make_ui(video_mode)) {}
  explicit Kit(std::vector<platform::ScriptCommand> commands) : machine(std::move(commands)), ui(machine, settings) {}

  platform::HeadlessPlatform machine;
  CurrentSettings settings;
  TextUi ui;

  platform::TextScreen& screen() { return machine.text(); }
  // `length` characters of a row from `col`, as code page 437 bytes.
  std::string text(int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(screen().at(row, c).ch));
    return out;
  }
  std::uint8_t attr(int row, int col) { return screen().at(row, col).attr; }
  bool row_attrs_are(int row, int col, int length, std::uint8_t expected) {
    for (int c = col; c < col + length; ++c)
      if (attr(row, c) != expected) return false;
    return true;
  }
  std::pair<int, int> cursor() { return {screen().cursor_row, screen().cursor_col}; }
  // Fills the screen with a pattern that shows any cell moved or lost.
  void fill_pattern() {
    for (int r = 0; r < platform::TEXT_ROWS; ++r)
      for (int c = 0; c < platform::TEXT_COLS; ++c)
        screen().at(r, c) = {static_cast<std::uint8_t>('!' + (r * 7 + c) % 90), static_cast<std::uint8_t>(r * 3 + c)};
  }

 private:
  TextUi make_ui(int video_mode) {
    machine.text().video_mode = video_mode;
    return TextUi(machine, settings);
  }
};

}  // namespace tw::test
