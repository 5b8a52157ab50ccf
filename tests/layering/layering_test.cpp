// SPDX-License-Identifier: GPL-2.0-or-later
// The source tree against its table of layers (layers.txt), and the check
// itself on scratch trees with wrong includes.
#include "tests/layering/layer_check.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::layering {
namespace {

namespace fs = std::filesystem;

// Runs the layer check on the real source tree, then on scratch trees whose outcome is known. The
// real layers.txt is parsed first and its size tested, so that an unread table cannot pass as a
// tree without findings. The scratch tests share a fixture that makes a new directory for each
// test and deletes it afterwards. One of them adds a single wrong include to a copy of the real
// tree; the other builds a small tree for each rule and compares the messages word for word.
const fs::path SOURCE_ROOT = TIDEWICKER_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The unnamed stream is closed at the end of this statement, so the text is on file before
  // check_tree reads it. Existing content is replaced.
  std::ofstream(path) << text;
}

std::string messages(const std::vector<Finding>& findings) {
  std::string all;
  for (const Finding& f : findings) all += f.message + "\n";
  return all;
}

// A fresh directory under the system's temporary one, removed at the end.
class LayeringScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tw-layering-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, which is why it gets the string's
    // own buffer.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    // Set only once the directory exists, so TearDown never removes a directory this test did not
    // make.
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST(Layering, TheSourceTreeFollowsTheLayers) {
  const LayerTable table = parse_layer_table(read_text(SOURCE_ROOT / "layers.txt"));
  ASSERT_EQ(table.error, "");
  // An empty text parses without an error, so the error test above would not notice a missing
  // layers.txt.
  ASSERT_GE(table.height.size(), 10u) << "layers.txt was not read";
  const std::vector<Finding> findings = check_tree(SOURCE_ROOT, table);
  EXPECT_TRUE(findings.empty()) << messages(findings);
}

TEST(Layering, TheTableReadsFromTheTopDown) {
  const LayerTable table = parse_layer_table("# top first\napp\nui tools   # two folders, one layer\n\nplatform\n* tests bench\n");
  ASSERT_EQ(table.error, "");
  // The comment line and the blank line must not count as layers; if they did, app would stand
  // higher than 2.
  EXPECT_EQ(table.height, (std::map<std::string, int>{{"app", 2}, {"ui", 1}, {"tools", 1}, {"platform", 0}}));
  EXPECT_EQ(table.unlayered, (std::set<std::string>{"tests", "bench"}));
  EXPECT_NE(parse_layer_table("app\nui app\n").error, "") << "a folder on two layers";
  EXPECT_NE(parse_layer_table("app\n* app\n").error, "") << "a layer that is unlayered too";
}

// The real tree copied, then one include that runs upwards added to an engine.
TEST_F(LayeringScratch, AWrongIncludeInACopyOfTheSourceTreeIsFound) {
  const LayerTable table = parse_layer_table(read_text(SOURCE_ROOT / "layers.txt"));
  // Only the layered folders are copied. The unlayered ones are not needed, because the added
  // include points from one layer to another.
  for (const auto& [folder, height] : table.height)
    fs::copy(SOURCE_ROOT / folder, root_ / folder, fs::copy_options::recursive);
  // The copy must have no findings before the change, so that the single finding below can come
  // only from the added line.
  ASSERT_TRUE(check_tree(root_, table).empty()) << messages(check_tree(root_, table));

  const fs::path engine = root_ / "chart" / "chart_time.cpp";
  const std::string original = read_text(engine);
  write_text(engine, original + "#include \"app/session.h\"\n");
  const int line = static_cast<int>(std::count(original.begin(), original.end(), '\n')) + 1;
  const std::vector<Finding> findings = check_tree(root_, table);
  ASSERT_EQ(findings.size(), 1u) << messages(findings);
  EXPECT_EQ(findings[0].file, "chart/chart_time.cpp");
  EXPECT_EQ(findings[0].line, line);
  EXPECT_EQ(findings[0].message,
            "chart/chart_time.cpp:" + std::to_string(line) + ": #include \"app/session.h\": app/ is a layer above chart/");
}

