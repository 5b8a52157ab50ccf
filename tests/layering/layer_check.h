// SPDX-License-Identifier: GPL-2.0-or-later
// The layering check: every #include "folder/file" of every source file
// against the table of layers (layers.txt at the top of the tree).
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw::layering {

// The table: each layered folder's height (0 the lowest) and the folders
// above every layer (tests, benchmarks).
struct LayerTable {
  std::map<std::string, int> height;
  std::set<std::string> unlayered;
  std::string error;  // what is wrong with the table's text; empty when it reads
};

// Reads the table's text: lines from the top layer down, each the folders
// of one layer separated by blanks; a line "* A B" names unlayered folders;
// '#' starts a comment.  A folder named twice is an error.
LayerTable parse_layer_table(std::string_view text);

// One include against the order, or a folder the table does not know.
struct Finding {
  std::string file;     // relative to the tree's root
  int line = 0;         // from 1; 0 for a finding about a whole folder
  std::string message;  // "file:line: ..." as a compiler would say it
};

// Every finding in the tree at `root`.  Each top-level folder is either in
// the table (its files are checked), a build tree (it holds CMakeCache.txt;
// skipped, as are folders whose names start with a dot), or one without
// source files; any other is a finding.  An include is checked when its
// first path component names a folder of the table: it must be the file's
// own folder, or a layer below the file's; unlayered folders may include
// anything and are included by none.  Other includes (generated tables,
// headers beside the file) are left alone.
std::vector<Finding> check_tree(const std::filesystem::path& root, const LayerTable& table);

}  // namespace tw::layering
