// SPDX-License-Identifier: GPL-2.0-or-later
// A session on a headless machine for testing one dialog at a time: the
// machine keeps the screen as it stood each time the program read a key,
// so a test can look at what the user saw before each key of its script.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "places/place_selection.h"
#include "platform/headless/headless_platform.h"
#include "tests/places/special_place_fixture.h"

namespace tw::test {

class WatchedMachine : public platform::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;

  platform::KeyStroke read_key() override {
    seen.push_back(text());
    return HeadlessPlatform::read_key();
  }

  std::vector<platform::TextScreen> seen;  // the screen at each key read, in order
};

inline std::vector<platform::ScriptCommand> session_script(std::string_view source) {
  auto parsed = platform::parse_key_script(source);
  EXPECT_FALSE(parsed.error) << parsed.error->message << ": " << parsed.error->text;
  return std::move(parsed.commands);
}

// `length` characters of a row from `col`, as code page 437 bytes.
inline std::string screen_text(const platform::TextScreen& screen, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(screen.at(row, c).ch));
  return out;
}

inline std::string screen_row(const platform::TextScreen& screen, int row) {
  return screen_text(screen, row, 0, platform::TEXT_COLS);
}

inline bool row_has(const platform::TextScreen& screen, int row, std::string_view text) {
  return screen_row(screen, row).find(text) != std::string::npos;
}

// The main screen as the main menu leaves it: blue, the main menu's colours
// current, and the current place applied.
struct SessionRig {
  explicit SessionRig(std::string_view keys, PlaceSelection place = {})
      : machine(session_script(keys)), session(machine) {
    session.ui.clear_screen(static_cast<std::uint8_t>(session.ui.set_text_attr(SCREEN_ATTR)));
    session.ui.set_menu_colours(MENU_ITEM_ATTR, MENU_FRAME_ATTR, HIGHLIGHT_ATTR);
    session.ui.setup_mouse(MOUSE_CALL_MASK);
    select(place);
  }

  void select(PlaceSelection place) {
    set_selection(session.settings, place);
    EXPECT_TRUE(apply_place_selection(session.settings, session.special_places));
  }

  void add_place(std::string_view name, std::int16_t latitude = 4010, std::int16_t longitude = 7420,
                 std::int16_t time_zone = 5) {
    ASSERT_TRUE(
        add_special_place(session.special_places, tw::testing::special_place(name, latitude, longitude, time_zone)));
  }

  // The screen when key number `index` (from 0) was read; the screen as it
  // is now when the script ran out before.
  const platform::TextScreen& seen(std::size_t index) const {
    return index < machine.seen.size() ? machine.seen[index] : machine.text();
  }
  // The screen the user saw after the keys of `keys_so_far` (the beginning
  // of the script), when the next key was read.
  const platform::TextScreen& seen_after(std::string_view keys_so_far) const {
    std::size_t keys = 0;
    for (const platform::ScriptCommand& c : session_script(keys_so_far)) {
      if (c.kind == platform::ScriptCommand::Kind::key) keys += static_cast<std::size_t>(c.count);
      if (c.kind == platform::ScriptCommand::Kind::type) keys += c.text.size();
    }
    return seen(keys);
  }
  const platform::TextScreen& screen() const { return machine.text(); }
  std::uint8_t attr(int row, int col) const { return screen().at(row, col).attr; }
  bool all_closed() const { return session.ui.open_window_count() == 0; }

  WatchedMachine machine;
  Session session;
};

}  // namespace tw::test
