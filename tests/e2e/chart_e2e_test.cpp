// SPDX-License-Identifier: GPL-2.0-or-later
// The chart as a user meets it from the main menu: the picture, the time
// cursor, the toggle, printing, and the way back to the menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/chart/picture_golden.h"
#include "tests/e2e/harness.h"

namespace tw::e2e {
namespace {

constexpr int FIRST_ITEM_ROW = 8;  // the main menu's item A
constexpr int ITEM_COL = 19;
constexpr int BAR_ATTR = 0x4E;

// VGA rows of the chart.
constexpr int TOP_LINE = 79, BOTTOM_LINE = 446, BOTTOM_RULE = 468;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<unsigned char, 3> at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture picture(const ProgramRun& run, const std::string& name) {
  Picture p;
  p.rgb = testing::read_png_rgb(run.dir() / name, p.width, p.height);
  return p;
}

std::set<int> changed_columns(const Picture& a, const Picture& b) {
  std::set<int> columns;
  for (int x = 0; x < a.width; ++x) {
    for (int y = TOP_LINE; y <= BOTTOM_LINE; ++y) {
      if (a.at(x, y) != b.at(x, y)) {
        columns.insert(x);
        break;
      }
    }
  }
  return columns;
}

int bar_item(const std::string& attrs) {
  int found = -1;
  for (int item = 0; item < 8; ++item)
    if (attr_at(attrs, FIRST_ITEM_ROW + item, ITEM_COL) == BAR_ATTR) found = found == -1 ? item : -2;
  return found;
}

constexpr std::array<unsigned char, 3> YELLOW = {0xFF, 0xFF, 0x55}, WHITE = {0xFF, 0xFF, 0xFF};

TEST(Chart, GraphicallyDisplayThePredictionsDrawsTheChart) {
  ProgramRun run("today 06-21\nscreen before.txt\ntype C\npng chart.png\nEsc\nscreen after.txt\nattrs after.attrs\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_EQ(run.err(), "");
  const Picture chart = picture(run, "chart.png");
  ASSERT_EQ(chart.width, 640);
  ASSERT_EQ(chart.height, 480);
  int yellow = 0, white = 0;
  for (int x = 1; x <= 638; ++x) {
    yellow += chart.at(x, TOP_LINE) == YELLOW;
    white += chart.at(x, BOTTOM_RULE) == WHITE;
  }
  EXPECT_GT(yellow, 600);
  EXPECT_EQ(white, 638);
  int title_ink = 0;
  for (int x = 150; x < 490; ++x) title_ink += chart.at(x, 3) == WHITE;
  EXPECT_GT(title_ink, 20) << "the title line";
  // Back in the menu: the screen as it was, the bar offering the next step.
  EXPECT_EQ(run.file("after.txt"), run.file("before.txt"));
  EXPECT_EQ(bar_item(run.file("after.attrs")), 0);
}

TEST(Chart, CursorKeysMoveTheTimeCursor) {
  ProgramRun run("today 06-21\ntype C\npng a.png\nLeft\npng b.png\nCtrl+Left\npng c.png\nRight\npng d.png\nEsc\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  const Picture a = picture(run, "a.png");
  EXPECT_EQ(changed_columns(a, picture(run, "b.png")), (std::set<int>{637, 638}));
  EXPECT_EQ(changed_columns(a, picture(run, "c.png")), (std::set<int>{627, 638}));
  EXPECT_EQ(changed_columns(a, picture(run, "d.png")), (std::set<int>{628, 638}));
}

TEST(Chart, TTogglesTheView) {
  ProgramRun run("today 06-21\ntype C\npng a.png\ntype T\npng b.png\ntype t\npng c.png\nEsc\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  const Picture a = picture(run, "a.png");
  EXPECT_GT(changed_columns(a, picture(run, "b.png")).size(), 100u);
  EXPECT_EQ(picture(run, "c.png").rgb, a.rgb);
}

// L shows the chart's two days as a table in a text window; L or Esc
// brings the chart back as it was, cursor included, and the keys go on.
TEST(Chart, LShowsTheDaysAsATableAndTheChartComesBack) {
  ProgramRun run("today 06-21\nscreen before.txt\ntype C\nLeft 5\npng a.png\ntype L\nscreen table.txt\nPgDn\n"
                 "screen more.txt\ntype l\npng b.png\nRight\npng c.png\ntype L\nEsc\npng d.png\nEsc\n"
                 "screen after.txt\n");
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  const std::string table = run.file("table.txt");
  EXPECT_NE(table.find("Answers in words"), std::string::npos) << table;
  EXPECT_NE(table.find("Tuesday 21 June 1994"), std::string::npos) << table;
  EXPECT_NE(table.find("  Sun      rises "), std::string::npos) << table;
  EXPECT_NE(table.find("Esc or L: back to the chart"), std::string::npos) << table;
  // A town's two days fit the window: PgDn has nothing more to show.
  EXPECT_NE(table.find("Wednesday 22 June 1994"), std::string::npos) << table;
  EXPECT_EQ(run.file("more.txt"), table);
  EXPECT_EQ(table.find("PgUp PgDn: more"), std::string::npos) << "nothing more to offer";
  EXPECT_NE(table.find("% illuminated: the lit share of the disc"), std::string::npos) << table;
  const Picture a = picture(run, "a.png");
  EXPECT_EQ(picture(run, "b.png").rgb, a.rgb) << "the chart as it was, cursor included";
  EXPECT_EQ(changed_columns(a, picture(run, "c.png")), (std::set<int>{633, 634})) << "the cursor moves on from 633";
  EXPECT_EQ(picture(run, "d.png").rgb, picture(run, "c.png").rgb);
  EXPECT_EQ(run.file("after.txt"), run.file("before.txt"));
}

// A tide station's two days are longer than the window: the keys scroll.
TEST(Chart, LScrollsATideStationsTable) {
  RunOptions sandy_hook;
  sandy_hook.files = {{"userpro.fil", "H I G  46 LPT1        LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n"}};
  ProgramRun run("today 06-21\ntype C\ntype L\nscreen top.txt\nDown\nscreen down.txt\nEnd\nscreen end.txt\nPgDn\n"
                 "screen still.txt\nHome\nscreen home.txt\nEsc\nEsc\n",
                 sandy_hook);
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  const std::string top = run.file("top.txt");
  EXPECT_NE(top.find("Sandy Hook, Shrewsbury River area (tide station)"), std::string::npos) << top;
  EXPECT_NE(top.find("  Tides    "), std::string::npos) << top;
  EXPECT_NE(top.find("PgUp PgDn: more"), std::string::npos) << top;
  EXPECT_EQ(screen_line(run.file("down.txt"), 1), screen_line(top, 2)) << "one line up";
  const std::string end = run.file("end.txt");
  EXPECT_NE(end.find("Wednesday 22 June 1994"), std::string::npos) << end;
  EXPECT_NE(end.find("  Why  "), std::string::npos) << end;
  EXPECT_NE(screen_line(end, 23).find_first_not_of(" \u2551"), std::string::npos) << "the last line at the bottom";
  EXPECT_EQ(run.file("still.txt"), end);
  EXPECT_EQ(run.file("home.txt"), top);
}

TEST(Chart, CtrlBreakReturnsToTheMainMenu) {
  for (const char* when : {"", "png a.png\n"}) {  // while drawing, in the key loop
    ProgramRun run(std::string("today 06-21\nscreen before.txt\ntype C\n") + when +
                   "Ctrl+Break\nscreen after.txt\nattrs after.attrs\n");
    ASSERT_EQ(run.exit_code(), 0) << run.err();
    EXPECT_EQ(run.file("after.txt"), run.file("before.txt"));
    EXPECT_EQ(bar_item(run.file("after.attrs")), 0) << "the bar on \"Pick a location for predictions\"";
  }
}

TEST(Chart, PrintOnThePrinterPort) {
  RunOptions printer;
  printer.environment = {"TIDEWICKER_LPT1=lpt1.prn"};
  printer.files = {{"lpt1.prn", ""}};  // an existing file takes the printer's place
  ProgramRun run("today 06-21\ntype C\ntype P\npng a.png\nEsc\n", printer);
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  const std::string printed = run.file("lpt1.prn");
  ASSERT_GT(printed.size(), 1000u);
  EXPECT_EQ(printed.substr(0, 3), "\x1b\x41\x08") << "Epson MX-80, the default model";
  EXPECT_EQ(printed.substr(printed.size() - 5), "\x1b\x32\x0c\x1b\x40");
}

TEST(Chart, PrinterOffAsksToCorrectAndLeavesOnAnotherKey) {
  RunOptions no_printer;
  no_printer.environment = {"TIDEWICKER_LPT1=no-such-directory/printer"};  // nowhere a file could be made
  ProgramRun run("today 06-21\nscreen before.txt\ntype C\ntype P\npng waiting.png\nEsc\nscreen after.txt\n",
                 no_printer);
  ASSERT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_TRUE(run.has("waiting.png"));
  EXPECT_FALSE(run.has("no-such-directory"));
  EXPECT_EQ(run.file("after.txt"), run.file("before.txt"));
}

// A read-only file where the program would write is never replaced: not
// the dated print file (the print fails, as the chart's status line says),
// not a key-script dump (refused on standard error).  Run as a user whom
// permissions bind, in a directory where that user may write.
TEST(Chart, ReadOnlyPrintFileAndDumpAreNotReplaced) {
  if (!read_only_runs_possible()) GTEST_SKIP() << NO_UNPRIVILEGED_RUNS;
  RunDirectory dir;
  for (const auto& [name, contents] : {std::pair{"userpro.fil", "A A A  46 F0621.DAT\n"},
                                       std::pair{"F0621.DAT", "an earlier print"}, std::pair{"before.txt", "kept"}}) {
    std::ofstream(dir.path() / name) << contents;
  }
  ::chmod((dir.path() / "userpro.fil").c_str(), 0666);
  ::chmod((dir.path() / "F0621.DAT").c_str(), 0444);
  ::chmod((dir.path() / "before.txt").c_str(), 0444);
  RunOptions options = in_directory(dir.path());
  options.unprivileged = true;
  ProgramRun run("today 06-21\nscreen before.txt\ntype C\ntype P\npng printed.png\nEsc\n", options);
  EXPECT_EQ(run.exit_code(), 0) << run.err();
  EXPECT_EQ(dir.file("F0621.DAT"), "an earlier print");
  EXPECT_EQ(dir.file("before.txt"), "kept");
  EXPECT_EQ(run.err(), "tidewicker: cannot write before.txt: Permission denied\n");
  EXPECT_TRUE(dir.has("printed.png")) << "the chart was shown and printed";
}

TEST(Chart, NoGraphicsAdapterEndsTheProgram) {
  RunOptions no_adapter;
  no_adapter.environment = {"TIDEWICKER_ADAPTER=none"};
  ProgramRun run("today 06-21\ntype C\n", no_adapter);
  EXPECT_EQ(run.exit_code(), 1);
  EXPECT_EQ(run.out(), " Graphics System Error: Graphics hardware not detected\n");
}

}  // namespace
}  // namespace tw::e2e
