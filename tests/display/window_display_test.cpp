// SPDX-License-Identifier: GPL-2.0-or-later
// The window back end for real: the program runs in a window on a private
// X server, its key script played while the window shows the screen; the
// window's pixels, read back from the X server, must be the picture the
// shared renderer makes of the headless back end's dumps for the same
// script.  Skips when Xvfb is not installed.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>

#include "display_test_support.h"
#include "platform/screen_image.h"
#include "screens.h"
#include "x_display.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;
using platform::ScreenImage;

class WindowDisplay : public ::testing::TestWithParam<ProgramUnderTest> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<XvfbServer>(1600, 1200);
    if (!server_->ok()) GTEST_SKIP() << "window tests skipped: " << server_->error();
    dir_ = make_temp_dir("tw-window-");
    ASSERT_FALSE(dir_.empty());
    client_ = std::make_unique<XClient>(server_->display());
    ASSERT_TRUE(client_->ok()) << "cannot connect to " << server_->display();
  }

  // Starts the program in a window with a key script; waits for its window.
  std::unique_ptr<Process> start_window(const std::vector<std::string>& argv, const std::string& script,
                                        std::map<std::string, std::string> env = {{"TIDEWICKER_DISPLAY", "window"}}) {
    write_file(dir_ + "/window.script", script);
    env["DISPLAY"] = server_->display();
    // Xvfb has no graphics processor: SDL's software renderer draws the
    // same pixels, and keeps Mesa's software GL driver (which libGL loads
    // and unloads, so the sanitizer cannot name its allocations) away.
    env["SDL_RENDER_DRIVER"] = "software";
    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    env["TIDEWICKER_SCRIPT"] = dir_ + "/window.script";
    auto p = std::make_unique<Process>(argv, child_environment(env), dir_ + "/window.out", -1, dir_);
    EXPECT_TRUE(client_->find_window("Tidewicker", SHOW_DEADLINE))
        << "no window appeared; the program said: " << read_file(dir_ + "/window.out");
    return p;
  }

  // Photographs the window until it shows `expected` (the picture may lag behind the dump).
  void expect_window_shows(const std::function<bool(const ScreenImage&, std::string&)>& shows, int width, int height) {
    std::string why;
    std::optional<ScreenImage> last;
    const bool matched = eventually(5s, [&] {
      last = client_->capture();
      if (!last) return why = "no picture of the window", false;
      const auto picture = unscale_window(*last, width, height, why);
      return picture && shows(*picture, why);
    });
    if (!matched && last) write_png(*last, dir_ + "/window.png");
    EXPECT_TRUE(matched) << why << " (the window's picture: " << dir_ << "/window.png)";
  }

  void close_and_expect_exit(Process& p) {
    client_->close_window();
    EXPECT_EQ(p.wait_for(RUN_DEADLINE), 0) << "after a close request; it said: " << read_file(dir_ + "/window.out");
  }

  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XClient> client_;
  std::string dir_;
};

TEST_P(WindowDisplay, ShowsTheTextScreenThenQuitsOnClose) {
  ASSERT_EQ(run_headless(GetParam(), dir_, "screen " + dir_ + "/h.txt\nattrs " + dir_ + "/h.attrs\n"), 0);
  const auto expected = text_screen_from_dumps(read_file(dir_ + "/h.txt"), read_file(dir_ + "/h.attrs"));
  ASSERT_TRUE(expected) << "unreadable headless dumps in " << dir_;

  auto p = start_window({GetParam().path}, "screen " + dir_ + "/w.txt\n");
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/w.txt"); }));
  EXPECT_EQ(read_file(dir_ + "/w.txt"), read_file(dir_ + "/h.txt"));
  expect_window_shows([&](const ScreenImage& shown, std::string& why) { return shows_text_screen(shown, *expected, why); },
                      platform::TEXT_IMAGE_WIDTH, platform::TEXT_IMAGE_HEIGHT);
  close_and_expect_exit(*p);
}

