// SPDX-License-Identifier: GPL-2.0-or-later
// tidewicker-chart --print QUEUE against a CUPS scheduler of the test's
// own: the queue receives a PDF of the chart on its paper; queues that take
// no jobs, an unknown queue, no server and a server that never answers are
// each refused in one line, and nothing waits for long.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/cups_server.h"
#include "tests/tools/tool_run.h"

namespace {

using tw::testing::CupsServer;
using tw::testing::slurp;
using tw::testing::ToolRun;

class ChartToolPrint : public tw::testing::ToolTest {
 protected:
  ChartToolPrint() : ToolTest(TIDEWICKER_CHART_TOOL) {}

  // The output of a shell command run in the test's directory.
  std::string output_of(const std::string& command) {
    std::system(("cd '" + dir_.string() + "' && " + command + " >command.out 2>&1").c_str());
    return slurp(dir_ / "command.out");
  }
};

TEST_F(ChartToolPrint, TheQueueReceivesThePdfOfTheChart) {
  CupsServer server;
  if (!server.error().empty()) GTEST_SKIP() << "no CUPS scheduler here: " << server.error();
  const ToolRun r = run_with(server.variables(), "--place 'Sandy Hook' --date 06-21 --year 1994 --print default");
  ASSERT_EQ(r.exit_code, 0) << r.err << server.log();
  std::smatch job;
  ASSERT_TRUE(std::regex_search(r.err, job, std::regex("--print default: sent to office as job ([0-9]+)\n$"))) << r.err;

  // What the job brought: the chart's PDF, on the queue's A4 paper turned to landscape.
  const std::filesystem::path sent = server.spooled_document(std::stoi(job[1]));
  ASSERT_TRUE(std::filesystem::exists(sent)) << server.log();
  std::filesystem::copy_file(sent, dir_ / "sent.pdf");
  const std::string info = output_of("pdfinfo sent.pdf");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Sandy Hook, Tuesday 21 June 1994"), std::string::npos) << info;

  // What the queue's device wrote: a PDF of the same chart, its words readable.
  const std::string printed = server.printed(CupsServer::DEFAULT_QUEUE);
  ASSERT_FALSE(printed.empty()) << server.log();
  std::ofstream(dir_ / "printed.pdf", std::ios::binary) << printed;
  EXPECT_NE(output_of("pdftotext printed.pdf -").find("Chart of Sandy Hook Predictions { 1994 }"), std::string::npos);
  EXPECT_NE(output_of("pdfinfo printed.pdf").find("Title:           Sandy Hook, Tuesday 21 June 1994"),
            std::string::npos);
}

// Each refusal is one line with exit status 1, and leaves no job behind.
TEST_F(ChartToolPrint, QueuesThatTakeNoJobs) {
  CupsServer server;
  if (!server.error().empty()) GTEST_SKIP() << "no CUPS scheduler here: " << server.error();
  struct Case {
    const char* queue;
    const char* message;
  };
  const Case cases[] = {
      {"closed", "--print closed: system printer closed is not accepting jobs.\n"},
      {"halted", "--print halted: system printer halted is stopped.\n"},
      {"nowhere", "--print nowhere: system printer nowhere is not known.\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_with(server.variables(), std::string("--place Trenton --date 10-30 --print ") + c.queue);
    EXPECT_EQ(r.exit_code, 1) << c.queue;
    EXPECT_EQ(r.err, std::string("tidewicker-chart: ") + c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(server.spooled_document(1)));
}

// No scheduler at the address, and one that takes the connection but never
// answers: refused in one line after the client's time limit at most.
TEST_F(ChartToolPrint, NoServerAnswers) {
  const int nobody = tw::testing::free_loopback_port();
  tw::testing::SilentServer silent;
  struct Case {
    int port;
    const char* queue;
  };
  for (const Case& c : {Case{nobody, "default"}, Case{nobody, "office"}, Case{silent.port(), "office"}}) {
    const std::string server = "127.0.0.1:" + std::to_string(c.port);
    {
      const char* queue = c.queue;
      const ToolRun r = run_with("'CUPS_SERVER=" + server + "' 'HOME=" + dir_.string() + "'",
                                 std::string("--place Trenton --date 10-30 --print ") + queue);
      EXPECT_EQ(r.exit_code, 1) << queue << " at " << server << ": " << r.err;  // not 124: timeout's verdict
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find("--print " + std::string(queue) + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(server), std::string::npos) << r.err;
    }
  }
}

}  // namespace
