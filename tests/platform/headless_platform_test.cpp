// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::platform {
namespace {

HeadlessPlatform make(const char* source) {
  auto script = parse_key_script(source);
  EXPECT_FALSE(script.error);
  return HeadlessPlatform(std::move(script.commands));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessPlatform, DeliversKeysInOrderThenEndlessEscapes) {
  auto p = make("type ab\nDown 2\n");
  EXPECT_TRUE(p.key_waiting());
  EXPECT_EQ(p.read_key(), plain_key('a'));
  EXPECT_EQ(p.read_key(), plain_key('b'));
  EXPECT_EQ(p.read_key(), extended_key(scan::DOWN));
  EXPECT_EQ(p.read_key(), extended_key(scan::DOWN));
  EXPECT_TRUE(p.key_waiting());
  EXPECT_EQ(p.read_key(), plain_key(key::ESC));
}

TEST(HeadlessPlatform, DumpsRunWhenTheProgramWaitsNotWhileItPolls) {
  const auto dir = std::filesystem::temp_directory_path() / "tw_headless_dump";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "s.txt").string();
  std::filesystem::remove(path);
  auto p = make(("Enter\nscreen " + path + "\nEsc\n").c_str());
  EXPECT_EQ(p.read_key(), plain_key(13));
  p.text().at(0, 0).ch = 201;
  EXPECT_FALSE(p.key_waiting());  // the dump stands before the next key
  EXPECT_FALSE(std::filesystem::exists(path));
  p.wait_for_input(10);
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string dump = read_file(path);
  EXPECT_EQ(dump.substr(0, 3), "\u2554");
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  EXPECT_TRUE(p.key_waiting());
  EXPECT_EQ(p.read_key(), plain_key(27));
}

// A dump into a plain file is renamed into place whole; what is not a plain
// file is written through, never replaced (a symbolic link here; /dev/null,
// which scripts use as a place to wait, is the one that matters most).
TEST(HeadlessPlatform, DumpsReplaceOnlyPlainFiles) {
  const auto dir = std::filesystem::temp_directory_path() / "tw_headless_dump_kinds";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto plain = dir / "plain.txt", target = dir / "target.txt", link = dir / "link.txt";
  { std::ofstream(plain) << "old"; }
  { std::ofstream(target) << "old"; }
  std::filesystem::create_symlink(target, link);
  auto p = make(("screen " + plain.string() + "\nattrs " + link.string() + "\nEsc\n").c_str());
  p.wait_for_input(10);
  const std::string dump = read_file(plain);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced by a file";
  EXPECT_EQ(read_file(target).substr(0, 3), "07 ");
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().extension(), ".txt") << entry.path() << " left behind";
  std::filesystem::remove_all(dir);
}

TEST(HeadlessPlatform, MousePresentOnlyWhenTheScriptUsesIt) {
  auto keys_only = make("Enter\n");
  EXPECT_EQ(keys_only.mouse().reset().present, 0);
  auto with_mouse = make("mouse move 40 0\nmouse release left\nEnter\n");
  EXPECT_NE(with_mouse.mouse().reset().present, 0);
  std::vector<std::uint16_t> conditions;
  with_mouse.mouse().set_handler(0x55, [&](const MouseReport& r) { conditions.push_back(r.condition); });
  EXPECT_FALSE(with_mouse.key_waiting());
  EXPECT_EQ(with_mouse.mouse().read_motion().dx, 40);
  EXPECT_FALSE(with_mouse.key_waiting());  // one event per poll: the release now, Enter next
  EXPECT_EQ(conditions, (std::vector<std::uint16_t>{1, 4}));
}

TEST(HeadlessPlatform, AFinalMouseEventIsSeenBeforeTheEscapeSupply) {
  auto p = make("mouse release left\n");
  int releases = 0;
  p.mouse().reset();
  p.mouse().set_handler(0x55, [&](const MouseReport&) { ++releases; });
  EXPECT_FALSE(p.key_waiting());
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(p.key_waiting());
}

TEST(HeadlessPlatform, CtrlBreakCountsOnlyWhileAHandlerIsInstalled) {
  auto p = make("Ctrl+Break\nCtrl+Break\n");
  EXPECT_FALSE(p.take_break());  // no handler: dropped
  p.set_break_handler_installed(true);
  EXPECT_TRUE(p.take_break());
  EXPECT_FALSE(p.take_break());
}

TEST(HeadlessPlatform, TodayAppliesLeadingDateCommands) {
  auto p = make("today 1994-06-21\nEnter\ntoday 01-02\n");
  EXPECT_EQ(p.today(), (CalendarDate{1994, 6, 21}));
  EXPECT_EQ(p.read_key(), plain_key(13));
  p.wait_for_input(0);
  EXPECT_EQ(p.today(), (CalendarDate{system_today().year, 1, 2})) << "without a year, the clock's";
}

TEST(HeadlessPlatform, GraphicsSurfaceFollowsTheAdapter) {
  auto script = parse_key_script("");
  HeadlessPlatform ega(script.commands, GraphicsAdapter::ega);
  EXPECT_EQ(ega.video_mode(), 3);
  ASSERT_NE(ega.enter_graphics(), nullptr);
  EXPECT_EQ(ega.graphics()->height(), 350);
  EXPECT_EQ(ega.video_mode(), 16);
  ega.leave_graphics();
  EXPECT_EQ(ega.graphics(), nullptr);
  HeadlessPlatform none(script.commands, GraphicsAdapter::none);
  EXPECT_EQ(none.enter_graphics(), nullptr);
}

}  // namespace
}  // namespace tw::platform
