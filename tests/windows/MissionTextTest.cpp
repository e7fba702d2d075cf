// The mission text file: its four searches with their tolerances, a mission's entry, and the
// sample file, every search kept inside its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WorldFile.h"
#include "tools/sample/SampleBaggage.h"
#include "windows/MissionText.h"

namespace {

using missiontext::CMissionText;
using missiontext::MissionEntry;

// The text in a buffer of exactly its size, with no terminating zero, as the file is read.
struct Text {
  // Copies exactly the string's bytes, so a search that reads beyond size() leaves the vector's
  // elements instead of meeting a convenient zero.
  explicit Text(const std::string& s) : bytes(s.begin(), s.end()) {}
  // An empty text is passed as a null pointer with size 0, so the "" cases also cover a null
  // buffer.
  const uint8_t* data() const { return bytes.empty() ? nullptr : bytes.data(); }
  int32_t size() const { return static_cast<int32_t>(bytes.size()); }
  std::vector<uint8_t> bytes;
};

// Gives the offset just behind the matched section name, or 0 when there is no match.
int32_t Section(const std::string& s, const char* name) {
  Text t(s);
  return missiontext::FindTextSection(t.data(), t.size(), name);
}
// The output starts as "stale", so a case that expects "" also proves that a failed search clears
// the caller's string rather than leaving it alone.
std::string Line(const std::string& s, const char* key, int32_t start = 0) {
  Text t(s);
  std::string out = "stale";
  missiontext::ReadTextKeyString(t.data(), t.size(), start, key, out);
  return out;
}
// As with Line, the "stale" start shows that a block that is missing or has no end empties the
// output.
std::string Block(const std::string& s, const char* key, int32_t start = 0) {
  Text t(s);
  std::string out = "stale";
  missiontext::ReadTextKeyList(t.data(), t.size(), start, key, out);
  return out;
}
// There is no separate sign of failure here: a missing key and a value of 0 both come back as 0.
int32_t Number(const std::string& s, const char* key, int32_t start = 0) {
  Text t(s);
  return missiontext::ReadTextKeyInt(t.data(), t.size(), start, key);
}

// A hit lies behind the bracket and the name, so it can't be 0 and 0 is free to mean "not found".
// In "[D01][A05]" the second bracket is at 5, the name fills 6 to 8, and the result is 9. The
// closing bracket is not required, which is why "[A05" and "[A052" both match "A05".
TEST(MissionTextSearch, FindsSectionsByAPrefixIgnoringCase) {
  struct Case {
    const char* text;
    const char* name;
    int32_t offset;
  } cases[] = {
      {"[A05]\n", "A05", 4},
      {"[a05]\n", "A05", 4},            // lower case
      {"x[A052\n", "A05", 5},            // a prefix of what follows
      {"[A05", "A05", 4},
      {"A05", "A05", 0},                 // the text not longer than the name
      {"[[A05]", "A05", 0},              // after a bracket that does not match, its next character is skipped
      {"[D01][A05]", "A05", 9},
      {"no sections", "A05", 0},
      {"", "A05", 0},
      {"[A05]", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Section(c.text, c.name), c.offset) << c.text;
  // The size claims ten bytes although the pointer is null, so the search has to test the pointer
  // itself and not rely on the size.
  EXPECT_EQ(missiontext::FindTextSection(nullptr, 10, "A05"), 0);
}

// A key may have at most one blank before its "=", and one blank after it is dropped. Further
// blanks belong to the value: "=  Cape" gives " Cape". The value runs up to the line feed, so a CR
// before it stays in.
TEST(MissionTextSearch, ReadsLineValuesWithTheirBlanksAndLineEnds) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"Mission_Name = The Cape\r\nNext = 1\n", "Mission_Name", "The Cape\r"},  // CR LF keeps its CR
      {"Mission_Name=Cape\n", "Mission_Name", "Cape"},
      {"Mission_Name =  Cape\n", "Mission_Name", " Cape"},
      {"Mission_Name  = Cape\n", "Mission_Name", ""},  // two blanks before "=": not this key
      {"Mission_Name\nMission_Name = Cape\n", "Mission_Name", "Cape"},  // a candidate without "=" is skipped
      {"xxMission_Name = Cape\n", "Mission_Name", "Cape"},  // at any position
      {"Mission_Name = \nMore = 1\n", "Mission_Name", ""},
      {"Mission_Name = Cape", "Mission_Name", "Cape"},  // the last line without a line feed ends at the end
      {"Mission_Name =", "Mission_Name", ""},
      {"Mission_Nam", "Mission_Name", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.text, c.key), c.value) << c.text;
}

