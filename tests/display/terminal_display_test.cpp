// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal back end for real, in a tmux pane: the text screen appears
// as the headless back end's dump has it, keys and mouse sequences arrive as
// the PC's codes, a too-small pane gets a message, and every way out leaves
// the terminal as it was (the shell around the program records `stty -a`
// before and after).  Skips when tmux is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display_test_support.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;

std::string rstrip(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The columns [first, first + count) of a UTF-8 line.
std::string columns(const std::string& line, std::size_t first, std::size_t count) {
  std::string out;
  std::size_t col = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (col >= first && col < first + count) out += line.substr(i, n);
    ++col;
    i += n;
  }
  return out;
}

// Whether `stty -a` shows line editing, echo and the keyboard's signals on.
bool terminal_restored(const std::string& stty) {
  std::istringstream words(stty);
  int found = 0;
  for (std::string word; words >> word;) found += word == "icanon" || word == "echo" || word == "isig";
  return found == 3;
}

// A tmux server of its own, one session whose pane runs the program under
// a shell that records the terminal's modes and the program's status.
// Every pane gets a socket of its own: a server told to leave may still be
// going away when the next pane starts, and must not take its session.
class TmuxPane {
 public:
  TmuxPane(const std::string& dir, int width, int height, const std::vector<std::string>& program,
           const std::map<std::string, std::string>& env)
      : dir_(dir), socket_(dir + "/tmux-" + std::to_string(++panes_started_) + ".sock") {
    std::string command = "exec env";
    for (const auto& [name, value] : child_environment(env)) command += " '" + name + "=" + value + "'";
    for (const auto& arg : program) command += " '" + arg + "'";
    write_file(dir_ + "/pane.sh",
               "cd " + dir_ + "\n"
               "stty -a > " + dir_ + "/before\n"
               "echo '[started]'\n"  // what the user's screen holds before the program
               "sh -c 'echo $$ > " + dir_ + "/pid; " + escape_single_quotes(command) + "'\n"
               "echo \"status=$?\" > " + dir_ + "/status.part && mv " + dir_ + "/status.part " + dir_ + "/status\n"
               "echo '[ended]'\n"  // where the shell's prompt would come
               "stty -a > " + dir_ + "/after\n"
               "exec sleep 600\n");
    const bool wide_colours = file_exists("/usr/share/terminfo/t/tmux-256color") || file_exists("/lib/terminfo/t/tmux-256color");
    write_file(dir_ + "/tmux.conf", std::string("set -g default-terminal ") + (wide_colours ? "tmux-256color" : "screen") + "\n");
    ok_ = tmux({"-f", dir_ + "/tmux.conf", "new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height),
                "sh " + dir_ + "/pane.sh"},
               dir_ + "/tmux-start.out");
  }
  ~TmuxPane() { tmux({"kill-server"}); }

  bool ok() const { return ok_; }
  std::string start_output() const { return read_file(dir_ + "/tmux-start.out"); }
  std::string capture() {
    tmux({"capture-pane", "-p", "-t", "0"}, dir_ + "/capture");
    return read_file(dir_ + "/capture");
  }
  // The screen with the lines scrolled off it above.
  std::string capture_with_history() {
    tmux({"capture-pane", "-p", "-S", "-", "-t", "0"}, dir_ + "/capture");
    return read_file(dir_ + "/capture");
  }
  bool keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"send-keys", "-t", "0"};
    args.insert(args.end(), names.begin(), names.end());
    return tmux(args);
  }
  bool literal(const std::string& text) { return tmux({"send-keys", "-t", "0", "-l", text}); }
  bool resize(int width, int height) {
    return tmux({"resize-window", "-t", "0", "-x", std::to_string(width), "-y", std::to_string(height)});
  }
  pid_t program_pid() {
    pid_t pid = 0;
    eventually(SHOW_DEADLINE, [&] { return (pid = std::atoi(read_file(dir_ + "/pid").c_str())) > 0; });
    return pid;
  }
  // The program's exit status as the shell saw it, once it ended.
  std::optional<int> status() {
    std::string s;
    if (!eventually(RUN_DEADLINE, [&] { return !(s = read_file(dir_ + "/status")).empty(); })) return std::nullopt;
    eventually(5s, [&] { return !read_file(dir_ + "/after").empty(); });
    return std::atoi(s.c_str() + 7);
  }

 private:
  static std::string escape_single_quotes(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
  }
  bool tmux(std::vector<std::string> args, const std::string& output = "/dev/null") {
    args.insert(args.begin(), {"tmux", "-S", socket_});
    Process p(args, {{"TERM", "xterm-256color"}}, output);
    return p.wait_for(10s) == 0;
  }

  std::string dir_, socket_;
  bool ok_ = false;
  static inline int panes_started_ = 0;
};

