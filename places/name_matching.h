// SPDX-License-Identifier: GPL-2.0-or-later
// How close a typed name is to a place's name: the comparison behind the
// name search's ranking and the command line's look-ups.  Names are
// compared as people type them: blanks at either end do not count, nor does
// case, punctuation or the spacing between words, and the usual
// abbreviations stand for their words (Mt Holly is Mount Holly, and Pt
// Pleasant Beach is Point Pleasant Bch).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// `text` without the blanks (spaces, tabs) at its ends.
std::string_view trimmed_name(std::string_view text);

// The form names are compared in: lower-case words of letters and digits
// joined by one blank, each abbreviation written out (mt mount, pt point,
// hts heights, bch beach, st saint, ft fort, twp township).  "Pt.  Pleasant
// Bch" and "point pleasant beach" have the same key.
std::string name_key(std::string_view name);

// The edit distance of two texts: the fewest insertions, deletions,
// substitutions and swaps of two neighbouring characters that turn one into
// the other (optimal string alignment).
std::size_t edit_distance(std::string_view a, std::string_view b);

// How far a name's key lies from the typed key: the edit distance of the
// whole keys, or of the typed key and the name's beginning as long as it
// plus one (a name begun and misspelt is near, yet behind a whole name
// typed as closely).  Smaller is closer; 0 is the same name.
std::size_t name_closeness(std::string_view typed_key, std::string_view name_key);

// The misspellings a typed key of this length forgives: none below 4
// characters, one up to 7, two from 8 on.
std::size_t forgiven_misspellings(std::string_view typed_key);

// True when the name's key is the typed key but for the misspellings its
// length forgives (the whole keys compared); never for an empty typed key.
bool spelt_nearly(std::string_view typed_key, std::string_view name_key);

}  // namespace tw
