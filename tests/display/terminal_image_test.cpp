// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as an image in the kitty graphics protocol and in iTerm2's
// inline images: the program runs on a pseudo-terminal whose other side
// this test plays, answering the program's questions as such a terminal
// would; what the program sent is decoded back into a picture and must be
// the chart's pixels as the headless back end draws them.  And replies that
// such a terminal sends cut short, or slowly.
#include <thread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "display_test_support.h"
#include "fake_terminal.h"
#include "tests/base64_decode.h"
#include "screens.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* SANDY_HOOK_PROFILE =
    "H I G  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n";
constexpr const char* CHART_SCRIPT = "today 06-21\nEnter\n";

struct SentImage {
  std::string png;
  std::string keys;  // the kitty keys of the first chunk, or the iTerm2 arguments
  std::size_t end = 0;  // where it ends in the output
};

// The last kitty image transmitted: its chunks from the one with a=T up to
// the one with m=0.
std::optional<SentImage> last_kitty_image(const std::string& out) {
  const std::size_t start = out.rfind("\x1B_Ga=T,");
  if (start == std::string::npos) return std::nullopt;
  SentImage image;
  std::string payload;
  for (std::size_t at = start;;) {
    if (out.compare(at, 3, "\x1B_G") != 0) return std::nullopt;
    const std::size_t semicolon = out.find(';', at), end = out.find("\x1B\\", at);
    if (semicolon == std::string::npos || end == std::string::npos || semicolon > end) return std::nullopt;
    const std::string keys = out.substr(at + 3, semicolon - at - 3);
    if (image.keys.empty()) image.keys = keys;
    payload += out.substr(semicolon + 1, end - semicolon - 1);
    at = end + 2;
    if (keys.ends_with("m=0")) {
      image.end = at;
      break;
    }
  }
  image.png = base64_decode(payload);
  return image;
}

// The last iTerm2 inline image: ESC ] 1337 ; File= arguments : base64 BEL.
std::optional<SentImage> last_iterm2_image(const std::string& out) {
  const std::size_t start = out.rfind("\x1B]1337;File=");
  if (start == std::string::npos) return std::nullopt;
  const std::size_t colon = out.find(':', start), end = out.find('\a', start);
  if (colon == std::string::npos || end == std::string::npos || colon > end) return std::nullopt;
  SentImage image;
  image.keys = out.substr(start + 12, colon - start - 12);
  image.png = base64_decode(std::string_view(out).substr(colon + 1, end - colon - 1));
  image.end = end + 1;
  return image;
}

class TerminalImages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_dir("tw-images-");
    ASSERT_FALSE(dir_.empty());
    write_file(dir_ + "/userpro.fil", SANDY_HOOK_PROFILE);
    ASSERT_EQ(run_headless(TIDEWICKER, dir_, std::string(CHART_SCRIPT) + "png " + dir_ + "/headless.png\n"), 0);
    expected_ = read_png_as_shown(dir_ + "/headless.png");
    ASSERT_TRUE(expected_) << "the headless run drew no chart";
  }

  // Runs the chart on the fake terminal until it is shown whole, leaves it
  // and the program with Esc; gives everything the program wrote.
  std::string run_chart(FakeTerminal& terminal, std::map<std::string, std::string> env) {
    write_file(dir_ + "/terminal.script", std::string(CHART_SCRIPT) + "screen " + dir_ + "/shown.txt\n");
    env.insert({{"TIDEWICKER_DISPLAY", "terminal"},
                {"TIDEWICKER_SCRIPT", dir_ + "/terminal.script"},
                {"TERM", "xterm-256color"},
                {"LANG", "C.UTF-8"},
                {"TMUX", ""},  // none of the variables of a terminal this test may run in
                {"STY", ""},
                {"TERM_PROGRAM", ""},
                {"LC_TERMINAL", ""},
                {"TIDEWICKER_CHART", ""},
                {"TIDEWICKER_SIXEL", ""}});
    Process program({TIDEWICKER.path}, child_environment(env), terminal.device(), -1, dir_, terminal.device());
    EXPECT_TRUE(program.started());
    EXPECT_TRUE(eventually(SHOW_DEADLINE, [&] {
      terminal.pump();
      return file_exists(dir_ + "/shown.txt");
    })) << "the chart was not shown";
    // The chart is complete once the program has nothing more to show.
    std::size_t shown = 0;
    auto quiet_since = std::chrono::steady_clock::now();
    eventually(SHOW_DEADLINE, [&] {
      terminal.pump();
      if (terminal.output().size() != shown) shown = terminal.output().size(), quiet_since = std::chrono::steady_clock::now();
      return std::chrono::steady_clock::now() - quiet_since > 700ms;
    });
    terminal.type("\x1B");  // leaves the chart
    eventually(500ms, [&] { return terminal.pump(), false; });
    terminal.type("\x1B");  // quits
    std::optional<int> status;
    EXPECT_TRUE(eventually(RUN_DEADLINE, [&] {
      terminal.pump();
      return !program.running();
    }));
    status = program.wait_for(1s);
    EXPECT_EQ(status, 0);
    terminal.pump();
    shown_length_ = shown;
    return terminal.output();
  }

  void expect_the_chart(const SentImage& image) {
    write_file(dir_ + "/sent.png", image.png);
    const auto sent = read_png_as_shown(dir_ + "/sent.png");
    ASSERT_TRUE(sent) << "what was sent is no PNG (" << image.png.size() << " bytes): " << dir_ << "/sent.png";
    std::string why;
    EXPECT_TRUE(same_picture(*sent, *expected_, why)) << why;
  }

  std::string dir_;
  std::optional<platform::ScreenImage> expected_;
  std::size_t shown_length_ = 0;
};