// The value is the text between the braces less its last character. With CR LF files that removes
// only the LF before "}", so "Two\r\n}" ends as "Two\r"; in "{Sunk}" it costs a letter and leaves
// "Sun". A line end right after "{" is not part of the value. Without a closing brace there is no
// value at all.
TEST(MissionTextSearch, ReadsBlocksLessTheCharacterBeforeTheirEnd) {
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"Mission_Text\r\n{\r\nOne\r\nTwo\r\n}\r\n", "One\r\nTwo\r"},
      {"Mission_Text{Sunk}", "Sun"},
      {"Mission_Text\n{Sunk}", "Sun"},
      {"Mission_Text{}", ""},
      {"Mission_Text{no end", ""},
      {"Mission_Text = line\nMission_Text{Yes}", "Ye"},  // the line form is no block
      {"Mission_Text", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Block(c.text, "Mission_Text"), c.value) << c.text;
}

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// digit, so "  12x" gives 12. Text without digits gives 0, and 99999999999 is held at the largest
// int32_t, 2147483647.
TEST(MissionTextSearch, ReadsIntegersAsTheConversionDoes) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"Number = 7\n", 7},   {"Number = -3\n", -3}, {"Number =  12x\n", 12}, {"Number = x\n", 0},
      {"Number = \n", 0},    {"Number\n", 0},       {"Number = +4", 4},      {"Number = 99999999999\n", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.text, "Number"), c.value) << c.text;
}

// The start offset is the only tie between a key and its section; the search does not stop at the
// next bracket. A caller that needs a section's own value must therefore check where the section
// ends.
TEST(MissionTextSearch, KeysAreFoundFromTheStartOnIntoLaterSections) {
  const std::string text = "[A01]\nMission_Name = First\n[A02]\nMission_Name = Second\n[A03]\nNumber = 2\n[A04]\nMission_Name = Fourth\n";
  EXPECT_EQ(Line(text, "Mission_Name", Section(text, "A02")), "Second");
  EXPECT_EQ(Line(text, "Mission_Name", Section(text, "A03")), "Fourth") << "a missing key is taken from a later section";
  EXPECT_EQ(Line(text, "Mission_Name", Section(text, "A09")), "First") << "no section: from the start";
  // 1000 lies beyond the end of this text, and such a start finds nothing instead of reading
  // outside the buffer.
  EXPECT_EQ(Line(text, "Mission_Name", 1000), "");
}

// The line value has 20000 characters and the block 19999 after losing its last one. Both exceed
// the limit, so both come back with the same size, one less than the working buffer.
TEST(MissionTextSearch, AValueLongerThanTheWorkingBufferIsCut) {
  const std::string longLine(20000, 'w');
  EXPECT_EQ(Line("Mission_Name = " + longLine + "\n", "Mission_Name").size(), missiontext::kWorkingBufferBytes - 1);
  EXPECT_EQ(Block("Mission_Text{" + longLine + "}", "Mission_Text").size(), missiontext::kWorkingBufferBytes - 1);
}

// --- The file and a mission's entry ------------------------------------------------------

bool Load(CMissionText& file, const std::string& text) { return file.LoadFromBytes(std::vector<uint8_t>(text.begin(), text.end())); }

