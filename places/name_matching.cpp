// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/name_matching.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tw {

namespace {

// Turns names into normalised keys and measures how far two keys lie apart. name_key splits a name
// into lower-case words and writes out abbreviations; edit_distance counts the edits between two
// texts. name_closeness and spelt_nearly build on that count, the one to rank and the other to
// accept or refuse. Both take keys, not raw names, so callers pass each name through name_key
// first.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Abbreviation {
  std::string_view short_form, word;
};
constexpr std::array<Abbreviation, 7> ABBREVIATIONS = {{
    {"mt", "mount"},
    {"pt", "point"},
    {"hts", "heights"},
    {"bch", "beach"},
    {"st", "saint"},
    {"ft", "fort"},
    {"twp", "township"},
}};

// Only a whole word is replaced, so "st" becomes "saint" while "stone" stays; the word must
// already be lower-case.
std::string_view written_out(std::string_view word) {
  for (const Abbreviation& a : ABBREVIATIONS) {
    if (word == a.short_form) return a.word;
  }
  return word;
}

}  // namespace

std::string_view trimmed_name(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string name_key(std::string_view name) {
  std::string key;
  std::string word;
  const auto end_word = [&] {
    // Runs of separators and separators at the start end an empty word, so the key gets no doubled
    // or leading blank.
    if (word.empty()) return;
    if (!key.empty()) key += ' ';
    key += written_out(word);
    word.clear();
  };
  for (const char c : name) {
    if (is_word_char(c)) {
      word += lower_ascii(c);
    } else {
      end_word();
    }
  }
  end_word();
  return key;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the dynamic programme: the one before the previous one
  // holds what a swap of two neighbours builds on.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // The rows rotate: row i becomes previous, row i-1 becomes before, and the oldest storage is
    // overwritten next.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::size_t name_closeness(std::string_view typed_key, std::string_view name_key) {
  const std::size_t whole = edit_distance(typed_key, name_key);
  if (name_key.size() <= typed_key.size()) return whole;
  // For "tren" and "trenton" the whole distance is 3, but the first four letters match, giving 0 +
  // 1 = 1.
  const std::size_t begun = edit_distance(typed_key, name_key.substr(0, typed_key.size())) + 1;
  return std::min(whole, begun);
}

std::size_t forgiven_misspellings(std::string_view typed_key) {
  if (typed_key.size() < 4) return 0;
  return typed_key.size() < 8 ? 1 : 2;
}

bool spelt_nearly(std::string_view typed_key, std::string_view name_key) {
  if (typed_key.empty()) return false;
  const std::size_t limit = forgiven_misspellings(typed_key);
  // A distance is at least the difference in length, so a larger gap settles the answer without
  // the table.
  const std::size_t length_gap =
      typed_key.size() > name_key.size() ? typed_key.size() - name_key.size() : name_key.size() - typed_key.size();
  return length_gap <= limit && edit_distance(typed_key, name_key) <= limit;
}

}  // namespace tw
