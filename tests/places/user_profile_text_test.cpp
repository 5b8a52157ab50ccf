// SPDX-License-Identifier: GPL-2.0-or-later
#include "places/user_profile_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/printer_names.h"
#include "tests/places/special_place_fixture.h"

namespace tw {
namespace {

const std::string GUIDE = "........NAME........ ##,## ###,## ##\n";

using testing::special_place;

std::string port_of(const ProfileSettings& p) { return p.output_port.data(); }

// A place line: the name padded to its 20 columns, a blank, then `numbers`.
std::string place_line(std::string name, std::string_view numbers) {
  name.resize(20, ' ');
  return name + " " + std::string(numbers) + "\n";
}

TEST(ProfileText, FirstLineForTheCoastalSpecialPlaces) {
  const std::string text = format_profile_text({7, 15, 0}, 46, "LPT1", SpecialPlaces{});
  const std::string first = text.substr(0, text.find('\n'));
  EXPECT_EQ(first, "H P A  46 LPT1        LAT    LON  TimeZone ");
  EXPECT_EQ(first.size(), 43u);
  EXPECT_EQ(text.substr(first.size() + 1), GUIDE);
}

TEST(ProfileText, PlaceLinesFollowTheColumnGuide) {
  SpecialPlaces places;
  add_special_place(places, special_place("Fishing Hole", 4034, 7359, 5));
  add_special_place(places, special_place("12345678901234567890", 3801, 7405, 10));
  const std::string text = format_profile_text({0, 0, 0}, 123, "F0704.DAT", places);
  EXPECT_EQ(text, "A A A 123 F0704.DAT   LAT    LON  TimeZone \n" + GUIDE +
                      "Fishing Hole         40,34  73,59  5\n"
                      "12345678901234567890 38,01  74,05 10\n");
}

TEST(ProfileText, WrittenProfileReadsBackTheSame) {
  SpecialPlaces places;
  for (int i = 0; i < 21; ++i) {
    add_special_place(places, special_place("Hole " + std::to_string(i), static_cast<std::int16_t>(3800 + i),
                                      static_cast<std::int16_t>(7559 - i), static_cast<std::int16_t>(5 + i % 6)));
  }
  const ProfileSettings read = parse_profile_text(format_profile_text({7, 15, 20}, 0, "COM4", places));
  EXPECT_EQ(read.selection.region_index, 7);
  EXPECT_EQ(read.selection.area_index, 15);
  EXPECT_EQ(read.selection.place_index, 20);
  EXPECT_EQ(read.printer_model, 0);
  EXPECT_EQ(port_of(read), "COM4");
  ASSERT_EQ(read.special_places.special_place_count, 21);
  for (int i = 0; i < 21; ++i) {
    const SpecialPlace& a = places.slots[i];
    const SpecialPlace& b = read.special_places.slots[i];
    EXPECT_EQ(b.name_text(), a.name_text());
    EXPECT_EQ(b.latitude, a.latitude) << i;
    EXPECT_EQ(b.longitude, a.longitude) << i;
    EXPECT_EQ(b.time_zone, a.time_zone) << i;
  }
}

TEST(ProfileText, PlaceLinesOutsideTheLimitsAreDropped) {
  const std::string text =
      "A A A  46 LPT1        LAT    LON  TimeZone\n" + GUIDE + place_line("Zone four", "40,34  73,59  4") +
      place_line("Zone five", "40,34  73,59  5") + place_line("Zone ten", "40,34  73,59 10") +
      place_line("Zone eleven", "40,34  73,59 11") + place_line("South of the box", "37,59  74,00  5") +
      place_line("North of the box", "42,01  74,00  5") + place_line("East of the box", "40,00  72,59  5") +
      place_line("West of the box", "40,00  76,01  5") + place_line("Corner", "38,00  76,00  5") +
      place_line("Sixty minutes", "39,60  74,00  5") + place_line("Negative minutes", "40,-1  74,00  5") +
      place_line("Huge degrees", "99999999999,00  74,00  5") + place_line("Missing zone", "40,34  73,59") +
      place_line("Blank before comma", "40 ,34  73,59  5") + place_line("Signed", "+40,34  73,+59 +6");
  const ProfileSettings read = parse_profile_text(text);
  std::vector<std::string> names;
  for (const SpecialPlace& p : read.special_places.in_use()) names.push_back(std::string(p.name_text()));
  EXPECT_EQ(names, (std::vector<std::string>{"Zone five", "Zone ten", "Corner", "Signed"}));
}

TEST(ProfileText, TwentySecondPlaceIsIgnored) {
  std::string text = "A A A  46 LPT1\n" + GUIDE;
  for (int i = 0; i < 22; ++i) text += place_line("Place " + std::to_string(i), "40,34  73,59  5");
  const ProfileSettings read = parse_profile_text(text);
  ASSERT_EQ(read.special_places.special_place_count, 21);
  EXPECT_EQ(read.special_places.slots[20].name_text(), "Place 20");
}

TEST(ProfileText, NamesAreTrimmedAndCleaned) {
  struct Case {
    std::string field;  // padded to the 20 name columns
    std::string name;
  };
  const Case cases[] = {
      {"12345678901234567890", "12345678901234567890"}, {"Short", "Short"},
      {"   Leading blanks", "Leading blanks"},          {"", ""},
      {std::string("Nul\0inside", 10), "Nul"},          {"Tab\there\rand\x1b", "Tab here and"},
      {"Caf\x82 \xdb\xdb", "Caf\x82 \xdb\xdb"},  // code page 437 letters stay
  };
  for (const Case& c : cases) {
    const ProfileSettings read = parse_profile_text("A A A  46 LPT1\n" + place_line(c.field, "40,34  73,59  5"));
    ASSERT_EQ(read.special_places.special_place_count, 1) << c.name;
    EXPECT_EQ(read.special_places.slots[0].name_text(), c.name);
  }
  // Control characters never reach the file, so every place stays on its own line.
  SpecialPlaces places;
  add_special_place(places, special_place("Line\nbreak", 4034, 7359, 5));
  EXPECT_EQ(format_profile_text({0, 0, 0}, 46, "LPT1", places).substr(43 + 1 + GUIDE.size()),
            place_line("Line break", "40,34  73,59  5"));
}

TEST(ProfileText, OutputPortOnlyNamesAPortOrAPrintFileHere) {
  struct Case {
    const char* field;  // what follows the printer model on the first line
    const char* port;
  };
  const Case cases[] = {
      {"LPT1        LAT", "LPT1"},
      {"LPT2", "LPT2"},
      {"LPT3", "LPT3"},
      {"LPT4", "LPT1"},
      {"LPT0", "LPT1"},
      {"COM1", "COM1"},
      {"COM4   ", "COM4"},
      {"COM5", "LPT1"},
      {"F0704.DAT   LAT", "F0704.DAT"},
      {"F1231.DAT", "F1231.DAT"},
      {"F0101.DAT", "F0101.DAT"},
      {"F1301.DAT", "LPT1"},
      {"F0132.DAT", "LPT1"},
      {"F0000.DAT", "LPT1"},
      {"F0704.TXT", "LPT1"},
      {"f0704.dat", "LPT1"},
      {"F704.DAT", "LPT1"},
      {"F../../etc", "LPT1"},
      {"F/tmp/x", "LPT1"},
      {"FILE.DAT", "LPT1"},
      {"LPT1:", "LPT1"},
      {"lpt2", "LPT1"},
      {"CON", "LPT1"},
      {"L", "LPT1"},
      {"Xyz", "LPT1"},
      {"", "LPT1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(port_of(parse_profile_text(std::string("A A A  46 ") + c.field + "\n")), c.port) << '"' << c.field << '"';
  }
  // The port field is 9 characters: a longer text is cut there and then refused.
  EXPECT_EQ(port_of(parse_profile_text("A A A  46 F0704.DATX\n")), "F0704.DAT");
  EXPECT_EQ(port_of(parse_profile_text("A A A  46 COM1XXXXXXX\n")), "LPT1");
  // Writing never puts a refused port into the file.
  EXPECT_EQ(format_profile_text({0, 0, 0}, 46, "../x", SpecialPlaces{}).substr(10, 12), "LPT1        ");
}

TEST(ProfileText, SettingsLineFieldsFallBackOneByOne) {
  struct Case {
    std::string line;
    StoredSelection selection;
    std::int16_t model;
    const char* port;
  };
  const Case cases[] = {
      {"", {0, 0, 0}, 46, "LPT1"},
      {"H", {7, 0, 0}, 46, "LPT1"},
      {"H P", {7, 15, 0}, 46, "LPT1"},
      {"HPA 12 COM2", {7, 15, 0}, 12, "COM2"},           // a blank in the format may match no blank
      {"H \t P   A\t12\tCOM2", {7, 15, 0}, 12, "COM2"},  // ... or any run of white space
      {"H P A", {7, 15, 0}, 46, "LPT1"},
      {"H P A x COM2", {7, 15, 0}, 46, "LPT1"},    // no number: the port is not reached
      {"H P A 124 COM2", {7, 15, 0}, 46, "COM2"},  // one past the last model
      {"H P A 123 COM2", {7, 15, 0}, 123, "COM2"},
      {"H P A -1 COM2", {7, 15, 0}, 46, "COM2"},
      {"H P A 99999999999999999999 COM2", {7, 15, 0}, 46, "COM2"},
      {"H P A +5 COM2", {7, 15, 0}, 5, "COM2"},
      {"H P A 5", {7, 15, 0}, 5, "LPT1"},
      {" P A 5", {-33, 15, 0}, 5, "LPT1"},  // the first character is always the region
      {"a b c 5", {32, 33, 34}, 5, "LPT1"},
  };
  for (const Case& c : cases) {
    const ProfileSettings read = parse_profile_text(c.line + "\n" + GUIDE);
    EXPECT_EQ(read.selection.region_index, c.selection.region_index) << '"' << c.line << '"';
    EXPECT_EQ(read.selection.area_index, c.selection.area_index) << '"' << c.line << '"';
    EXPECT_EQ(read.selection.place_index, c.selection.place_index) << '"' << c.line << '"';
    EXPECT_EQ(read.printer_model, c.model) << '"' << c.line << '"';
    EXPECT_EQ(port_of(read), c.port) << '"' << c.line << '"';
  }
}

TEST(ProfileText, MalformedTextsGiveDefaults) {
  const std::string binary = [] {
    std::string s;
    for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 131 + 7) % 256);
    return s;
  }();
  struct Case {
    const char* what;
    std::string text;
    std::uint16_t places;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"one line feed", "\n", 0},
      {"NUL bytes", std::string(64, '\0'), 0},
      {"binary", binary, 0},
      {"huge first line", std::string(1 << 20, 'A'), 0},
      {"huge place line", "A A A 46 LPT1\n" + std::string(1 << 20, '4') + "\n", 0},
      {"truncated place line", "A A A 46 LPT1\n" + GUIDE + place_line("Fishing Hole", "40,3").substr(0, 25), 0},
      {"name only", "A A A 46 LPT1\n" + GUIDE + "Fishing Hole", 0},
      {"carriage returns", "A A A  46 LPT1\r\n" + GUIDE + place_line("Fishing Hole", "40,34  73,59  5\r"), 1},
      {"no final line feed", "A A A  46 LPT1\n" + GUIDE + place_line("Fishing Hole", "40,34  73,59  5").substr(0, 36),
       1},
  };
  for (const Case& c : cases) {
    const ProfileSettings read = parse_profile_text(c.text);
    EXPECT_EQ(read.special_places.special_place_count, c.places) << c.what;
    EXPECT_TRUE(is_printer_model(read.printer_model)) << c.what;
    EXPECT_TRUE(is_allowed_output_port(port_of(read))) << c.what;
  }
}

