// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/name_matching.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Checks how typed names are compared with stored ones. A name is first reduced to a key of
// lower-case words with abbreviations written out, then keys are compared by edit distance, and
// the closeness value ranks candidates, lower being better.
TEST(NameMatching, KeysComparePeoplesSpellings) {
  struct Case {
    const char* name;
    const char* key;
  };
  // Punctuation counts as a gap between words, so "Passaic,Gregory" becomes two words, and runs of
  // blanks shrink to one. A name of dots alone leaves an empty key.
  const Case cases[] = {
      {"Pt Pleasant Beach", "point pleasant beach"},
      {"  Point  Pleasant Bch ", "point pleasant beach"},
      {"Mt Holly", "mount holly"},
      {"St. George", "saint george"},
      {"Seaside Hts Harbor", "seaside heights harbor"},
      {"Barnegat Twp", "barnegat township"},
      {"Ft Lee", "fort lee"},
      {"Passaic,Gregory Av br", "passaic gregory av br"},
      {".   Constable Hook", "constable hook"},
      {"#Kill Van Kull ...", "kill van kull"},
      {"Stafford", "stafford"},  // only whole words are abbreviations
      {"....................", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(name_key(c.name), c.key) << c.name;
  EXPECT_EQ(trimmed_name(" \tSandy Hook  "), "Sandy Hook");
}

TEST(NameMatching, DistancesAndWhatTheyForgive) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  // "kitten" becomes "sitting" by two replaced letters and one added, hence 3. A swap of
  // neighbours costs 1, not two replacements.
  const Case cases[] = {
      {"sandy hook", "sandy hook", 0}, {"sany hook", "sandy hook", 1}, {"sandy hok", "sandy hook", 1},
      {"snady hook", "sandy hook", 1},  // two neighbours swapped
      {"barnagat inlet", "barnegat inlet", 1}, {"", "bay", 3}, {"kitten", "sitting", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    // The distance must not depend on argument order.
    EXPECT_EQ(edit_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
  EXPECT_TRUE(spelt_nearly("sany hook", "sandy hook"));
  EXPECT_TRUE(spelt_nearly("barnagat inlet", "barnegat inlet"));
  EXPECT_FALSE(spelt_nearly("bay", "bat"));  // three letters forgive nothing
  EXPECT_FALSE(spelt_nearly("", ""));
  // A name begun and misspelt is close, behind the whole name typed as closely.
  EXPECT_EQ(name_closeness("barnagat", "barnegat"), 1u);
  // One wrong letter costs 1, and matching only the beginning of the longer name adds 1.
  EXPECT_EQ(name_closeness("barnagat", "barnegat inlet"), 2u);
  EXPECT_LT(name_closeness("barnagat inlet", "barnegat inlet"), name_closeness("barnagat inlet", "barnegat light"));
}

}  // namespace
}  // namespace tw