// The version is read with the same key search as any number, so its tolerances decide what is
// accepted. "Version  = 1" has two blanks, is not recognised, reads as 0 and passes, as does a
// file with no version or no bytes.
TEST(MissionTextFile, IsRejectedUnlessItsVersionIsZero) {
  struct Case {
    const char* header;
    bool accepted;
  } cases[] = {
      {"[Header]\nVersion = 1\n", false},
      {"[Header]\nVersion=1\n", false},
      {"[Header]\nVersion =  1\n", false},
      {"[Header]\nVersion  = 1\n", true},  // not found: reads 0
      {"[Header]\nVersion = 0\n", true},
      {"[Header]\nCount_A = 3\n", true},  // no version
      {"", true},
  };
  // Each case has its own object, so IsLoaded can't report a file accepted by an earlier case.
  for (const Case& c : cases) {
    CMissionText file;
    EXPECT_EQ(Load(file, c.header), c.accepted) << c.header;
    EXPECT_EQ(file.IsLoaded(), c.accepted) << "a rejected file is not kept";
  }
  // The four counts come back in the order A, D, NP, SP, the same order as the side numbers given
  // to ReadMission.
  CMissionText file;
  ASSERT_TRUE(Load(file, "[Header]\nCount_A = 24\nCount_D = 23\nCount_NP = 12\nCount_SP = 11\n"));
  EXPECT_EQ(file.CampaignCounts(), (std::array<int32_t, 4>{24, 23, 12, 11}));
}

TEST(MissionTextFile, ReadsAMissionsEntryWithItsPagesAndObjectives) {
  // D03 has no Mission_Success on purpose: the success text has to come from D04, while the other
  // keys are its own.
  const std::string text =
      "[Header]\r\nVersion = 0\r\n"
      "[D03]\r\nMission_Name = Fog\r\nMission_Text\r\n{\r\nFirst line\r\n<PAGE BREAK>\r\nSecond line\r\n}\r\n"
      "Mission_Failure\r\n{\r\nLost\r\n}\r\nNumber = 2\r\n1 = Sink her\r\n2 = Go home\r\n"
      "[D04]\r\nMission_Success\r\n{\r\nWon four\r\n}\r\n";
  CMissionText file;
  ASSERT_TRUE(Load(file, text));
  // Both arguments count from zero: side 1 is D and mission 2 is the third, so the section read is
  // D03.
  const MissionEntry e = file.ReadMission(1, 2);
  EXPECT_EQ(e.title, "Fog\r");
  EXPECT_TRUE(e.twoPages);
  EXPECT_EQ(e.firstPage, "First line\r") << "the character before the marker goes with it";
  // The second page begins right behind the marker, so it keeps that line's CR LF. At its end it
  // has lost the LF before the brace, as every block does.
  EXPECT_EQ(e.secondPage, "\r\nSecond line\r");
  EXPECT_EQ(e.success, "Won four\r") << "from the next section that has it";
  EXPECT_EQ(e.failure, "Lost\r");
  EXPECT_EQ(e.objectives, (std::vector<std::string>{"Sink her\r", "Go home\r"}));
}

// The number, not the lines present, sets how many objectives are returned. Ten is accepted,
// eleven gives a single error line instead of the list, and a negative number gives none.
TEST(MissionTextFile, CountsTheObjectiveLinesAsTheNumberSays) {
  std::string ten = "[A01]\nNumber = 10\n";
  for (int n = 1; n <= 10; ++n) ten += std::string(1, static_cast<char>('0' + n)) + " = line " + std::to_string(n) + "\n";
  struct Case {
    std::string text;
    std::vector<std::string> objectives;
  } cases[] = {
      {ten, {"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10"}},
      {"[A01]\nNumber = 11\n1 = a\n", {missiontext::kObjectivesError}},
      {"[A01]\nNumber = -2\n1 = a\n", {}},
      {"[A01]\nNumber = 3\n1 = a\n3 = \n", {"a", "", ""}},  // missing or empty lines stay empty
  };
  for (const Case& c : cases) {
    CMissionText file;
    ASSERT_TRUE(Load(file, c.text));
    EXPECT_EQ(file.ReadMission(0, 0).objectives, c.objectives) << c.text;
  }
}

