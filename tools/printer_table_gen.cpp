// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time generator of the printer model table.
//
//   printer_table_gen data/printers.txt out.cpp
//
// Reads the readable table of printer definitions and models (notation in
// data/PRINTERS.md), checks it — 124 models named as in the printer menu and
// in its order, every definition with a unique driver id from 1 to 137, sane
// packing parameters, only known tokens in the templates — and writes the
// constant table of printing/printer_table.h as C++ source.  Any fault stops
// the build with the line it was found on.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/printer_names.h"

namespace {

constexpr int SLOT_COUNT = 9;
constexpr std::array<std::string_view, SLOT_COUNT> SLOT_NAMES = {
    "job_start", "job_end", "graphics_start", "graphics_end", "line_header",
    "line_end",  "page_end", "page_offset",   "reset",
};
constexpr std::array<std::string_view, 10> PARAMETER_NAMES = {
    "ink_colours", "reverse_bits",  "shift_left",    "or_mask", "add_value",
    "escape_byte", "bits_per_byte", "rows_per_pass", "dpi_x",   "dpi_y",
};
constexpr int MAX_DRIVER_ID = 137;
constexpr std::uint8_t TEMPLATE_END = 0xFF;

struct Definition {
  std::string key;
  bool family = false;
  int id = 0;
  int line = 0;
  std::optional<std::array<long, 10>> parameters;
  std::array<std::vector<std::uint8_t>, SLOT_COUNT> templates;
};

struct Model {
  std::string name;
  std::string definition;
  int line = 0;
};

class Failure {
 public:
  Failure(int line, std::string message) : line_(line), message_(std::move(message)) {}
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// A line split into words; a quoted run is one word that keeps its quotes.
// A '#' outside quotes starts a comment.
std::vector<std::string> split_words(const std::string& text, int line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string::npos) throw Failure(line, "unterminated quoted run");
      words.push_back(text.substr(i, close - i + 1));
      i = close + 1;
    } else {
      std::size_t end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') ++end;
      words.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

long parse_number(const std::string& word, int line) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
    throw Failure(line, "expected a decimal number, found '" + word + "'");
  return std::stol(word);
}

// Template items: hex byte pairs, quoted runs, and <..> tokens.
std::vector<std::uint8_t> parse_items(const std::vector<std::string>& words, std::size_t first, int line) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t w = first; w < words.size(); ++w) {
    const std::string& item = words[w];
    if (item.front() == '"') {
      bytes.insert(bytes.end(), item.begin() + 1, item.end() - 1);
    } else if (item.front() == '<') {
      if (item.size() < 3 || item.back() != '>') throw Failure(line, "malformed token '" + item + "'");
      bytes.insert(bytes.end(), item.begin(), item.end());
    } else if (item.size() == 2 && hex_value(item[0]) >= 0 && hex_value(item[1]) >= 0) {
      bytes.push_back(static_cast<std::uint8_t>(hex_value(item[0]) * 16 + hex_value(item[1])));
    } else {
      throw Failure(line, "not a template item: '" + item + "'");
    }
  }
  return bytes;
}

char upper(std::uint8_t c) { return static_cast<char>(std::toupper(c)); }

bool known_format(char f) {
  return f == '0' || f == '>' || f == 'A' || (f >= '1' && f <= '5') || f == 'C' || f == 'L' || f == 'H' || f == 'F';
}

// Every token must be one the engine can expand: a value letter and a known
// format character, or S, T, Z alone, closed by '>' at once.
void check_tokens(const std::vector<std::uint8_t>& text, int line, std::string_view slot) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == TEMPLATE_END) throw Failure(line, std::string(slot) + ": the byte FF ends a template");
    if (text[i] != '<') continue;
    if (i + 2 >= text.size()) throw Failure(line, std::string(slot) + ": token not closed");
    const char letter = upper(text[i + 1]);
    if (letter == 'S' || letter == 'T' || letter == 'Z') {
      if (text[i + 2] != '>') throw Failure(line, std::string(slot) + ": <" + letter + "> takes no format");
      i += 2;
      continue;
    }
    const char format = upper(text[i + 2]);
    if (!known_format(format))
      throw Failure(line, std::string(slot) + ": unknown format character '" + format + "' in a token");
    if (format == '>') {
      i += 2;
    } else {
      if (i + 3 >= text.size() || text[i + 3] != '>') throw Failure(line, std::string(slot) + ": token not closed");
      i += 3;
    }
  }
}

