// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/size_message.h"

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

// Every width from the full line down to a few columns: no line wider than
// the terminal, no word lost, the sizes whole where a line holds them.
TEST(SizeMessage, WrapsToTheTerminalsWidth) {
  for (const int columns : {79, 59, 40, 21, 12}) {  // down to the longest word
    SCOPED_TRACE(columns);
    const std::vector<std::string> lines = size_message_lines(columns, 20);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "Tidewicker needs a terminal of at least 80 x 25 characters. This one has " +
                          std::to_string(columns) + " x 20: please make it larger.");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("80 x 25") != l.npos; }));
  }
  EXPECT_EQ(size_message_lines(40, 20),
            (std::vector<std::string>{"Tidewicker needs a terminal of at least", "80 x 25 characters.",
                                      "This one has 40 x 20: please make it", "larger."}));
  EXPECT_EQ(size_message_lines(5, 3).front(), "Tidew") << "a word longer than the line is cut";
}

}  // namespace
}  // namespace tw::platform