// Paths are relative to the case's own tree. The messages are listed in the order check_tree
// returns them, by folder, file and line; an empty list means that nothing may be found.
struct TreeCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> files;  // path, text
  std::vector<std::string> expected;                       // the findings' messages
};

TEST_F(LayeringScratch, EachRuleOfTheTable) {
  // The heights here are app 4, ui and tools 3, chart 2, astro and tide 1, platform 0.
  const LayerTable table = parse_layer_table("app\nui tools\nchart\nastro tide\nplatform\n* tests bench\n");
  ASSERT_EQ(table.error, "");
  // Files in deeper folders are judged by their top-level folder, so tools/cli/main.cpp counts as
  // tools. The folder scripts is missing from the table but gives no finding, as it holds no
  // source file.
  const std::vector<TreeCase> cases = {
      {"includes down, beside the file, of generated tables and system headers",
       {{"app/main.cpp", "#include \"app/menu.h\"\n#include \"ui/kit.h\"\n#include \"platform/clock.h\"\n"},
        {"chart/walk.cpp", "#include <vector>\n  #  include \"astro/sun.h\"\n#include \"tables.h\"\n"},
        {"tools/cli/main.cpp", "#include \"chart/walk.h\"\n"},
        {"tests/app/main_test.cpp", "#include \"app/menu.h\"\n#include \"bench/sample.h\"\n"},
        {"scripts/notes.txt", "#include \"app/menu.h\"\n"}},
       {}},
      {"an engine includes a screen",
       {{"chart/walk.cpp", "// the walk\n#include \"chart/walk.h\"\n#include \"app/session.h\"\n"}},
       {"chart/walk.cpp:3: #include \"app/session.h\": app/ is a layer above chart/"}},
      {"two folders of one layer",
       {{"astro/sun.h", "#include \"tide/model.h\"\n"}, {"tide/model.h", "#include \"astro/sun.h\"\n"}},
       {"astro/sun.h:1: #include \"tide/model.h\": tide/ shares a layer with astro/: neither includes the other",
        "tide/model.h:1: #include \"astro/sun.h\": astro/ shares a layer with tide/: neither includes the other"}},
      {"the tools include neither the screens nor their kit",
       {{"tools/cli/main.cpp", "#include \"ui/kit.h\"\n#include \"app/session.h\"\n"}},
       {"tools/cli/main.cpp:1: #include \"ui/kit.h\": ui/ shares a layer with tools/: neither includes the other",
        "tools/cli/main.cpp:2: #include \"app/session.h\": app/ is a layer above tools/"}},
      {"a layer includes the tests",
       {{"platform/clock.cpp", "#include \"tests/fixture.h\"\n"}},
       {"platform/clock.cpp:1: #include \"tests/fixture.h\": tests/ is not a layer: no layer includes it"}},
      {"a folder with sources that the table does not name",
       {{"serve/main.cpp", "int main() {}\n"}},
       {"serve/: holds source files but is not in the table of layers"}},
      {"build trees and hidden folders are left alone",
       {{"build/CMakeCache.txt", ""},
        {"build/generated/table.cpp", "#include \"app/session.h\"\n"},
        {"chart/build-x/CMakeCache.txt", ""},
        {"chart/build-x/gen.cpp", "#include \"app/session.h\"\n"},
        {".cache/x.h", "#include \"app/session.h\"\n"}},
       {}},
  };
  for (const TreeCase& c : cases) {
    // The case's position in the list names its tree, so files of one case cannot affect the next:
    // the first goes to folder 0, the second to folder 1.
    const fs::path tree = root_ / std::to_string(&c - cases.data());
    fs::create_directories(tree);
    for (const auto& [path, text] : c.files) write_text(tree / path, text);
    std::vector<std::string> found;
    for (const Finding& f : check_tree(tree, table)) found.push_back(f.message);
    // Compares whole lists, so an extra finding, a missing one or a changed order fails as well;
    // the text names the case.
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tw::layering
