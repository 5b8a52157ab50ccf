// SPDX-License-Identifier: GPL-2.0-or-later
// "Assign a printer and output port" as a user meets it: the model pages
// cascading to the right, the port menu, and the printer line afterwards.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace tw::e2e {
namespace {

TEST(PrinterMenus, PageThroughTheModelsChooseAPortAndTheHeadingShowsIt) {
  ProgramRun run(
      "today 04-15\n"
      "type F\n"
      "Right 5\n"
      "screen pages.txt\n"
      "attrs pages.attrs\n"
      "Left 3\n"
      "type M\n"  // "HP LaserJet", row M of the third page
      "screen port.txt\n"
      "type J\n"  // the print file of April 15
      "screen chosen.txt\n");
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_TRUE(matches_golden(run, "pages.txt", "printer_pages.txt"));
  EXPECT_TRUE(matches_golden(run, "pages.attrs", "printer_pages.attrs"));
  EXPECT_TRUE(matches_golden(run, "port.txt", "printer_port.txt"));
  EXPECT_TRUE(matches_golden(run, "chosen.txt", "printer_chosen.txt"));

  // The last page's arrows: back is bright, on is dim; the first page's the other way.
  const std::string attrs = run.file("pages.attrs");
  EXPECT_EQ(attr_at(attrs, 15, 45 + 11), 0xEE);
  EXPECT_EQ(attr_at(attrs, 15, 45 + 18), 0xEE);  // on: the system printers
  EXPECT_NE(run.file("port.txt").find("J. F0415.DAT"), std::string::npos);
  EXPECT_NE(run.file("chosen.txt").find("Printer output styled for HP LaserJet » F0415.DAT"), std::string::npos);
}

TEST(PrinterMenus, EscOnThePortMenuThenOnThePageChangesNothing) {
  ProgramRun run("today 01-15\ntype F\nRight\ntype C\nscreen port.txt\nEsc\nscreen page.txt\nEsc\nscreen back.txt\n");
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_NE(run.file("port.txt").find("Connect to"), std::string::npos);
  EXPECT_EQ(run.file("page.txt").find("Connect to"), std::string::npos) << "the port menu closed";
  EXPECT_NE(run.file("page.txt").find("C. Canon LBP-8II/8IIT"), std::string::npos) << "its page stays open";
  EXPECT_TRUE(matches_golden(run, "back.txt", "start_screen.txt"));
}

// While the port is a print file, it is the file of the prediction date:
// at start (the clock's date) and after the date dialog the heading names
// the new date's file, each date's chart goes into a file of its own, and
// the profile keeps the last one.
TEST(PrinterMenus, DatedPrintFileFollowsThePredictionDate) {
  RunOptions options;
  options.files = {{"userpro.fil", "A A A  46 F0101.DAT\n"}, {"F0101.DAT", "an earlier print"}};
  ProgramRun run(
      "today 02-05\n"
      "screen start.txt\n"
      "type C\ntype P\nEsc\n"    // print the chart of 5 February
      "type B\nRight 5\nEnter\n"  // the date dialog: 10 February
      "screen dated.txt\n"
      "type C\ntype P\nEsc\n"
      "type H\n",
      options);
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_NE(run.file("start.txt").find("Printer output styled for Epson MX-80 » F0205.DAT"), std::string::npos)
      << run.file("start.txt");
  EXPECT_NE(run.file("dated.txt").find("Printer output styled for Epson MX-80 » F0210.DAT"), std::string::npos)
      << run.file("dated.txt");
  const std::string first = run.file("F0205.DAT"), second = run.file("F0210.DAT");
  EXPECT_EQ(first.substr(0, 3), "\x1b\x41\x08") << "Epson MX-80";
  EXPECT_EQ(second.substr(0, 3), "\x1b\x41\x08");
  EXPECT_NE(first, second) << "two dates, two charts";
  EXPECT_EQ(run.file("F0101.DAT"), "an earlier print");
  EXPECT_EQ(run.file("userpro.fil").substr(0, 22), "A A A  46 F0210.DAT   ");
}

}  // namespace
}  // namespace tw::e2e
