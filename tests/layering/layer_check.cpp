// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/layering/layer_check.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tw::layering {

namespace fs = std::filesystem;

namespace {

// Checks the quoted includes of a source tree against an ordered table of folders.
// parse_layer_table turns the text into a height for each layered folder and a set of unlayered
// ones. check_tree then walks the top-level folders, gathers their source files and hands each
// file to check_file, which asks refusal about the first path component of each include. A finding
// is a returned value, not an exception, and an empty string from included_name or refusal means
// there is nothing to report.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The comparison is case-sensitive and looks at the last extension only, so notes.txt is passed
// over.
bool is_source_file(const fs::path& path) {
  static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".ipp"};
  return extensions.count(path.extension().string()) != 0;
}

bool is_skipped_folder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name.starts_with('.') || fs::exists(folder / "CMakeCache.txt");
}

// The source files below `folder`, build trees and hidden folders left out.
std::vector<fs::path> source_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && is_skipped_folder(it->path())) {
      // Stops the iterator from entering this folder at its next step, so it has to be called
      // before the iterator moves on.
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && is_source_file(it->path())) {
      files.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting keeps the findings in the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// The quoted name of an #include line, or empty for any other line.
std::string included_name(std::string_view line) {
  // Blanks are allowed before and after the '#', so a line such as '  #  include "astro/sun.h"'
  // yields astro/sun.h. An include in angle brackets fails the quote test and yields an empty
  // name.
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || line[i] != '"') return {};
  const std::size_t end = line.find('"', i + 1);
  return end == std::string_view::npos ? std::string{} : std::string(line.substr(i + 1, end - i - 1));
}

// Why `folder` may not include `target` (both top-level folders), or empty when it may.
std::string refusal(const LayerTable& table, const std::string& folder, const std::string& target) {
  // The order of the tests matters. An unlayered folder may include anything, so it is let through
  // before the target is looked at; past this line the folder must have a height, because own is
  // used without a check.
  if (folder == target || table.unlayered.count(folder) != 0) return {};
  if (table.unlayered.count(target) != 0) return target + "/ is not a layer: no layer includes it";
  const auto own = table.height.find(folder);
  const auto other = table.height.find(target);
  // A first component that the table does not know, such as a folder of generated headers, is left
  // alone.
  if (other == table.height.end()) return {};
  if (other->second == own->second) return target + "/ shares a layer with " + folder + "/: neither includes the other";
  if (other->second > own->second) return target + "/ is a layer above " + folder + "/";
  return {};
}

void check_file(const fs::path& root, const fs::path& file, const std::string& folder, const LayerTable& table,
                std::vector<Finding>& findings) {
  std::ifstream in(file);
  const std::string relative = fs::relative(file, root).generic_string();
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A cheap filter that spares most lines the parsing; the line has been counted already, so
    // numbers stay right.
    if (line.find("include") == std::string::npos) continue;
    const std::string name = included_name(line);
    const std::size_t slash = name.find('/');
    // Catches both an empty name and a header named without a folder.
    if (slash == std::string::npos) continue;
    const std::string why = refusal(table, folder, name.substr(0, slash));
    if (why.empty()) continue;
    findings.push_back({relative, number,
                        relative + ":" + std::to_string(number) + ": #include \"" + name + "\": " + why});
  }
}

}  // namespace

LayerTable parse_layer_table(std::string_view text) {
  LayerTable table;
  std::vector<std::vector<std::string>> layers;  // from the top down
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // Without a '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words = words_of(line);
    if (words.empty()) continue;
    const bool unlayered = words.front() == "*";
    if (unlayered) words.erase(words.begin());
    for (const std::string& word : words) {
      if (table.unlayered.count(word) != 0 || std::any_of(layers.begin(), layers.end(), [&](const auto& layer) {
            return std::find(layer.begin(), layer.end(), word) != layer.end();
          })) {
        // Returns before heights are given out, so a table with this error has an empty height
        // map.
        table.error = "folder " + word + " is named twice";
        return table;
      }
    }
    if (unlayered)
      table.unlayered.insert(words.begin(), words.end());
    else
      layers.push_back(words);
  }
  // The last line read is the lowest layer. With three layers the first gets 3 - 1 - 0 = 2 and the
  // last gets 0.
  for (std::size_t i = 0; i < layers.size(); ++i)
    for (const std::string& folder : layers[i]) table.height[folder] = static_cast<int>(layers.size() - 1 - i);
  return table;
}

std::vector<Finding> check_tree(const fs::path& root, const LayerTable& table) {
  std::vector<Finding> findings;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory() && !is_skipped_folder(entry.path())) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    const std::string name = folder.filename().string();
    const std::vector<fs::path> files = source_files(folder);
    // An unknown folder gets one finding for the whole folder, and its files are not checked,
    // since refusal needs a height for the folder it is given.
    if (table.height.count(name) == 0 && table.unlayered.count(name) == 0) {
      if (!files.empty())
        findings.push_back({name, 0, name + "/: holds source files but is not in the table of layers"});
      continue;
    }
    for (const fs::path& file : files) check_file(root, file, name, table, findings);
  }
  return findings;
}

}  // namespace tw::layering