// The chart: the demo's test picture, and the program's chart once its main
// menu shows one for Enter (the first highlight is the chart's item).
TEST_P(WindowDisplay, ShowsTheGraphicsScreenAsTheHeadlessPng) {
  const std::string keys = std::string(GetParam().name) == DEMO.name ? "type g\n" : "Enter\n";
  run_headless(GetParam(), dir_, keys + "png " + dir_ + "/h.png\n");
  const auto expected = read_png_as_shown(dir_ + "/h.png");
  if (!expected) GTEST_SKIP() << GetParam().name << " showed no chart for " << keys;

  auto p = start_window({GetParam().path}, keys + "png " + dir_ + "/w.png\n");
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/w.png"); }));
  expect_window_shows([&](const ScreenImage& shown, std::string& why) { return same_picture(shown, *expected, why); },
                      expected->width, expected->height);
  close_and_expect_exit(*p);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowDisplay, ::testing::Values(TIDEWICKER, DEMO),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowInput : public WindowDisplay {};

// The "key ..." lines of the display demo's log.
std::string key_lines(const std::string& log) {
  std::istringstream in(log);
  std::string keys;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("key ", 0) == 0) keys += line + "\n";
  return keys;
}

// Keys typed on the X keyboard reach the program as the PC's codes; pointer
// motion as mickeys (the window is at scale 2 on this screen: 40 window
// pixels are 20 virtual pixels, 120 mickeys at the ratio 48), clicks as
// button conditions; Ctrl+C is Ctrl-Break in graphics mode.
TEST_F(WindowInput, KeysAndMouseArriveAsThePcDelivers) {
  auto demo = start_window({DEMO.path, dir_ + "/log"}, "screen " + dir_ + "/ready.txt\n");
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/ready.txt"); }));
  ASSERT_TRUE(client_->focus(SHOW_DEADLINE)) << "the window did not take the focus";

  struct Case {
    const char* keysym;
    std::vector<std::string> modifiers;
    const char* logged;
  };
  const Case cases[] = {
      {"Up", {}, "key 0 72"},           {"Next", {}, "key 0 81"},          {"Home", {}, "key 0 71"},
      {"Delete", {}, "key 0 83"},       {"Insert", {}, "key 0 82"},        {"Left", {"Control_L"}, "key 0 115"},
      {"Right", {"Control_L"}, "key 0 116"}, {"x", {"Alt_L"}, "key 0 45"}, {"d", {"Alt_L"}, "key 0 32"},
      {"F1", {}, "key 0 59"},           {"F10", {}, "key 0 68"},           {"BackSpace", {}, "key 8 0"},
      {"Tab", {}, "key 9 0"},           {"Return", {}, "key 13 0"},        {"a", {}, "key 97 0"},
      {"A", {"Shift_L"}, "key 65 0"},   {"KP_Enter", {}, "key 13 0"},
  };
  std::string expected;
  for (const Case& c : cases) {
    client_->key(c.keysym, c.modifiers);
    expected += std::string(c.logged) + "\n";
  }
  // Only the keys: putting the pointer in the window may have moved it.
  EXPECT_TRUE(eventually(5s, [&] { return key_lines(read_file(dir_ + "/log")) == expected; }))
      << "expected:\n" << expected << "logged:\n" << read_file(dir_ + "/log");

  // Motion: the mickeys of all logged motion add up; then a click.
  for (int i = 0; i < 4; ++i) client_->move_pointer(10, 0);
  EXPECT_TRUE(eventually(5s, [&] { return mouse_log(read_file(dir_ + "/log")).dx == 120; })) << read_file(dir_ + "/log");
  client_->button(1, true);
  client_->button(1, false);
  EXPECT_TRUE(eventually(5s, [&] { return (mouse_log(read_file(dir_ + "/log")).conditions & 0x04) != 0; }))
      << read_file(dir_ + "/log");

  client_->key("g");  // graphics (a white frame round the picture); Ctrl-Break counts only once it shows
  std::optional<ScreenImage> shot;
  EXPECT_TRUE(eventually(5s, [&] { return (shot = client_->capture()) && shot->at(0, 200) == 0xFFFFFF; }))
      << "no graphics picture (see " << dir_ << "/graphics.png)";
  if (shot) write_png(*shot, dir_ + "/graphics.png");
  client_->key("c", {"Control_L"});
  EXPECT_TRUE(eventually(5s, [&] { return read_file(dir_ + "/log").find("ctrl-break\n") != std::string::npos; }))
      << read_file(dir_ + "/log");
  client_->key("Escape");
  EXPECT_EQ(demo->wait_for(RUN_DEADLINE), 0) << "the program said: " << read_file(dir_ + "/window.out");
}

// With no display named, a reachable X display gets the window.
TEST_F(WindowInput, AutomaticChoiceOpensTheWindowWhenADisplayIsReachable) {
  auto p = start_window({TIDEWICKER.path}, "", {{"TIDEWICKER_DISPLAY", ""}});
  close_and_expect_exit(*p);
}

}  // namespace
}  // namespace tw::test
