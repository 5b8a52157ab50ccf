// SPDX-License-Identifier: GPL-2.0-or-later
// Build step: turns the gazetteer's data files into the constant tables of
// the program, checking every limit the menus and the search rely on.  A data
// file that breaks a rule fails the build with "file:line: rule" messages and
// leaves no output behind.
//
//   gazetteer_gen COASTAL_REGIONS TIDE_STATIONS COUNTY_GROUPS TOWNS OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/gazetteer_source.h"
#include "tools/generated_file.h"

namespace {

constexpr std::size_t MESSAGES_SHOWN = 25;

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::gazetteer_gen;
  if (argc != 6) {
    std::cerr << "usage: gazetteer_gen COASTAL_REGIONS TIDE_STATIONS COUNTY_GROUPS TOWNS OUTPUT\n";
    return 2;
  }
  const std::string output = argv[5];
  std::remove(output.c_str());  // a failed run must not leave an older table looking current

  DataFiles files{{argv[1], {}}, {argv[2], {}}, {argv[3], {}}, {argv[4], {}}};
  for (DataFile* file : {&files.coastal_regions, &files.tide_stations, &files.county_groups, &files.towns}) {
    if (!read_file(file->path, file->text)) {
      std::cerr << file->path << ": cannot be read\n";
      return 1;
    }
  }

  GazetteerSource source;
  std::vector<std::string> errors;
  if (!load_gazetteer_source(files, source, errors)) {
    for (std::size_t i = 0; i < errors.size() && i < MESSAGES_SHOWN; ++i) std::cerr << errors[i] << '\n';
    if (errors.size() > MESSAGES_SHOWN) std::cerr << "... and " << errors.size() - MESSAGES_SHOWN << " more\n";
    std::cerr << "gazetteer_gen: the data files break the gazetteer's rules; no tables written\n";
    return 1;
  }
  if (!tw::generators::write_generated_file(output, emit_gazetteer_tables(source))) {
    std::cerr << output << ": cannot be written\n";
    return 1;
  }
  return 0;
}
