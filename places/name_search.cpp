// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/name_search.h"

#include <algorithm>

#include "places/name_matching.h"

namespace tw {
namespace {

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char soundex_digit(char c) {
  switch (upper_ascii(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return '0';
  }
}

// Calls visit(name, selection) for every row in menu order, headings
// included; stops when visit gives true.
template <typename Visit>
void for_each_row(const Gazetteer& g, Visit visit) {
  for_each_gazetteer_row(g, [&](const GazetteerRow& row) { return visit(row.name, row.selection); });
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper_ascii(x) == upper_ascii(y); });
}

std::size_t common_prefix_ignoring_case(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && upper_ascii(a[n]) == upper_ascii(b[n])) ++n;
  return n;
}

}  // namespace

int soundex_code(std::string_view text, SoundexCode& code) {
  if (text.size() > SOUNDEX_TEXT_CHARS) return -1;
  code = {'?', '0', '0', '0', '\0'};
  if (text.empty()) return 1;
  code[0] = upper_ascii(text[0]);
  char previous = soundex_digit(text[0]);
  std::size_t placed = 1;
  for (std::size_t i = 1; i < text.size() && placed < 4; ++i) {
    char digit = soundex_digit(text[i]);
    if (digit == previous) continue;
    if (digit != '0') code[placed++] = digit;
    previous = digit;  // a vowel separates two equal digits
  }
  return 1;
}

bool sounds_like(std::string_view stored_name, const SoundexCode& code) {
  std::size_t first = 0;
  while (first < stored_name.size() && !is_ascii_letter(stored_name[first])) ++first;
  std::string_view rest = stored_name.substr(first);
  if (rest.empty() || upper_ascii(rest[0]) != code[0]) return false;
  SoundexCode name_code{};
  if (soundex_code(rest, name_code) < 0) return false;
  for (std::size_t i = 1; i <= 3; ++i) {
    if (code[i] == '0') return true;
    if (code[i] != name_code[i]) return false;
  }
  return true;
}

std::vector<SearchResult> collect_sounds_like(const SoundexCode& code, const Gazetteer& g) {
  std::vector<SearchResult> results;
  for_each_row(g, [&](const char* name, PlaceSelection selection) {
    if (sounds_like(name, code)) {
      SearchResult result{name, {}, selection};
      soundex_code(name, result.code);
      results.push_back(result);
    }
    return false;
  });
  return results;
}

void narrow_search_results(std::vector<SearchResult>& results, std::string_view typed) {
  std::size_t k = 1;
  std::size_t i = 0;
  while (results.size() > SEARCH_RESULTS_SHOWN && k < typed.size()) {
    std::string_view name = results[i].name;
    char stored = k < name.size() ? name[k] : '\0';
    if (stored == typed[k]) {
      ++i;
    } else {
      results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (i >= results.size()) {
      i = 0;
      ++k;
    }
  }
}

SearchOutcome search_places(std::string_view typed, const Gazetteer& g) {
  SearchOutcome outcome;
  typed = trimmed_name(typed);
  SoundexCode code{};
  if (soundex_code(typed, code) < 0) return outcome;
  const std::string typed_key = name_key(typed);
  for_each_row(g, [&](const char* name, PlaceSelection selection) {
    if (sounds_like(name, code) || spelt_nearly(typed_key, name_key(name))) {
      SearchResult result{name, {}, selection};
      soundex_code(name, result.code);
      outcome.results.push_back(result);
    }
    return false;
  });
  narrow_search_results(outcome.results, typed);
  outcome.count_after_narrowing = outcome.results.size();

  // The 23 closest; among equally close ones the later found, as the list
  // kept the last ones found before it was ranked.  Then closest first,
  // equally close ones in the order found.
  struct Ranked {
    std::size_t closeness;
    std::size_t found;
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < outcome.results.size(); ++i) {
    ranked.push_back({name_closeness(typed_key, name_key(outcome.results[i].name)), i});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.closeness != b.closeness ? a.closeness < b.closeness : a.found > b.found;
  });
  if (ranked.size() > SEARCH_RESULTS_SHOWN) ranked.resize(SEARCH_RESULTS_SHOWN);
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.closeness != b.closeness ? a.closeness < b.closeness : a.found < b.found;
  });
  std::vector<SearchResult> shown;
  for (const Ranked& r : ranked) shown.push_back(outcome.results[r.found]);
  outcome.results = std::move(shown);
  return outcome;
}

std::string search_result_line(const SearchResult& result, const Gazetteer& g) {
  const PlaceSelection s = result.selection;
  const char* area = "";
  if (s.region_index == g.county_group_count && s.area_index < g.coastal_region_count) {
    area = g.coastal_regions[s.area_index].name;
  } else if (s.region_index < g.county_group_count && s.area_index < g.county_groups[s.region_index].area_count) {
    area = g.county_groups[s.region_index].areas[s.area_index].name;
  }
  return std::string(result.name ? result.name : "") + ", " + area;
}

bool find_place_by_name(std::string_view name, PlaceSelection& found, PlaceKinds kinds, const Gazetteer& g) {
  name = trimmed_name(name);
  if (name.empty()) return false;
  const std::string key = name_key(name);
  enum class Rule { exact, ignoring_case, by_key };
  for (const Rule rule : {Rule::exact, Rule::ignoring_case, Rule::by_key}) {
    bool hit = false;
    for_each_gazetteer_row(g, [&](const GazetteerRow& row) {
      if (is_heading_row(row.name) || (kinds == PlaceKinds::tide_stations && !row.tide_station)) return false;
      const std::string shown = display_place_name(row.name);
      switch (rule) {
        case Rule::exact: hit = name == row.name || name == shown; break;
        case Rule::ignoring_case: hit = equal_ignoring_case(name, row.name) || equal_ignoring_case(name, shown); break;
        case Rule::by_key: hit = !key.empty() && key == name_key(shown); break;
      }
      if (hit) found = row.selection;
      return hit;
    });
    if (hit) return true;
  }
  return false;
}

std::vector<std::string> similar_place_names(std::string_view name, std::size_t limit, PlaceKinds kinds,
                                             const Gazetteer& g) {
  struct Candidate {
    std::string shown;
    std::size_t closeness;
  };
  name = trimmed_name(name);
  if (name.empty()) return {};
  SoundexCode code{};
  soundex_code(name.substr(0, SOUNDEX_TEXT_CHARS), code);
  const std::string key = name_key(name);
  const std::size_t shared_letters = std::min<std::size_t>(3, name.size());
  std::vector<Candidate> candidates;
  for_each_gazetteer_row(g, [&](const GazetteerRow& row) {
    if (is_heading_row(row.name) || (kinds == PlaceKinds::tide_stations && !row.tide_station)) return false;
    std::string shown = display_place_name(row.name);
    const std::string shown_key = name_key(shown);
    const bool alike = sounds_like(row.name, code) || spelt_nearly(key, shown_key) ||
                       common_prefix_ignoring_case(name, shown) >= shared_letters;
    if (!alike) return false;
    for (const Candidate& c : candidates) {
      if (c.shown == shown) return false;
    }
    candidates.push_back({std::move(shown), name_closeness(key, shown_key)});
    return false;
  });
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.closeness < b.closeness; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < candidates.size() && names.size() < limit; ++i) names.push_back(candidates[i].shown);
  return names;
}

}  // namespace tw
