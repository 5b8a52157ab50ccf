// SPDX-License-Identifier: GPL-2.0-or-later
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

// The whole search for a typed text, its blanks at either end dropped: the
// sound-alikes (collect_sounds_like) and the names spelt nearly as typed
// (name_matching.h: "Sany Hook" finds Sandy Hook, "Mt Holly" Mount Holly),
// in menu order; narrowed; then cut to the 23 closest to the typed text
// (name_closeness; of equally close ones the last found stay) and ranked,
// the closest first (equally close ones in menu order, towns and stations
// together).
SearchOutcome search_places(std::string_view typed, const Gazetteer& g = gazetteer);

// The result menu's line: the stored name, ", " and the coastal region's or
// county area's name.
std::string search_result_line(const SearchResult& result, const Gazetteer& g = gazetteer);

// Which places a look-up by name may give.
enum class PlaceKinds { all, tide_stations };

// The first place in menu order (towns of the county groups, then the
// stations of the coastal regions) whose stored name or displayed name
// (display_place_name) is `name` (its blanks at either end dropped); when
// none is, the first whose name matches ignoring the case of ASCII
// letters; then the first with the same name_key (case, punctuation and
// abbreviations aside: "Mt Holly").  Heading rows never match.  False when
// no place matches.
bool find_place_by_name(std::string_view name, PlaceSelection& found, PlaceKinds kinds = PlaceKinds::all,
                        const Gazetteer& g = gazetteer);

// Up to `limit` displayed names of places that are likely what a mistyped
// `name` meant: those that sound like it, are spelt nearly like it, or
// share its first three letters, the closest first (name_closeness, then
// menu order).  Each name is given once.
std::vector<std::string> similar_place_names(std::string_view name, std::size_t limit = 5,
                                             PlaceKinds kinds = PlaceKinds::all, const Gazetteer& g = gazetteer);

}  // namespace tw