class TerminalDisplay : public ::testing::TestWithParam<ProgramUnderTest> {
 protected:
  void SetUp() override {
    if (!on_path("tmux")) GTEST_SKIP() << "terminal tests skipped: tmux is not installed (Debian package tmux)";
    dir_ = make_temp_dir("tw-terminal-");
    ASSERT_FALSE(dir_.empty());
  }

  // The program in a pane of its own, with a key script; `env` adds to
  // (or, with the same names, replaces) the display and the UTF-8 locale.
  std::unique_ptr<TmuxPane> start(int width, int height, const std::vector<std::string>& program, const std::string& script,
                                  const std::map<std::string, std::string>& env = {}) {
    write_file(dir_ + "/terminal.script", script);
    std::map<std::string, std::string> all = env;
    all.insert({{"TIDEWICKER_DISPLAY", "terminal"}, {"TIDEWICKER_SCRIPT", dir_ + "/terminal.script"}, {"LANG", "C.UTF-8"}});
    auto pane = std::make_unique<TmuxPane>(dir_, width, height, program, all);
    EXPECT_TRUE(pane->ok()) << "tmux did not start: " << pane->start_output();
    return pane;
  }

  void expect_ended_with(TmuxPane& pane, int status) {
    EXPECT_EQ(pane.status(), status);
    EXPECT_TRUE(terminal_restored(read_file(dir_ + "/before"))) << read_file(dir_ + "/before");
    EXPECT_TRUE(terminal_restored(read_file(dir_ + "/after"))) << "stty -a after the program:\n" << read_file(dir_ + "/after");
  }

  std::string dir_;
};