void check_parameters(const Definition& d) {
  const auto& p = *d.parameters;
  for (std::size_t k = 0; k < 8; ++k)
    if (p[k] > 255) throw Failure(d.line, std::string(PARAMETER_NAMES[k]) + " does not fit a byte");
  if (p[0] != 2 && p[0] != 8 && p[0] != 16) throw Failure(d.line, "ink_colours must be 2, 8 or 16");
  if (p[6] < 6 || p[6] > 8) throw Failure(d.line, "bits_per_byte must be 6, 7 or 8");
  const std::set<long> heads = {1, 6, 7, 8, 16, 24};
  if (heads.count(p[7]) == 0) throw Failure(d.line, "rows_per_pass must be 1, 6, 7, 8, 16 or 24");
  if (p[7] == 1 && p[6] != 8) throw Failure(d.line, "raster printers take 8 dots per byte");
  if (p[8] < 1 || p[8] > 65535 || p[9] < 1 || p[9] > 65535) throw Failure(d.line, "dpi must be 1 to 65535");
  if (p[0] == 8 && p[7] == 1) throw Failure(d.line, "ribbon colours need a column printer");
}

int slot_index(const std::string& word) {
  for (int s = 0; s < SLOT_COUNT; ++s)
    if (SLOT_NAMES[static_cast<std::size_t>(s)] == word) return s;
  return -1;
}

int parameter_index(const std::string& word) {
  for (std::size_t k = 0; k < PARAMETER_NAMES.size(); ++k)
    if (PARAMETER_NAMES[k] == word) return static_cast<int>(k);
  return -1;
}

class TableReader {
 public:
  void read(std::istream& in) {
    std::string text;
    int line = 0;
    Definition* current = nullptr;
    while (std::getline(in, text)) {
      ++line;
      const auto words = split_words(text, line);
      if (words.empty()) continue;
      const bool indented = text[0] == ' ' || text[0] == '\t';
      if (!indented) {
        current = start_block(words, line);
      } else {
        if (current == nullptr) throw Failure(line, "indented line outside a block");
        block_line(*current, words, line);
      }
    }
  }

  void check() const {
    if (models_.size() != tw::printer_model_names.size())
      throw Failure(0, "the table needs " + std::to_string(tw::printer_model_names.size()) + " models, found " +
                           std::to_string(models_.size()));
    std::set<std::string> used;
    for (std::size_t i = 0; i < models_.size(); ++i) {
      const Model& m = models_[i];
      if (m.name != tw::printer_model_names[i])
        throw Failure(m.line, "model " + std::to_string(i) + " must be \"" + std::string(tw::printer_model_names[i]) + "\"");
      if (m.name.size() > tw::PRINTER_NAME_CHARS) throw Failure(m.line, "name longer than 24 characters");
      const Definition* d = lookup(m.definition);
      if (d == nullptr || d->family) throw Failure(m.line, "no definition '" + m.definition + "'");
      used.insert(m.definition);
    }
    std::map<int, std::string> ids;
    for (const Definition& d : definitions_) {
      if (d.family) continue;
      if (used.count(d.key) == 0) throw Failure(d.line, "definition '" + d.key + "' is used by no model");
      if (d.id < 1 || d.id > MAX_DRIVER_ID) throw Failure(d.line, "driver id must be 1 to 137");
      if (!ids.emplace(d.id, d.key).second) throw Failure(d.line, "driver id " + std::to_string(d.id) + " used twice");
      if (!d.parameters) throw Failure(d.line, "definition without params");
      check_parameters(d);
      for (int s = 0; s < SLOT_COUNT; ++s)
        check_tokens(d.templates[static_cast<std::size_t>(s)], d.line, SLOT_NAMES[static_cast<std::size_t>(s)]);
    }
  }

  void write(std::ostream& out) const {
    out << "// Generated from data/printers.txt by tools/printer_table_gen.  Do not edit.\n"
           "#include \"printing/printer_table.h\"\n\nnamespace tw {\nnamespace {\n\n";
    for (const Definition& d : definitions_) {
      if (d.family) continue;
      std::vector<std::uint8_t> block;
      for (const auto& t : d.templates) {
        block.insert(block.end(), t.begin(), t.end());
        block.push_back(TEMPLATE_END);
      }
      out << "constexpr std::uint8_t templates_" << d.id << "[] = {";
      for (std::size_t i = 0; i < block.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ");
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", block[i]);
        out << hex;
      }
      const auto& p = *d.parameters;
      out << "\n};\nconstexpr PrinterDefinition definition_" << d.id << " = {templates_" << d.id << ", " << d.id
          << ", " << block.size() << ", 16, {";
      for (std::size_t k = 0; k < p.size(); ++k) out << (k ? ", " : "") << p[k];
      out << "}};  // " << d.key << "\n\n";
    }
    out << "}  // namespace\n\nconst std::array<PrinterModel, PRINTER_MODEL_COUNT> printer_models = {{\n";
    for (const Model& m : models_) {
      std::string padded = m.name;
      padded.resize(tw::PRINTER_NAME_CHARS, ' ');
      out << "    {\"" << padded << "\", &definition_" << lookup(m.definition)->id << "},\n";
    }
    out << "}};\n\n}  // namespace tw\n";
  }

