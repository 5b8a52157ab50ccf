// SPDX-License-Identifier: GPL-2.0-or-later
// A system printer as a user meets it, against a CUPS scheduler of the
// test's own: chosen on the page after the printer models, named by the
// printer line, printed on from the chart's P, kept by the profile for the
// next run; and the page that says there is no server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/cups_server.h"
#include "tests/e2e/harness.h"

namespace tw::e2e {
namespace {

using testing::CupsServer;

// The text pdftotext reads out of a PDF.
std::string pdf_text(const std::string& pdf, const std::filesystem::path& dir) {
  std::ofstream(dir / "printed.pdf", std::ios::binary) << pdf;
  const std::string command = "cd '" + dir.string() + "' && pdftotext printed.pdf printed.txt 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(dir / "printed.txt");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SystemPrinter, ChosenInTheMenusPrintedFromTheChartAndKept) {
  CupsServer server;
  if (!server.error().empty()) GTEST_SKIP() << "no CUPS scheduler here: " << server.error();
  RunDirectory dir;
  RunOptions options = in_directory(dir.path());
  options.environment = server.environment();
  {
    ProgramRun run(
        "today 06-21\n"
        "type F\n"
        "Right 6\n"  // past the six pages of models
        "screen printers.txt\n"
        "type C\n"  // the third queue: office
        "screen chosen.txt\n"
        "type C\n"  // the chart, and P on it
        "type P\n"
        "Esc\n"
        "type H\n",
        options);
    ASSERT_EQ(run.exit_code(), 0) << run.err();
    const std::string printers = run.file("printers.txt");
    EXPECT_NE(printers.find("A. System printer: closed"), std::string::npos) << printers;
    EXPECT_NE(printers.find("C. System printer: office"), std::string::npos) << printers;
    EXPECT_NE(run.file("chosen.txt").find("Printer output to System printer: office"), std::string::npos)
        << run.file("chosen.txt");
  }
  const std::string printed = server.printed(CupsServer::DEFAULT_QUEUE);
  ASSERT_FALSE(printed.empty()) << server.log();
  EXPECT_NE(pdf_text(printed, dir.path()).find("Predictions { 1994 }"), std::string::npos);

  // The profile: the choice on its own line, the model and port of 1994 as they were.
  const std::string profile = dir.file("userpro.fil");
  EXPECT_EQ(profile.substr(0, 14), "A A A  46 LPT1") << profile;
  EXPECT_NE(profile.find("\nSystem printer      :office\n"), std::string::npos) << profile;
  ProgramRun again("screen start.txt\ntype H\n", options);
  EXPECT_NE(again.file("start.txt").find("Printer output to System printer: office"), std::string::npos);
}

TEST(SystemPrinter, PageSaysThereIsNoServer) {
  RunOptions options;
  options.environment = {"CUPS_SERVER=127.0.0.1:" + std::to_string(testing::free_loopback_port())};
  ProgramRun run("type F\nRight 6\nscreen page.txt\nEnter\nEsc\nscreen after.txt\ntype H\n", options);
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_NE(run.file("page.txt").find("A. No CUPS server answers at 127.0.0.1:"), std::string::npos)
      << run.file("page.txt");
  EXPECT_NE(run.file("after.txt").find("Printer output styled for Epson MX-80 » LPT1"), std::string::npos)
      << "nothing chosen";
}

}  // namespace
}  // namespace tw::e2e