TEST_P(TerminalDisplay, ShowsTheTextScreenCentredThenQuitsOnEsc) {
  ASSERT_EQ(run_headless(GetParam(), dir_, "screen " + dir_ + "/h.txt\n"), 0);
  const std::vector<std::string> expected = lines_of(read_file(dir_ + "/h.txt"));
  ASSERT_EQ(expected.size(), 25u);

  auto pane = start(100, 30, {GetParam().path}, "screen " + dir_ + "/t.txt\n");
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/t.txt"); }));
  // The 80 x 25 screen stands in the middle of the 100 x 30 pane.
  std::string first_difference;
  const bool shown = eventually(5s, [&] {
    const std::vector<std::string> pane_lines = lines_of(pane->capture());
    for (std::size_t row = 0; row < 25; ++row) {
      const std::string shown_line = row + 2 < pane_lines.size() ? rstrip(columns(pane_lines[row + 2], 10, 80)) : "";
      if (shown_line != rstrip(expected[row])) {
        first_difference = "row " + std::to_string(row) + ": \"" + shown_line + "\" instead of \"" + rstrip(expected[row]) + "\"";
        return false;
      }
    }
    return true;
  });
  EXPECT_TRUE(shown) << first_difference;
  pane->keys({"Escape"});
  expect_ended_with(*pane, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalDisplay, ::testing::Values(TIDEWICKER, DEMO),
                         [](const auto& info) { return std::string(info.param.name); });

class TerminalBehaviour : public TerminalDisplay {};

// The terminal's key sequences as tmux sends them, and xterm mouse reports:
// a cell of motion is 8 virtual pixels, 48 mickeys at the ratio 48.
TEST_F(TerminalBehaviour, KeysAndMouseArriveAsThePcDelivers) {
  auto pane = start(100, 30, {DEMO.path, dir_ + "/log"}, "screen " + dir_ + "/ready.txt\n");
  ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/ready.txt"); }));
  struct Case {
    const char* key;  // a tmux key name
    const char* logged;
  };
  const Case cases[] = {
      {"Up", "key 0 72"},       {"Down", "key 0 80"},     {"Left", "key 0 75"},     {"Right", "key 0 77"},
      {"Home", "key 0 71"},     {"End", "key 0 79"},      {"PPage", "key 0 73"},    {"NPage", "key 0 81"},
      {"IC", "key 0 82"},       {"DC", "key 0 83"},       {"C-Left", "key 0 115"},  {"C-Right", "key 0 116"},
      {"M-q", "key 0 16"},      {"M-e", "key 0 18"},      {"M-h", "key 0 35"},      {"M-d", "key 0 32"},
      {"M-x", "key 0 45"},      {"M-X", "key 0 45"},      {"F1", "key 0 59"},       {"F4", "key 0 62"},
      {"F5", "key 0 63"},       {"F10", "key 0 68"},      {"BSpace", "key 8 0"},    {"Tab", "key 9 0"},
      {"Enter", "key 13 0"},    {"a", "key 97 0"},        {"\xC3\xA9", "key 130 0"},  // é is code page 437's 130
  };
  std::string expected;
  for (const Case& c : cases) {
    ASSERT_TRUE(pane->keys({c.key}));
    expected += std::string(c.logged) + "\n";
  }
  EXPECT_TRUE(eventually(5s, [&] { return read_file(dir_ + "/log") == expected; }))
      << "expected:\n" << expected << "logged:\n" << read_file(dir_ + "/log");

  pane->literal("\x1B[<35;40;10M");  // the pointer over a cell, then two cells to the right, then a click
  pane->literal("\x1B[<35;42;10M");
  pane->literal("\x1B[<0;42;10M");
  pane->literal("\x1B[<0;42;10m");
  EXPECT_TRUE(eventually(5s, [&] {
    const MouseLog mouse = mouse_log(read_file(dir_ + "/log"));
    return mouse.dx == 96 && mouse.dy == 0 && (mouse.conditions & 0x04) != 0;
  })) << read_file(dir_ + "/log");

  pane->keys({"g"});  // graphics, in character cells: Ctrl+C is Ctrl-Break there, once it shows
  EXPECT_TRUE(eventually(5s, [&] { return pane->capture().find("Display demo") == std::string::npos; }));
  pane->keys({"C-c"});
  EXPECT_TRUE(eventually(5s, [&] { return read_file(dir_ + "/log").find("ctrl-break\n") != std::string::npos; }))
      << read_file(dir_ + "/log");
  pane->keys({"C-c"});  // outside the chart Ctrl+C quits, as Esc does
  expect_ended_with(*pane, 0);
}

// The message fits the pane: at 40 columns it is wrapped, the sizes whole.
TEST_F(TerminalBehaviour, TooSmallTerminalShowsAMessageUntilItIsEnlarged) {
  auto pane = start(40, 20, {TIDEWICKER.path}, "");
  const auto shows = [&](const std::vector<std::string>& texts) {
    return eventually(SHOW_DEADLINE, [&] {
      const std::string screen = pane->capture();
      return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return screen.find(t) != std::string::npos; });
    });
  };
  EXPECT_TRUE(shows({"needs a terminal of at least", "80 x 25 characters.", "This one has 40 x 20"})) << pane->capture();
  ASSERT_TRUE(pane->resize(60, 20));
  const char* message = "needs a terminal of at least 80 x 25";
  EXPECT_TRUE(shows({message, "This one has 60 x 20"})) << pane->capture();
  ASSERT_TRUE(pane->resize(100, 30));
  EXPECT_TRUE(eventually(SHOW_DEADLINE, [&] { return pane->capture().find(message) == std::string::npos; }))
      << pane->capture();
  pane->keys({"Escape"});
  expect_ended_with(*pane, 0);
}

// A profile that cannot be written: the "Sorry" line stays on the user's own
// screen, above what the shell writes next, not on the page the program left.
TEST_F(TerminalBehaviour, TheProfileRefusalStaysOnTheUsersScreen) {
  std::filesystem::create_directory(dir_ + "/userpro.fil");  // nothing can replace it
  auto pane = start(100, 30, {TIDEWICKER.path}, "");
  expect_ended_with(*pane, 1);
  std::string shown;
  EXPECT_TRUE(eventually(5s, [&] {
    shown = pane->capture();
    return shown.find("[ended]") != std::string::npos;
  })) << shown;
  const std::size_t sorry = shown.find("Sorry, couldn't create a file named \"USERPRO.FIL\"!");
  EXPECT_NE(sorry, std::string::npos) << shown;
  EXPECT_LT(sorry, shown.find("[ended]")) << shown;
}