 private:
  Definition* start_block(const std::vector<std::string>& words, int line) {
    const std::string& kind = words[0];
    if (kind == "family" || kind == "definition") {
      if (words.size() < 2) throw Failure(line, kind + " needs a name");
      if (lookup(words[1]) != nullptr) throw Failure(line, "'" + words[1] + "' defined twice");
      Definition d;
      d.key = words[1];
      d.family = kind == "family";
      d.line = line;
      std::size_t next = 2;
      if (!d.family) {
        if (words.size() < 4 || words[2] != "id") throw Failure(line, "definition needs 'id N'");
        d.id = static_cast<int>(parse_number(words[3], line));
        next = 4;
      }
      if (next != words.size()) throw Failure(line, "unexpected words after the block head");
      definitions_.push_back(std::move(d));
      return &definitions_.back();
    }
    if (kind == "model") {
      if (words.size() < 3 || words[1].front() != '"') throw Failure(line, "model needs a quoted name");
      Model m;
      m.name = words[1].substr(1, words[1].size() - 2);
      m.line = line;
      if (words[2] != "id") {
        if (words.size() != 3) throw Failure(line, "model \"NAME\" DEFINITION takes nothing more");
        m.definition = words[2];
        models_.push_back(std::move(m));
        return nullptr;  // a shared definition is not changed by its models: no lines may follow
      }
      // A model with a definition of its own.
      if (words.size() != 4 && !(words.size() == 6 && words[4] == "like"))
        throw Failure(line, "model \"NAME\" id N [like NAME]");
      Definition d;
      d.key = "model " + m.name;  // model names hold blanks, so this never meets a family's name
      d.id = static_cast<int>(parse_number(words[3], line));
      d.line = line;
      if (words.size() == 6) copy_from(d, words[5], line);
      m.definition = d.key;
      models_.push_back(std::move(m));
      definitions_.push_back(std::move(d));
      return &definitions_.back();
    }
    throw Failure(line, "unknown block '" + kind + "'");
  }

  void block_line(Definition& d, const std::vector<std::string>& words, int line) {
    const std::string& key = words[0];
    if (key == "like") {
      if (words.size() != 2) throw Failure(line, "like NAME");
      copy_from(d, words[1], line);
    } else if (key == "params") {
      if (words.size() != 11) throw Failure(line, "params takes ten numbers");
      std::array<long, 10> p{};
      for (std::size_t k = 0; k < 10; ++k) p[k] = parse_number(words[k + 1], line);
      d.parameters = p;
    } else if (const int k = parameter_index(key); k >= 0) {
      if (!d.parameters) throw Failure(line, "set params before changing one of them");
      if (words.size() != 2) throw Failure(line, key + " takes one number");
      (*d.parameters)[static_cast<std::size_t>(k)] = parse_number(words[1], line);
    } else if (const int s = slot_index(key); s >= 0) {
      d.templates[static_cast<std::size_t>(s)] = parse_items(words, 1, line);
    } else {
      throw Failure(line, "unknown line '" + key + "'");
    }
  }

  void copy_from(Definition& d, const std::string& base_key, int line) {
    const Definition* base = lookup(base_key);
    if (base == nullptr) throw Failure(line, "like: no earlier family or definition '" + base_key + "'");
    d.parameters = base->parameters;
    d.templates = base->templates;
  }

  const Definition* lookup(const std::string& key) const {
    for (const Definition& d : definitions_)
      if (d.key == key) return &d;
    return nullptr;
  }

  std::deque<Definition> definitions_;  // stable addresses: a block is filled through a pointer
  std::vector<Model> models_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: printer_table_gen printers.txt out.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  TableReader table;
  try {
    table.read(in);
    table.check();
  } catch (const Failure& f) {
    std::cerr << argv[1] << ":" << f.line() << ": " << f.message() << "\n";
    return 1;
  }
  std::ostringstream text;
  table.write(text);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text.str();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