// A terminal that answers the kitty query gets the chart as a kitty image,
// scaled into 80 x 30 of its cells of 10 x 20 pixels (4:3), and the image
// goes when the chart does.
TEST_F(TerminalImages, KittyImageIsTheChart) {
  FakeTerminal terminal(true);
  ASSERT_TRUE(terminal.ok());
  const std::string out = run_chart(terminal, {});
  const auto image = last_kitty_image(out.substr(0, shown_length_));
  ASSERT_TRUE(image) << "no kitty image was sent";
  EXPECT_EQ(image->keys, "a=T,f=100,t=d,q=2,C=1,i=7431,p=1,c=80,r=30,m=1");
  expect_the_chart(*image);
  EXPECT_NE(out.find("\x1B_Ga=d,d=I,q=2,i=7431\x1B\\", image->end), std::string::npos) << "the image stayed";
}

// iTerm2 cannot be asked: its name says it, and it gets an inline image,
// a row shorter than the terminal so that the screen does not scroll.
TEST_F(TerminalImages, Iterm2ImageIsTheChart) {
  FakeTerminal terminal(false);
  ASSERT_TRUE(terminal.ok());
  const std::string out = run_chart(terminal, {{"TERM_PROGRAM", "iTerm.app"}});
  const auto image = last_iterm2_image(out.substr(0, shown_length_));
  ASSERT_TRUE(image) << "no iTerm2 image was sent";
  EXPECT_EQ(image->keys, "inline=1;size=" + std::to_string(image->png.size()) + ";width=77;height=29;preserveAspectRatio=0");
  expect_the_chart(*image);
  EXPECT_EQ(out.find("\x1B_G"), out.rfind("\x1B_Gi=31,")) << "no kitty image for a terminal that did not say OK";
}

// A reply cut short (here the device attributes, as a broken link delivers
// them) is no Esc key: in the main menu, where Esc quits, the program waits
// for the rest, drops what never came and goes on; a reply whose bytes come
// 40 ms apart is still one reply; the user's keys after them work.
TEST(TerminalReplies, CutShortOrSlowRepliesDoNotQuitTheMainMenu) {
  const std::string dir = make_temp_dir("tw-replies-");
  ASSERT_FALSE(dir.empty());
  write_file(dir + "/userpro.fil", SANDY_HOOK_PROFILE);
  write_file(dir + "/terminal.script", "today 06-21\nscreen " + dir + "/menu.txt\n");
  FakeTerminal terminal(false);
  ASSERT_TRUE(terminal.ok());
  Process program({TIDEWICKER.path},
                  child_environment({{"TIDEWICKER_DISPLAY", "terminal"},
                                     {"TIDEWICKER_SCRIPT", dir + "/terminal.script"},
                                     {"TERM", "xterm-256color"},
                                     {"LANG", "C.UTF-8"},
                                     {"TMUX", ""},
                                     {"STY", ""},
                                     {"TERM_PROGRAM", ""},
                                     {"LC_TERMINAL", ""}}),
                  terminal.device(), -1, dir, terminal.device());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] {
    terminal.pump();
    return file_exists(dir + "/menu.txt");
  })) << "the main menu was not shown";
  const auto ends_within = [&](std::chrono::milliseconds time) {
    return eventually(time, [&] {
      terminal.pump();
      return !program.running();
    });
  };

  terminal.type("\x1B[?62;");
  EXPECT_FALSE(ends_within(1000ms)) << "a reply cut short quit the main menu";
  for (const char c : std::string_view("\x1B[?62;22c")) {
    terminal.type(std::string_view(&c, 1));
    std::this_thread::sleep_for(40ms);
  }
  EXPECT_FALSE(ends_within(700ms)) << "a slow reply quit the main menu";
  terminal.type("h");  // the last item: quit
  EXPECT_TRUE(ends_within(RUN_DEADLINE));
  EXPECT_EQ(program.wait_for(1s), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