// Signals: SIGINT, SIGTERM and SIGHUP ask the program to quit (it leaves as
// with Esc, status 0); a crash signal restores the terminal and kills the
// program (status above 128, or a sanitizer's report).  The terminal is
// usable afterwards either way.
TEST_F(TerminalBehaviour, EveryWayOutLeavesTheTerminalUsable) {
  struct Case {
    int signal;
    bool graceful;
  };
  for (const Case c : {Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGINT, true}, Case{SIGSEGV, false}, Case{SIGABRT, false}}) {
    SCOPED_TRACE(strsignal(c.signal));
    std::remove((dir_ + "/status").c_str());
    std::remove((dir_ + "/after").c_str());
    std::remove((dir_ + "/pid").c_str());
    std::remove((dir_ + "/ready.txt").c_str());
    auto pane = start(100, 30, {DEMO.path}, "screen " + dir_ + "/ready.txt\n");
    ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/ready.txt"); }));
    const pid_t pid = pane->program_pid();
    ASSERT_GT(pid, 0);
    ::kill(pid, c.signal);
    const auto status = pane->status();
    ASSERT_TRUE(status) << "the program did not end";
    if (c.graceful) EXPECT_EQ(*status, 0);
    else EXPECT_NE(*status, 0);
    EXPECT_TRUE(terminal_restored(read_file(dir_ + "/after"))) << read_file(dir_ + "/after");
    EXPECT_EQ(pane->capture().find("Display demo"), std::string::npos) << "the program's screen is still shown";
  }
}

// ---- The chart in a terminal without images ----

// Sandy Hook (region H, area I, place G of the menus) as the current place;
// the date comes from the script.  The year and the time-zone rule are
// given, so that the clock times do not follow the machine's.
constexpr const char* SANDY_HOOK_PROFILE =
    "H I G  46 LPT1        LAT    LON  TimeZone \n"
    "........NAME........ ##,## ###,## ##\n";
constexpr const char* EASTERN_1994 = "EST5EDT,M4.1.0,M10.5.0";

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

bool ascii_only(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class TerminalChart : public TerminalDisplay {
 protected:
  std::unique_ptr<TmuxPane> start_chart(int width, int height, const std::map<std::string, std::string>& env = {}) {
    write_file(dir_ + "/userpro.fil", SANDY_HOOK_PROFILE);
    std::map<std::string, std::string> all = env;
    all.insert({{"TZ", EASTERN_1994}, {"TIDEWICKER_YEAR", "1994"}, {"TIDEWICKER_LPT1", "/dev/tidewicker-test-no-printer"}});
    return start(width, height, {TIDEWICKER.path}, "today 06-21\nEnter\nscreen " + dir_ + "/chart.txt\n", all);
  }
  // Waits until the pane holds every one of `parts`; gives what it held last.
  std::string wait_for(TmuxPane& pane, const std::vector<std::string_view>& parts, bool& found) {
    std::string shown;
    found = eventually(SHOW_DEADLINE, [&] {
      shown = pane.capture();
      return std::all_of(parts.begin(), parts.end(), [&](std::string_view part) { return has(shown, part); });
    });
    return shown;
  }
};

// tmux shows no images (and says so): the chart comes in character cells,
// and its words read as words at 80 x 25 as at 100 x 30: the day labels,
// the moon's and the sun's times with "Rise" and "Set", the cursor's time
// after Left; at 80 x 25 a printer's message on the status line too.
TEST_F(TerminalChart, ReadsAsTextWithoutImages) {
  for (const auto& [width, height] : {std::pair{80, 25}, std::pair{100, 30}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::remove((dir_ + "/chart.txt").c_str());
    std::remove((dir_ + "/status").c_str());
    auto pane = start_chart(width, height);
    ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return file_exists(dir_ + "/chart.txt"); }));
    bool found = false;
    std::string shown = wait_for(*pane,
                                 {"Chart of Sandy Hook Predictions", "am Tue Jun 21 pm", "am Wed Jun 22 pm", " 5:26",
                                  "20:30", "17:33", " 3:41", "18:41", " 4:38", "Rise", "Set", "MOON", "SUN", "Moon is"},
                                 found);
    EXPECT_TRUE(found) << shown;
    EXPECT_FALSE(has(shown, "8:36")) << "no time before the cursor moves";
    pane->keys({"Left"});
    shown = wait_for(*pane, {" 8:36"}, found);  // column 637: 17:00 on the 20th and 63 hours 36 minutes
    EXPECT_TRUE(found) << shown;
    if (width == 80) {
      pane->keys({"p"});  // no printer on LPT1 (a missing device): its message blinks on the status line
      shown = wait_for(*pane, {"Printer is off or not connected to designated port."}, found);
      EXPECT_TRUE(found) << shown;
      shown = wait_for(*pane, {"Please correct and try again."}, found);
      EXPECT_TRUE(found) << shown;
    }
    pane->keys({"Escape"});
    EXPECT_TRUE(eventually(SHOW_DEADLINE, [&] { return has(pane->capture(), "Graphically display the predictions"); }));
    pane->keys({"Escape"});
    expect_ended_with(*pane, 0);
  }
}

