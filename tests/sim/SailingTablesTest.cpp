// The sailing tables: reading good and bad wind-modifier and base-factor files, the archive
// loaders and their missing members, and the look-ups on the generated sample tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "platform/Files.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SailingTables.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"

namespace {

using simtest::SimWorld;
using Lines = std::vector<std::string>;

// The factor both wind columns hold before a file is read, so an expectation of 1.0 means "nothing
// was written here".
constexpr double kNeutral = 1.0;

// The last line gets an ending too, so a test that needs an unfinished last line takes it off
// afterwards. No lines give an empty text.
std::string Join(const Lines& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Nine blocks of thirteen values; block b, strength w holds 100 + 13b + w. Line b x 14 is the
// block's name line, line b x 14 + 1 + w its value for strength w.
Lines WindLines() {
  // The values run from 100 to 216 without repeats, so a value stored in the wrong record shows
  // up. Block 2, strength 5 holds 100 + 26 + 5 = 131.
  Lines lines;
  for (int b = 0; b < sailing::kWindSectors; ++b) {
    lines.push_back("name = sector " + std::to_string(b));
    for (int w = 0; w < sailing::kWindStrengths; ++w)
      lines.push_back("strength " + std::to_string(w) + " = " + std::to_string(100 + 13 * b + w));
  }
  return lines;
}
size_t ValueLine(int block, int strength) { return static_cast<size_t>(block * 14 + 1 + strength); }
// The speed column's factor for a record numbered 13 x block + strength. Record 116, the last, is
// 216 / 24 = 9.0. The acceleration column scales differently (25 gives 1.0), so this must not be
// used for it.
double WindValue(int record) { return (100 + record) / 24.0; }

// Fifteen classes; class c has manoeuvre 10 + c, speed 40 + c and acceleration 70 + c. Line
// c x 4 names the class, then its m, s and a lines.
Lines BaseLines() {
  // The three ranges, 10 to 24, 40 to 54 and 70 to 84, do not overlap, so a value that lands in
  // the wrong field cannot pass for the right one.
  Lines lines;
  for (int c = 0; c < sailing::kBaseClasses; ++c) {
    lines.push_back("Name = class " + std::to_string(c));
    lines.push_back("Manoeuvre = " + std::to_string(10 + c));
    lines.push_back("Speed = " + std::to_string(40 + c));
    lines.push_back("Acceleration = " + std::to_string(70 + c));
  }
  return lines;
}

// Captures the debug output, because the readers' complaints are checked by their text as well as
// by the returned count.
struct TablesFixture : ::testing::Test {
  TablesFixture() {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
  }
  // Reading also empties the capture, so a second call returns only what was written since the
  // first. The loops over cases depend on this to keep one case's reports out of the next.
  std::string DebugOutput() {
    std::string text = system.capturedDebugOutput();
    system.clearCapturedDebugOutput();
    return text;
  }

  // The order of the members matters: the scope refers to the process state and the system to the
  // backend, so each must be constructed after, and destroyed before, the one it uses.
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  WindModTable wind{};
  BaseFactorTable base{};
};

// --- Good files ------------------------------------------------------------------------------

TEST_F(TablesFixture, AWholeWindFileSetsEveryRecordOfItsColumn) {
  ASSERT_EQ(ReadWindModText(Join(WindLines()), WindModColumn::kSpeed, "speed", wind), 0) << DebugOutput();
  for (int r = 0; r < sailing::kWindModRecords; ++r) {
    EXPECT_DOUBLE_EQ(wind[static_cast<size_t>(r)].speed, WindValue(r)) << r;
    // One call fills one column only; the two files are read into the same table one after the
    // other, so neither may disturb the other's values.
    EXPECT_EQ(wind[static_cast<size_t>(r)].acceleration, kNeutral) << "the other column is untouched, " << r;
  }
  EXPECT_EQ(DebugOutput(), "");
}

TEST_F(TablesFixture, WindFileLinesFollowTheGamesRules) {
  struct Case {
    const char* what;
    std::function<void(Lines&)> edit;
    WindModColumn column;
    int record;
    double expected;
  };
  // Most edits hit ValueLine(1, 0), which is line index 15 and record 13, the first value of the
  // second block. ValueLine(2, 5) is index 34 and record 2 x 13 + 5 = 31. The ship's name case
  // replaces index 14, the name line of block 1: if it did not start a block, record 13 would not
  // get its 113 / 24.
  const Case cases[] = {
      {"a speed value of 24 is the factor 1.0", [](Lines& l) { l[ValueLine(2, 5)] = "x = 24"; }, WindModColumn::kSpeed,
       31, 1.0},
      {"an acceleration value of 25 is the factor 1.0", [](Lines& l) { l[ValueLine(2, 5)] = "x = 25"; },
       WindModColumn::kAcceleration, 31, 1.0},
      {"a comment inside a block does not take a column",
       [](Lines& l) { l.insert(l.begin() + static_cast<long>(ValueLine(0, 4)), "# strength four follows"); },
       WindModColumn::kSpeed, 4, WindValue(4)},
      {"a capital NAME with a ship's name starts a block",
       [](Lines& l) { l[14] = "NAME OF THE WIND: Fair Maid"; }, WindModColumn::kSpeed, 13, WindValue(13)},
      {"a line without = is its own value", [](Lines& l) { l[ValueLine(1, 0)] = "  36"; }, WindModColumn::kSpeed, 13,
       1.5},
      {"a sign is allowed", [](Lines& l) { l[ValueLine(1, 0)] = "= +48"; }, WindModColumn::kSpeed, 13, 2.0},
      {"only the first = counts", [](Lines& l) { l[ValueLine(1, 0)] = "a = 12 = 7"; }, WindModColumn::kSpeed, 13, 0.5},
      {"a negative value is read as it stands", [](Lines& l) { l[ValueLine(1, 0)] = "= -48"; }, WindModColumn::kSpeed,
       13, -2.0},
      {"a word for a number is 0, as the game's conversion reads it",
       [](Lines& l) { l[ValueLine(1, 0)] = "strength 0 = calm"; }, WindModColumn::kSpeed, 13, 0.0},
      {"an empty line is a value line of 0", [](Lines& l) { l[ValueLine(1, 0)] = ""; }, WindModColumn::kAcceleration,
       13, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = WindLines();
    c.edit(lines);
    WindModTable table{};
    // Windows line ends are used here, so the cases also show that the carriage return is not
    // taken as part of a value or a name.
    const int problems = ReadWindModText(Join(lines, "\r\n"), c.column, "wind", table);
    const WindMod& record = table[static_cast<size_t>(c.record)];
    EXPECT_DOUBLE_EQ(c.column == WindModColumn::kSpeed ? record.speed : record.acceleration, c.expected);
    // The last record is 9.0 only if the edit shifted nothing after it. The check is limited to
    // speed because WindValue divides by 24.
    if (c.column == WindModColumn::kSpeed) {
      EXPECT_DOUBLE_EQ(table[116].speed, WindValue(116)) << "the last value keeps its place";
    }
    EXPECT_LE(problems, 1) << DebugOutput();  // "a = 12 = 7", "calm" and "" are reported
    DebugOutput();
  }
}

TEST_F(TablesFixture, ALastLineWithoutALineEndIsRead) {
  std::string text = Join(WindLines());
  // Removes the whole line end, since Join's default is the single character "\n".
  text.pop_back();
  EXPECT_EQ(ReadWindModText(text, WindModColumn::kSpeed, "wind", wind), 0) << DebugOutput();
  EXPECT_DOUBLE_EQ(wind[116].speed, WindValue(116));
}

TEST_F(TablesFixture, AWholeBaseFileSetsItsFamilysFifteenClasses) {
  ASSERT_EQ(ReadBaseFactorText(Join(BaseLines()), 2, "base", base), 0) << DebugOutput();
  for (int f = 0; f < sailing::kBaseFamilies; ++f) {
    for (int c = 0; c < sailing::kBaseClasses; ++c) {
      // Families follow one another in runs of fifteen, so family 2 fills records 30 to 44.
      const BaseFactors& r = base[static_cast<size_t>(f * 15 + c)];
      if (f != 2) {
        EXPECT_EQ(r.speed, 0.75f) << "family " << f << " keeps its start value";
        continue;
      }
      // The product is formed in double and then narrowed, and the comparison is exact.
      // Multiplying in float instead could differ in the last bit.
      EXPECT_EQ(r.manoeuvre, static_cast<float>((10 + c) * 0.01)) << c;
      EXPECT_EQ(r.speed, static_cast<float>((40 + c) * 0.01)) << c;
      EXPECT_EQ(r.acceleration, static_cast<float>((70 + c) * 0.01)) << c;
    }
  }
}

TEST_F(TablesFixture, BaseFileLinesAreKnownByTheirFirstCharacter) {
  Lines lines = BaseLines();
  lines[1] = "manoeuvre (turning) = 120";
  lines.insert(lines.begin() + 2, "top speed = 90");
  ReadBaseFactorText(Join(lines), 0, "base", base);
  EXPECT_FLOAT_EQ(base[0].manoeuvre, 1.2f);
  EXPECT_EQ(base[0].speed, 0.4f) << "a line starting with \"t\" is not a speed line";
  EXPECT_NE(DebugOutput().find("base: line 3: starts with none of"), std::string::npos);
}

// --- Bad files -------------------------------------------------------------------------------

TEST_F(TablesFixture, BadWindFilesAreReportedAndKeepWhatTheyCannotSay) {
  // Each case pairs a record the damage affects with a neighbour that must still be read, so a
  // reader that gives up early or slips by one place fails.
  struct Case {
    const char* what;
    std::function<void(Lines&)> edit;
    const char* report;  // a part of the debugger line
    int unread;          // a record that keeps its neutral value (or takes `value`), or -1
    int read;            // a record read as usual after the problem
    double value = kNeutral;
  };
  // What is not a number is stored as 0, but an out-of-range number or an over-long line stores
  // nothing and leaves 1.0. With strength 12 of block 0 erased, record 12 stays neutral and record
  // 13 is still 113 / 24, because the next name line sets the position anew. Cutting to 28 lines
  // keeps two blocks, so 25 is the last record read and 26 the first left alone.
  const Case cases[] = {
      // The game's integer conversion reads what is not a number as 0.
      {"a word for a number", [](Lines& l) { l[ValueLine(0, 3)] = "strength 3 = calm"; },
       "line 5: \"calm\" is not a number; read as 0", 3, 4, 0.0},
      {"an empty value line", [](Lines& l) { l[ValueLine(0, 3)] = ""; }, "line 5: has no value; read as 0", 3, 4, 0.0},
      {"a number past 32 bits", [](Lines& l) { l[ValueLine(0, 3)] = "= 99999999999"; }, "is out of range", 3, 4},
      {"an over-long line", [](Lines& l) { l[ValueLine(0, 3)] = "= 50" + std::string(300, ' '); },
       "line 5: longer than 255 characters", 3, 4},
      {"a missing value", [](Lines& l) { l.erase(l.begin() + static_cast<long>(ValueLine(0, 12))); },
       "block 0 has 12 of 13 values", 12, 13},
      {"a fourteenth value",
       [](Lines& l) { l.insert(l.begin() + static_cast<long>(ValueLine(0, 13)), "strength 13 = 7"); },
       "line 15: block 0 has more than 13 values", -1, 13},
      {"a value before the first block", [](Lines& l) { l.insert(l.begin(), "= 5"); },
       "line 1: a value before the first \"name\" line", -1, 0},
      {"a tenth block",
       [](Lines& l) {
         // Nine blocks fill records 0 to 116, so a tenth has no room. Record 116 must still be 9.0
         // afterwards.
         l.push_back("name = one too many");
         l.push_back("= 1");
       },
       "more than 9 blocks", -1, 116},
      {"missing blocks", [](Lines& l) { l.resize(28); }, "has 2 of 9 blocks", 26, 25},
      {"no blocks at all", [](Lines& l) { l.clear(); }, "has 0 of 9 blocks", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = WindLines();
    c.edit(lines);
    WindModTable table{};
    // Only a lower bound is set on the count; the text searched for below identifies the problem.
    EXPECT_GE(ReadWindModText(Join(lines), WindModColumn::kSpeed, "Data Files\\windmods_speed.txt", table), 1);
    const std::string output = DebugOutput();
    EXPECT_NE(output.find(c.report), std::string::npos) << output;
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // of the prefix.
    EXPECT_EQ(output.rfind("Data Files\\windmods_speed.txt: ", 0), 0u) << "names the file: " << output;
    if (c.unread >= 0) {
      EXPECT_EQ(table[static_cast<size_t>(c.unread)].speed, c.value);
    }
    if (c.read >= 0) {
      EXPECT_DOUBLE_EQ(table[static_cast<size_t>(c.read)].speed, WindValue(c.read));
    }
  }
}

TEST_F(TablesFixture, ANumberWithTextAfterItIsReadAsTheGameReadItAndReported) {
  Lines lines = WindLines();
  lines[ValueLine(0, 0)] = "strength 0 = 80.5";
  EXPECT_EQ(ReadWindModText(Join(lines), WindModColumn::kSpeed, "wind", wind), 1);
  // The digits before the point are used and the rest dropped: 80 / 24, not 80.5 / 24.
  EXPECT_DOUBLE_EQ(wind[0].speed, 80 / 24.0);
  EXPECT_NE(DebugOutput().find("wind: line 2: text after the number (\".5\") is ignored; read as 80"), std::string::npos);
}

TEST_F(TablesFixture, BadBaseFilesAreReportedAndKeepWhatTheyCannotSay) {
  struct Case {
    const char* what;
    std::function<void(Lines&)> edit;
    const char* report;
    int unreadClass;  // whose acceleration keeps 0.75 (or takes `value`), or -1
    int readClass;    // whose acceleration is read as usual, or -1
    float value = 0.75f;
  };
  // Classes take four lines, so 4 x 4 + 3 is the acceleration line of class 4. Inserting at index
  // 4 puts the extra line before the name of class 1, so it still belongs to class 0. Twelve lines
  // make three classes: class 2 is read as 0.72 and class 3 keeps 0.75.
  const Case cases[] = {
      {"a missing acceleration line", [](Lines& l) { l.erase(l.begin() + 4 * 4 + 3); },
       "class 4 has no acceleration line", 4, 5},
      {"a word for a number", [](Lines& l) { l[4 * 4 + 3] = "acceleration = brisk"; }, "is not a number; read as 0", 4,
       5, 0.0f},
      {"a sixteenth class",
       [](Lines& l) {
         l.push_back("name = one too many");
         l.push_back("acceleration = 5");
       },
       "more than 15 classes", -1, 14},
      {"a value before the first class", [](Lines& l) { l.insert(l.begin(), "speed = 99"); },
       "line 1: a value before the first class line", -1, 0},
      {"missing classes", [](Lines& l) { l.resize(12); }, "has 3 of 15 classes", 3, 2},
      {"a second line of one kind", [](Lines& l) { l.insert(l.begin() + 4, "acceleration = 5"); },
       "a second acceleration line for class 0 replaces the first", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = BaseLines();
    c.edit(lines);
    BaseFactorTable table{};
    // Family 1 is read, so class c is found at record 15 + c in the checks below.
    EXPECT_GE(ReadBaseFactorText(Join(lines), 1, "Data Files\\basesam_Darn.txt", table), 1);
    const std::string output = DebugOutput();
    EXPECT_NE(output.find(c.report), std::string::npos) << output;
    if (c.unreadClass >= 0) {
      EXPECT_EQ(table[static_cast<size_t>(15 + c.unreadClass)].acceleration, c.value);
    }
    if (c.readClass >= 0) {
      EXPECT_EQ(table[static_cast<size_t>(15 + c.readClass)].acceleration, static_cast<float>((70 + c.readClass) * 0.01));
    }
  }
  EXPECT_EQ(ReadBaseFactorText(Join(BaseLines()), 5, "base", base), 1) << "no sixth family";
  // Record 4 x 15 + 14 = 74 is the table's last, the one nearest to where a sixth family would
  // begin.
  EXPECT_EQ(base[74].speed, 0.75f);
  DebugOutput();
}

// --- Look-ups --------------------------------------------------------------------------------

TEST(SailingTableLookupTest, NationsSailWithTheirFamilysRows) {
  // Nations 0 to 3 have a family of their own; the others tried here, negative and large ones
  // included, share family 4.
  const struct {
    int32_t nation, family;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 4}, {13, 4}, {-1, 4}, {99, 4}};
  for (const auto& c : cases) EXPECT_EQ(GetBaseFamily(c.nation), c.family) << c.nation;
  WindModTable table{};
  table[8 * 13 + 12].speed = 0.5;
  ASSERT_NE(FindWindMod(table, 8, 12), nullptr);
  EXPECT_EQ(FindWindMod(table, 8, 12)->speed, 0.5);
  // Sector and strength must be checked separately. Sector 0 with strength 13 would give the flat
  // index 13, which is inside the table but belongs to sector 1.
  for (auto [s, w] : std::initializer_list<std::pair<int, int>>{{9, 0}, {-1, 0}, {0, 13}, {0, -1}})
    EXPECT_EQ(FindWindMod(table, s, w), nullptr) << s << " " << w;
}

// --- The archive -----------------------------------------------------------------------------

struct ArchiveFixture : ::testing::Test {
  ArchiveFixture() {
    // Drops what was written while the world was set up, since the tests compare the whole
    // captured text.
    w.system.clearCapturedDebugOutput();
    for (const sample::Member& m : sample::BuildSampleBaggage().bag1) members.push_back(m);
  }

  // Opens a Bag1 of the members, leaving out the named ones.
  void OpenBag1(const std::vector<std::string>& leaveOut = {}) {
    std::vector<sample::ArchiveMember> kept;
    for (const sample::ArchiveMember& m : members) {
      bool out = false;
      for (const std::string& name : leaveOut) out = out || m.name == name;
      if (!out) kept.push_back(m);
    }
    const std::string path = harness::MakeTempFolder("sailing") + "/Bag1.slt";
    std::string error;
    ASSERT_TRUE(sample::writeArchive(path, kept, &error)) << error;
    ASSERT_TRUE(w.process.archives.bag1.Open(path, CBaggageArchive::LengthCheck::kNone));
  }
  // The pointer leads into the vector and is no longer valid once a member is inserted. An unknown
  // name gives null.
  sample::ArchiveMember* Member(const std::string& name) {
    for (sample::ArchiveMember& m : members)
      if (m.name == name) return &m;
    return nullptr;
  }
  std::string DebugOutput() {
    std::string text = w.system.capturedDebugOutput();
    w.system.clearCapturedDebugOutput();
    return text;
  }

  SimWorld w;
  std::vector<sample::ArchiveMember> members;
};

TEST_F(ArchiveFixture, TheGeneratedTablesReadWithoutAProblem) {
  OpenBag1();
  CMobileContainer& c = *w.container;
  ASSERT_TRUE(c.Initialize());
  EXPECT_EQ(DebugOutput(), "");
  // Running before the wind (sector 0) is fastest and in irons (sector 8) slowest at every
  // strength, never faster closer to the wind, and a stronger wind never helps less.
  for (int strength = 0; strength <= 12; ++strength) {
    SCOPED_TRACE(strength);
    EXPECT_LT(c.GetWindMod(8, strength).speed, c.GetWindMod(0, strength).speed);
    EXPECT_LT(c.GetWindMod(8, strength).acceleration, c.GetWindMod(0, strength).acceleration);
    for (int sector = 1; sector < sailing::kWindSectors; ++sector) {
      EXPECT_LE(c.GetWindMod(sector, strength).speed, c.GetWindMod(sector - 1, strength).speed) << sector;
      EXPECT_LE(c.GetWindMod(sector, strength).acceleration, c.GetWindMod(sector - 1, strength).acceleration) << sector;
      // Strength 0 has no weaker neighbour. Asking for -1 would fall outside the table and return
      // the neutral 1.0, not a table value to compare with.
      if (strength > 0) {
        EXPECT_GE(c.GetWindMod(sector, strength).speed, c.GetWindMod(sector, strength - 1).speed) << sector;
      }
    }
  }
  EXPECT_GT(c.GetWindMod(0, 12).speed, c.GetWindMod(0, 0).speed);
  EXPECT_DOUBLE_EQ(c.GetWindMod(0, 12).speed, 1.0);  // 24 / 24
  EXPECT_DOUBLE_EQ(c.GetWindMod(0, 12).acceleration, 1.0);  // 25 x 0.04
  EXPECT_EQ(c.GetWindMod(9, 0).speed, 1.0) << "outside the table: neutral";
  // A 120-gunner of Darn (speed 70 + 5), an Anglish 10-gunner's manoeuvre, a Zu (family 4)
  // merchant's acceleration (50 - 5).
  EXPECT_EQ(c.GetBaseFactor(1, kClass120Gunner, 1), static_cast<float>(75 * 0.01));
  EXPECT_EQ(c.GetBaseFactor(0, kClass10Gunner, 0), static_cast<float>(90 * 0.01));
  // Nation 6 has no family of its own and takes the rows of family 4. The last argument selects
  // manoeuvre, speed or acceleration as 0, 1 or 2.
  EXPECT_EQ(c.GetBaseFactor(6, kClassMerchantLarge, 2), static_cast<float>(45 * 0.01));
  // A selector past acceleration gives a tiny factor that is not zero.
  EXPECT_FLOAT_EQ(c.GetBaseFactor(0, kClass120Gunner, 3), 1.1920929e-7f);
}

TEST_F(ArchiveFixture, AMissingWindFileStopsTheReadingThere) {
  OpenBag1();
  // Loaded from the complete archive first, as the reference for the speeds that must survive the
  // missing acceleration file.
  WindModTable whole{};
  ASSERT_TRUE(LoadWindModTable(whole));

  OpenBag1({sailing::kWindModAccelFile});
  WindModTable table{};
  EXPECT_FALSE(LoadWindModTable(table));
  EXPECT_EQ(DebugOutput(), "Data Files\\windmods_accel.txt file not found in slt baggage.\n");
  for (size_t r = 0; r < table.size(); ++r) {
    EXPECT_EQ(table[r].speed, whole[r].speed) << "the speed file was read, " << r;
    EXPECT_EQ(table[r].acceleration, kNeutral) << r;
  }

  OpenBag1({sailing::kWindModSpeedFile});
  WindModTable other{};
  EXPECT_FALSE(LoadWindModTable(other));
  // Comparing the whole text shows that the failed load wrote one message and no more.
  EXPECT_EQ(DebugOutput(), "Data Files\\windmods_speed.txt file not found in slt baggage.\n");
  EXPECT_EQ(other[0].acceleration, kNeutral) << "the acceleration file is not read after a missing speed file";
}

TEST_F(ArchiveFixture, AMissingBaseFileLeavesTheLaterFamiliesAtTheirStartValues) {
  OpenBag1({sailing::kBaseFactorFiles[2]});
  CMobileContainer& c = *w.container;
  EXPECT_FALSE(c.Initialize());
  EXPECT_EQ(DebugOutput(), "Data Files\\basesam_North_Pirate.txt file not found in slt baggage.\n");
  EXPECT_EQ(c.GetBaseFactor(1, kClass120Gunner, 1), static_cast<float>(75 * 0.01)) << "family 1 was read";
  // Only the file of family 2 is missing; those of families 3 and 4 are in the archive but are not
  // reached. Nation 9 falls under family 4.
  for (int32_t nation : {2, 3, 4, 9}) EXPECT_EQ(c.GetBaseFactor(nation, kClass120Gunner, 1), 0.75f) << nation;
  EXPECT_DOUBLE_EQ(c.GetWindMod(0, 12).speed, 1.0) << "the wind modifiers were read before";
}

TEST_F(ArchiveFixture, WithoutTheArchiveTheWindDoesNotMatter) {
  // OpenBag1 is not called here, so both tables keep their start values: 1.0 for the wind and 0.75
  // for the base factors.
  CMobileContainer& c = *w.container;
  EXPECT_FALSE(c.Initialize()) << "no Bag1.slt";
  for (int s = 0; s < sailing::kWindSectors; ++s)
    for (int strength = 0; strength < sailing::kWindStrengths; ++strength) {
      EXPECT_EQ(c.GetWindMod(s, strength).speed, kNeutral);
      EXPECT_EQ(c.GetWindMod(s, strength).acceleration, kNeutral);
    }
  EXPECT_EQ(c.GetBaseFactor(0, kClass120Gunner, 0), 0.75f);
  DebugOutput();
}

TEST_F(ArchiveFixture, AMembersLastLineNeverRunsIntoTheNextMember) {
  // The speed file's last value has no line end and the next member starts with digits.
  sample::ArchiveMember* speed = Member(sailing::kWindModSpeedFile);
  ASSERT_NE(speed, nullptr);
  std::string text = Join(WindLines());
  // The member now ends in "216". If reading ran on into the "99" that follows, the value would
  // become 21699 and the factor 904.125 instead of 9.0.
  text.pop_back();
  speed->bytes.assign(text.begin(), text.end());
  // The position is worked out before the insertion, which may move the vector's storage. The
  // bytes are therefore changed first, and the pointer is not used again afterwards.
  members.insert(members.begin() + (speed - members.data()) + 1, {"Data Files\\next.txt", {'9', '9', '\n'}});
  OpenBag1();
  WindModTable table{};
  EXPECT_TRUE(LoadWindModTable(table));
  EXPECT_DOUBLE_EQ(table[116].speed, WindValue(116));
  EXPECT_EQ(DebugOutput(), "");
}

}  // namespace
