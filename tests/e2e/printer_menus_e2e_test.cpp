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
  EXPECT_EQ(attr_at(attrs, 15, 45 + 18), 0x6F);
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

}  // namespace
}  // namespace tw::e2e