// A locale that is not UTF-8 gets ASCII only, menus and chart alike; the
// character type follows LC_ALL before LANG.
TEST_F(TerminalChart, TheCLocaleGetsAsciiOnly) {
  const std::map<std::string, std::string> locales[] = {
      {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}},
      {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}},
  };
  for (const auto& env : locales) {
    SCOPED_TRACE(env.at("LANG") + " / LC_ALL " + env.at("LC_ALL"));
    std::remove((dir_ + "/chart.txt").c_str());
    std::remove((dir_ + "/status").c_str());
    write_file(dir_ + "/userpro.fil", SANDY_HOOK_PROFILE);
    std::map<std::string, std::string> with_year = env;
    with_year.emplace("TIDEWICKER_YEAR", "1994");
    auto pane = start(100, 30, {TIDEWICKER.path}, "today 06-21\n", with_year);
    bool found = false;
    std::string shown = wait_for(*pane, {"Graphically display the predictions", "+----"}, found);
    EXPECT_TRUE(found) << shown;
    EXPECT_TRUE(ascii_only(shown)) << shown;
    pane->keys({"Enter"});
    shown = wait_for(*pane, {"am Tue Jun 21 pm", " 5:26", "20:30"}, found);
    EXPECT_TRUE(found) << shown;
    EXPECT_TRUE(ascii_only(shown)) << shown;
    pane->keys({"Escape"});
    EXPECT_TRUE(eventually(SHOW_DEADLINE, [&] { return has(pane->capture(), "Graphically display the predictions"); }));
    pane->keys({"Escape"});
    expect_ended_with(*pane, 0);
  }
}

// Started in a pane too small, enlarged, then left (with Esc, asked to quit,
// crashed): the user's screen is as it was, with nothing of the program on it.
TEST_F(TerminalBehaviour, StartedSmallThenEnlargedLeavesTheUsersScreenAsItWas) {
  struct Case {
    const char* name;
    int signal;  // 0: Esc in the main menu
  };
  for (const Case c : {Case{"Esc", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGSEGV", SIGSEGV}}) {
    SCOPED_TRACE(c.name);
    std::remove((dir_ + "/status").c_str());
    std::remove((dir_ + "/pid").c_str());
    auto pane = start(60, 20, {TIDEWICKER.path}, "");
    ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return has(pane->capture(), "needs a terminal of at least 80 x 25"); }))
        << pane->capture();
    ASSERT_TRUE(pane->resize(100, 30));
    ASSERT_TRUE(eventually(SHOW_DEADLINE, [&] { return has(pane->capture(), "Graphically display the predictions"); }))
        << pane->capture();
    if (c.signal == 0) {
      pane->keys({"Escape"});
    } else {
      const pid_t pid = pane->program_pid();
      ASSERT_GT(pid, 0);
      ::kill(pid, c.signal);
    }
    ASSERT_TRUE(pane->status());
    std::string shown;
    // A sanitizer's report of the crash may scroll the screen: its history counts too.
    EXPECT_TRUE(eventually(5s, [&] { return has(shown = pane->capture_with_history(), "[ended]"); })) << shown;
    EXPECT_TRUE(has(shown, "[started]")) << shown;
    for (const char* program_text : {"Tidewicker", "Graphically", "Predictions", "needs a terminal"})
      EXPECT_FALSE(has(shown, program_text)) << shown;
    EXPECT_TRUE(ascii_only(shown)) << "the program's frames are still shown:\n" << shown;
    EXPECT_TRUE(terminal_restored(read_file(dir_ + "/after"))) << read_file(dir_ + "/after");
  }
}

}  // namespace
}  // namespace tw::test