// The block first loses its last character, here the "!", which leaves the marker alone. Splitting
// there must cope with an empty first page, which has no character before the marker to remove.
TEST(MissionTextFile, ABriefingOfOnlyTheMarkerHasTwoEmptyPages) {
  CMissionText file;
  ASSERT_TRUE(Load(file, "[SP12]\nMission_Text{<PAGE BREAK>!}"));
  const MissionEntry e = file.ReadMission(3, 11);
  EXPECT_TRUE(e.twoPages);
  EXPECT_EQ(e.firstPage, "");
  EXPECT_EQ(e.secondPage, "");
}

TEST(MissionTextFile, WithoutTheFileEveryTextIsEmpty) {
  CMissionText file;  // no archive is open: the load fails
  // ReadMission is called on an object that was given no bytes, and must still return an entry
  // that can be used.
  const MissionEntry e = file.ReadMission(0, 0);
  EXPECT_FALSE(file.IsLoaded());
  EXPECT_TRUE(e.title.empty() && e.firstPage.empty() && e.success.empty() && e.failure.empty());
  EXPECT_TRUE(e.objectives.empty());
}

// The number is the zero-based mission plus one, padded to two digits but not limited to them: 99
// gives "A100". A side outside 0 to 3 falls back to A.
TEST(MissionTextFile, SectionNamesFollowTheSideAndMission) {
  EXPECT_EQ(missiontext::SectionName(0, 0), "A01");
  EXPECT_EQ(missiontext::SectionName(1, 23), "D24");
  EXPECT_EQ(missiontext::SectionName(2, 4), "NP05");
  EXPECT_EQ(missiontext::SectionName(3, 11), "SP12");
  EXPECT_EQ(missiontext::SectionName(7, 0), "A01");
  EXPECT_EQ(missiontext::SectionName(0, 99), "A100");
}

TEST(MissionTextFile, TheSampleFileHasEveryKeyOfEveryCampaignMission) {
  CMissionText file;
  ASSERT_TRUE(Load(file, sample::MakeMissionText()));
  EXPECT_EQ(file.CampaignCounts(), (std::array<int32_t, 4>{24, 24, 12, 12}));
  const std::string text = sample::MakeMissionText();
  for (int32_t side = 0; side < 4; ++side)
    for (uint32_t m = 0; m < worldfile::kCampaignMissions[static_cast<size_t>(side)]; ++m) {
      const std::string name = missiontext::SectionName(side, m);
      SCOPED_TRACE(name);
      const MissionEntry e = file.ReadMission(side, m);
      // ReadMission leaves the offset of the section it used here. 0 would mean that it was not
      // found and that the keys were taken from the start of the file.
      ASSERT_NE(file.SectionOffset(), 0);
      // Each key is the section's own: the next one is found after it.
      const size_t next = text.find("[", static_cast<size_t>(file.SectionOffset()));
      // For the last section find returns npos. The length is then still far larger than the rest
      // of the text, and substr stops at its end.
      const std::string own = text.substr(static_cast<size_t>(file.SectionOffset()), next - static_cast<size_t>(file.SectionOffset()));
      // The entry alone can't show a missing key, because ReadMission would fill it from a later
      // section. The section's own text is searched for that reason.
      for (const char* key : {"Mission_Name", "Mission_Text", "Mission_Success", "Mission_Failure", "Number"})
        EXPECT_NE(own.find(key), std::string::npos) << key;
      EXPECT_FALSE(e.title.empty());
      EXPECT_FALSE(e.firstPage.empty());
      EXPECT_FALSE(e.success.empty());
      EXPECT_FALSE(e.failure.empty());
      ASSERT_FALSE(e.objectives.empty());
      for (const std::string& line : e.objectives) EXPECT_FALSE(line.empty());
      // In the sample every third mission has two pages: m = 2, 5, 8 and so on.
      EXPECT_EQ(e.twoPages, m % 3 == 2);
    }
}

}  // namespace