TEST(ApplyProfile, ValidatesAndAppliesIntoTheLongLivedRecords) {
  SpecialPlaces profile_places;
  add_special_place(profile_places, special_place("Fishing Hole", 4010, 7420, 6));
  const ProfileSettings read = parse_profile_text(format_profile_text({7, 15, 0}, 12, "COM2", profile_places));

  CurrentSettings settings;
  SpecialPlaces places;
  apply_profile(read, settings, places);
  EXPECT_EQ(selection_of(settings), (PlaceSelection{7, 15, 0}));
  EXPECT_EQ(settings.place_name, places.slots[0].name.data());
  EXPECT_STREQ(settings.area_name, "'Special' Places");
  EXPECT_EQ(settings.printer_model, 12);
  EXPECT_STREQ(settings.output_port.data(), "COM2");

  apply_profile(parse_profile_text("z z z 12 COM2\n"), settings, places);
  EXPECT_EQ(selection_of(settings), (PlaceSelection{0, 0, 0}));
  EXPECT_STREQ(settings.place_name, "Absecon");
  EXPECT_EQ(places.special_place_count, 0);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The system printer's line comes after the column guide, before the places;
// the program reads it back with all 21 places, and a reader of the 1994
// layout ("%20c %d,%d %d,%d %d", as the C library scans it) takes it for no
// place at all, whatever the name, and keeps the model and port of line 1.
TEST(ProfileText, SystemPrinterLineThatOlderReadersSkip) {
  SpecialPlaces places;
  for (int i = 0; i < 21; ++i) {
    add_special_place(places, special_place("Hole " + std::to_string(i), 4000, 7400, 5));
  }
  for (const std::string name : {"Office_Laser", "12,34+74,00+5", "lab-1@host"}) {
    const std::string text = format_profile_text({0, 0, 0}, 56, "LPT2", places, name);
    const std::string third = text.substr(44 + GUIDE.size(), text.find('\n', 44 + GUIDE.size()) - 44 - GUIDE.size());
    EXPECT_EQ(third, "System printer      :" + name);
    char field[21] = {};
    int numbers[5] = {};
    EXPECT_LT(std::sscanf(third.c_str(), "%20c %d,%d %d,%d %d", field, &numbers[0], &numbers[1], &numbers[2],
                          &numbers[3], &numbers[4]),
              6)
        << name;
    const ProfileSettings read = parse_profile_text(text);
    EXPECT_EQ(read.system_printer, name);
    EXPECT_EQ(read.printer_model, 56);
    EXPECT_EQ(port_of(read), "LPT2");
    EXPECT_EQ(read.special_places.special_place_count, 21);
  }
  // Without one the profile is the 1994 layout, and an older profile reads as none.
  EXPECT_EQ(format_profile_text({0, 0, 0}, 46, "LPT1", SpecialPlaces{}, ""),
            format_profile_text({0, 0, 0}, 46, "LPT1", SpecialPlaces{}));
  EXPECT_EQ(parse_profile_text("A A A  46 LPT1\n" + GUIDE).system_printer, "");
}

// A name that could not be a queue's is neither written nor read.
TEST(ProfileText, SystemPrinterNamesOnlyAsQueuesHaveThem) {
  for (const std::string& name : std::vector<std::string>{"two words", "a/b", "quote\"s", "#hash", std::string(128, 'x'), ""}) {
    EXPECT_EQ(parse_profile_text("A A A  46 LPT1\n" + GUIDE + "System printer      :" + name + "\n").system_printer,
              "")
        << name;
    EXPECT_EQ(format_profile_text({0, 0, 0}, 46, "LPT1", SpecialPlaces{}, name).find("System printer"),
              std::string::npos)
        << name;
  }
  EXPECT_EQ(parse_profile_text("A A A  46 LPT1\n" + GUIDE + "System printer      :" + std::string(127, 'x') + "\n")
                .system_printer.size(),
            127u);
}

}  // namespace
}  // namespace tw
