// Finding gazetteer places by name: the sound-alike search behind the
// "Search DataBase" dialog, and exact look-ups by name for the tools.
// Special places are never searched.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "places/gazetteer.h"

namespace tw {

// A Soundex code: the text's first character upper-cased, then three digits
// "0" to "6", and a NUL.
using SoundexCode = std::array<char, 5>;

inline constexpr std::size_t SOUNDEX_TEXT_CHARS = 30;  // longest text soundex_code codes
inline constexpr std::size_t SEARCH_RESULTS_SHOWN = 23;
inline constexpr std::size_t SEARCH_TEXT_CHARS = 20;

// Codes `text` into `code`: gives 1, or -1 (code untouched) when the text is
// longer than 30 characters.  Trenton gives T653, Coney Island C524, Kill
// K400, Bay B000, Pfister P236.  An empty text codes as "?000".
int soundex_code(std::string_view text, SoundexCode& code);

// True when the stored name, coded from its first letter on (so "#Kill Van
// Kull ..." is coded from "Kill"), agrees with `code` in its letter and in
// every digit up to the first "0" of `code`: a short search text thus
// matches every name whose code begins the same way.
bool sounds_like(std::string_view stored_name, const SoundexCode& code);

// One name found: its stored text and the selection that designates it (a
// town: county group, county area and town; a station: the coastal row,
// the region and the station).
struct SearchResult {
  const char* name = nullptr;
  SoundexCode code{};
  PlaceSelection selection;
};

// Every town (groups, areas, towns in order) and then every station row
// (headings included) whose name sounds like `code`, in that order.
std::vector<SearchResult> collect_sounds_like(const SoundexCode& code, const Gazetteer& g = gazetteer);

// Narrows a long result list by the typed letters: while more than 23
// entries remain, compares character k of `typed` with character k of
// each entry's stored name (exact, case-sensitive; k from 1 and growing by
// one after every full pass, while k is less than the typed length) and
// removes the entries that differ.  Stops as soon as 23 remain, even in the
// middle of a pass.
void narrow_search_results(std::vector<SearchResult>& results, std::string_view typed);

struct SearchOutcome {
  std::vector<SearchResult> results;  // at most 23: the last ones found
  std::size_t count_after_narrowing = 0;

  // More were found than are shown (the result menu shows " More! ").
  bool more() const { return count_after_narrowing > SEARCH_RESULTS_SHOWN; }
};

// The whole search for a typed text: code, collect, narrow, keep the last 23.
SearchOutcome search_places(std::string_view typed, const Gazetteer& g = gazetteer);

// The result menu's line: the stored name, ", " and the coastal region's or
// county area's name.
std::string search_result_line(const SearchResult& result, const Gazetteer& g = gazetteer);

// The first place in menu order (towns of the county groups, then the
// stations of the coastal regions) whose stored name or displayed name
// (display_place_name) is `name`; when none is, the first whose name
// matches ignoring the case of ASCII letters.  Heading rows never match.
// False when no place matches.
bool find_place_by_name(std::string_view name, PlaceSelection& found, const Gazetteer& g = gazetteer);

// Up to `limit` displayed names of places that are likely what a mistyped
// `name` meant: first those whose Soundex code equals the name's, then
// those that sound like it or share its first three letters, ordered by
// how many leading letters they share with it (ignoring case) and then by
// menu order.  Each name is given once.
std::vector<std::string> similar_place_names(std::string_view name, std::size_t limit = 5,
                                             const Gazetteer& g = gazetteer);

}  // namespace tw
