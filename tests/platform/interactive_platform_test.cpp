// SPDX-License-Identifier: GPL-2.0-or-later
// The input logic the window and the terminal share, over a host that
// exists only in the test: the key script and the user's keys share the
// keyboard buffer; a request to quit turns every read into Esc until the limit; the
// script's dumps show the screen when the program waits.
#include "platform/interactive_platform.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::platform {
namespace {

struct GaveUp {};

class FakeHost final : public InteractivePlatform {
 public:
  explicit FakeHost(std::string_view script_source)
      : InteractivePlatform(parse_key_script(script_source).commands, GraphicsAdapter::vga, 16000) {}

  std::deque<KeyStroke> typed;  // what the user types, one key per collection
  bool quit_when_typed_out = false;
  int shows = 0;

 private:
  void pump_events() override {
    if (!typed.empty()) {
      push_key(typed.front());
      typed.pop_front();
    } else if (quit_when_typed_out) {
      request_quit();
    }
  }
  void wait_for_host(int) override { pump_events(); }
  void show(bool) override {
    ++shows;
    presented();
  }
  [[noreturn]] void give_up() override { throw GaveUp{}; }
};

// A script command goes into the keyboard buffer only when it is empty, so
// keys the user types meanwhile are neither lost nor split up a typed text.
TEST(InteractivePlatform, TheScriptAndTheUsersKeysShareTheBuffer) {
  FakeHost host("type ab\nEnter\n");
  host.typed = {plain_key('x'), extended_key(72)};
  std::vector<KeyStroke> read;
  for (int i = 0; i < 5; ++i) read.push_back(host.read_key());
  const std::vector<KeyStroke> expected = {plain_key('x'), extended_key(72), plain_key('a'), plain_key('b'),
                                           plain_key(13)};
  EXPECT_EQ(read, expected);
  EXPECT_FALSE(host.key_waiting()) << "no Esc keys are made up when the script is over";
}

TEST(InteractivePlatform, AQuitRequestGivesEscUntilTheLimit) {
  FakeHost host("");
  host.quit_when_typed_out = true;
  EXPECT_TRUE(host.key_waiting()) << "a request to quit is input for the program";
  for (int i = 0; i < QuitRequest::ESCAPE_LIMIT; ++i) ASSERT_EQ(host.read_key(), plain_key(27)) << i;
  EXPECT_THROW(host.read_key(), GaveUp);
}

TEST(InteractivePlatform, DumpsShowTheScreenWhenTheProgramWaits) {
  const std::filesystem::path dump = std::filesystem::temp_directory_path() / "tw_interactive_dump.txt";
  std::filesystem::remove(dump);
  FakeHost host("type x\nscreen " + dump.string() + "\n");
  host.text().at(0, 0) = Cell{'Q', 0x07};
  EXPECT_EQ(host.read_key(), plain_key('x'));
  host.text().at(0, 1) = Cell{'R', 0x07};  // drawn after the key: the dump must show it
  host.wait_for_input(10);
  std::ifstream in(dump);
  std::string first_line;
  std::getline(in, first_line);
  EXPECT_EQ(first_line.substr(0, 2), "QR");
  EXPECT_GT(host.shows, 0);
  std::filesystem::remove(dump);
}

}  // namespace
}  // namespace tw::platform
