// The captain roster and the save folder: the roster file read, edited and written back, the
// carry-over names, the mending of the saves when a captain leaves, and damaged rosters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Roster.h"
#include "core/SaveFolder.h"
#include "core/SaveJournal.h"
#include "core/VeyraApp.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the captain roster from its bytes up to the running application. The first tests build a
// known roster file, damage it byte by byte and edit rosters in memory; the fixture then gives the
// application a save folder in a temporary place and compares the files before and after.
// Restart() stands for a new run of the program, so what a test writes or breaks beforehand is
// what start-up finds. Message boxes collect in a headless backend, and write faults are armed
// through the platform layer and have to be cleared again. The last tests go through the whole
// start-up in a game harness.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The roster of the file layout test: two captains, the second selected.
CCaptainRoster TwoCaptains() {
  // Made with the public edits alone, so comparing its written form with TwoCaptainsFile() checks
  // the edits and the writer together. Anne gets mission 6 in campaign 1; Bo gets the north flag
  // and mission 12 in campaign 3.
  CCaptainRoster r;
  EXPECT_EQ(r.Add("Anne"), CCaptainRoster::kAdded);
  EXPECT_EQ(r.Add("Bo"), CCaptainRoster::kAdded);
  EXPECT_TRUE(r.RaiseBestMission(0, 1, 6));
  EXPECT_TRUE(r.OpenNorthPirate(1));
  EXPECT_TRUE(r.RaiseBestMission(1, 3, 12));
  EXPECT_TRUE(r.SetCurrent(1));
  return r;
}

// Appends the value with its lowest byte first, whatever the byte order of the machine: 0x01020304
// becomes 04 03 02 01.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes in place with the lowest first, so the length and the later offsets stay
// as they are. The caller has to see to it that at + 4 does not pass the end.
void SetU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Written out by hand and not by the roster's own writer, so an error made alike in writing and
// reading still shows. It is 72 bytes long: 8 for the count and the selection, 33 for Anne and 31
// for Bo.
Bytes TwoCaptainsFile() {
  Bytes b;
  PutU32(b, 2);
  PutU32(b, 1);
  PutU32(b, 0);  // Anne
  b.push_back(4);
  for (char c : std::string("Anne")) b.push_back(static_cast<uint8_t>(c));
  // The two pirate flags, north then south, and the best missions of campaigns 0 to 3. Anne's 6 is
  // the fourth number, that is campaign 1. With 17 as the start of this block, the missions begin
  // at 17 + 8 = 25 and Bo's record at 17 + 24 = 41.
  for (uint32_t v : {0u, 0u, 0u, 6u, 0u, 0u}) PutU32(b, v);
  PutU32(b, 1);  // Bo
  b.push_back(2);
  b.push_back('B');
  b.push_back('o');
  // Bo's block starts at 48, behind a two-letter name, so campaign 3 lies at 48 + 5 * 4 = 68.
  for (uint32_t v : {1u, 0u, 0u, 0u, 0u, 12u}) PutU32(b, v);
  return b;
}

// Offsets in TwoCaptainsFile.
constexpr size_t kCount = 0, kCurrent = 4, kAnneId = 8, kAnneName = 12, kAnneNorth = 17, kAnneBest = 25, kBoId = 41,
                 kBoName = 45, kBoBestSouth = 68;

// Writing and reading are each held against the fixed bytes, and the roster read is written once
// more, so a field lost on the way in cannot hide.
TEST(RosterFile, WritesItsLayoutByteForByteAndReadsItBack) {
  const CCaptainRoster roster = TwoCaptains();
  EXPECT_EQ(roster.Write(), TwoCaptainsFile());
  CCaptainRoster read;
  std::string error;
  ASSERT_TRUE(CCaptainRoster::Read(TwoCaptainsFile(), read, error)) << error;
  EXPECT_EQ(read, roster);
  EXPECT_EQ(read.Write(), TwoCaptainsFile());
}

// A length up to 254 takes one byte. From 255 on, FF announces a 16-bit length, and FF FF FF a
// 32-bit one. The middle form stops at 65533 because 65534 would be written FF FE FF, the bytes
// that mark wide characters, so 65534 already takes the long form. For 70000, which is 0x11170,
// the four length bytes are 70 11 01 00.
TEST(RosterFile, StringsTakeTheFrameworksThreeLengthForms) {
  struct Case {
    size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    plat::ByteWriter out;
    roster::WriteString(out, text);
    // Has to stop the test on failure, because the next check forms an iterator at the prefix's
    // length and would run past a shorter buffer.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(out.data().begin(), out.data().begin() + static_cast<long>(c.prefix.size())), c.prefix);
    plat::ByteReader in(out.data());
    std::string read, error;
    ASSERT_TRUE(roster::ReadString(in, read, error)) << error;
    EXPECT_EQ(read, text);
    // Nothing left over shows that the reader took the prefix and the text to the byte, so a field
    // after the string would start in the right place.
    EXPECT_EQ(in.remaining(), 0u);
  }
  // A longer form than needed reads as well; the wide-character marker, a 64-bit length and
  // a length past the end do not.
  struct Read {
    Bytes bytes;
    bool ok;
  } reads[] = {
      {{0xFF, 0x03, 0x00, 'a', 'b', 'c'}, true},
      {{0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}, true},
      {{0xFF, 0xFE, 0xFF, 0x03, 'a', 'b', 'c'}, false},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}, false},
      {{0x04, 'a', 'b', 'c'}, false},
      {{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}, false},
      {{0xFF, 0x10}, false},
  };
  // The two good rows spell length 3 in the 16-bit and 32-bit forms. Among the refused ones, 04
  // promises four characters where three follow, FF FF FF F0 FF FF FF promises 4294967280 with one
  // byte left, and FF 10 ends in the middle of the length itself.
  for (const Read& r : reads) {
    plat::ByteReader in(r.bytes);
    std::string read, error;
    SCOPED_TRACE(testing::PrintToString(r.bytes));
    EXPECT_EQ(roster::ReadString(in, read, error), r.ok);
    if (r.ok) {
      EXPECT_EQ(read, "abc");
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// Each case makes one edit to the good file and names a part of the message expected, so a refusal
// for some other reason fails the test too. The message counts captains from 1. With a count of 1,
// for instance, reading stops after Anne at byte 41 and the 31 bytes of Bo are reported as left
// over.
TEST(RosterFile, RefusesEveryFileTheGameCouldNotHaveWrittenAndLeavesTheRosterAlone) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    const char* error;
  } cases[] = {
      // More than ten are read up to the tenth, and these files end after the second.
      {"eleven captains", [](Bytes& b) { SetU32(b, kCount, 11); }, "cut short in captain 3"},
      {"a huge count", [](Bytes& b) { SetU32(b, kCount, 0xFFFFFFFF); }, "cut short in captain 3"},
      {"a count past the captains", [](Bytes& b) { SetU32(b, kCount, 3); }, "cut short in captain 3"},
      {"a count short of them", [](Bytes& b) { SetU32(b, kCount, 1); }, "goes on after the last captain (31 more bytes)"},
      {"a current index past the table", [](Bytes& b) { SetU32(b, kCurrent, 10); }, "current captain 10"},
      {"a current index of -1", [](Bytes& b) { SetU32(b, kCurrent, 0xFFFFFFFF); }, "current captain 4294967295"},
      {"an id past the table", [](Bytes& b) { SetU32(b, kBoId, 10); }, "captain 2 has the id 10"},
      {"a name running past the end", [](Bytes& b) { b[kBoName] = 200; }, "captain 2's name of 200 characters"},
      {"a name whose length form is cut",
       [](Bytes& b) {
         // Cuts the file right before Bo's length byte and leaves a lone FF, which announces a
         // longer length that is not there.
         b.resize(kBoName);
         b.push_back(0xFF);
       },
       "captain 2's name is cut short"},
      {"a huge name",
       [](Bytes& b) {
         // Spells the 32-bit length 0xFFFFFFF0, or 4294967280, with no text behind it. The reader
         // has to compare it with the bytes left before it makes room for the name.
         b.resize(kBoName);
         for (uint8_t v : {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}) b.push_back(v);
       },
       "of 4294967280 characters"},
      {"a wide-character name",
       [](Bytes& b) {
         // The length byte 02 becomes FF and two bytes are put in after it, which gives the marker
         // FF FE FF in front of the old letters.
         b[kBoName] = 0xFF;
         b.insert(b.begin() + kBoName + 1, {0xFE, 0xFF});
       },
       "wide-character"},
      {"a zero byte in a name", [](Bytes& b) { b[kAnneName + 2] = 0; }, "captain 1's name holds a zero byte"},
      {"two captains of one name",
       [](Bytes& b) {
         // Bo is edited before Anne is shortened, since taking two bytes out of Anne's name moves
         // Bo's record two places forward and kBoName would no longer point at it.
         b[kBoName + 1] = 'A', b[kBoName + 2] = 'n';  // Bo is An
         b[kAnneName] = 2;                            // and so is Anne
         // The letters of Anne lie at 13 to 16; bytes 15 and 16 go, which leaves "An" to match the
         // new length of 2.
         b.erase(b.begin() + kAnneName + 3, b.begin() + kAnneName + 5);
       },
       "captain 1 and captain 2 have the same name"},
      {"a best mission past the campaign", [](Bytes& b) { SetU32(b, kAnneBest, 25); }, "campaign 0 is 25"},
      {"a pirate best mission past the campaign", [](Bytes& b) { SetU32(b, kBoBestSouth, 13); }, "campaign 3 is 13"},
      {"a byte after the last captain", [](Bytes& b) { b.push_back(0); }, "goes on after the last captain (1 more bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = TwoCaptainsFile();
    c.edit(bytes);
    // The target already holds a captain, so a reader that fills it in before it has checked the
    // whole file would be caught by the comparison at the end.
    CCaptainRoster kept;
    ASSERT_EQ(kept.Add("Kept"), CCaptainRoster::kAdded);
    const CCaptainRoster before = kept;
    std::string error;
    EXPECT_FALSE(CCaptainRoster::Read(bytes, kept, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(kept, before);
  }
  // Cut anywhere, the file is refused.
  const Bytes whole = TwoCaptainsFile();
  // The lengths 0 to 71 are tried, each as a view of the first bytes. The full 72 are left out
  // because that file is good.
  for (size_t size = 0; size < whole.size(); ++size) {
    CCaptainRoster read;
    std::string error;
    EXPECT_FALSE(CCaptainRoster::Read(std::span(whole.data(), size), read, error)) << size;
    EXPECT_FALSE(error.empty());
  }
}

// Odd values that are put right or accepted, in contrast to the refusals above. A selection of 2
// with two captains becomes 0, while 10, past the ten places, is refused. A pirate flag counts as
// open at the value 1 alone, so 2 reads as closed. Ids may repeat, as a captain is found by place
// or name.
TEST(RosterFile, ReadsWhatTheOriginalCouldLeaveBehind) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::function<void(const CCaptainRoster&)> check;
  } cases[] = {
      // Its deletion left the selection past the end.
      {"a stale current index", [](Bytes& b) { SetU32(b, kCurrent, 2); },
       [](const CCaptainRoster& r) { EXPECT_EQ(r.Current(), 0u); }},
      {"a pirate flag other than 1", [](Bytes& b) { SetU32(b, kAnneNorth, 2); },
       [](const CCaptainRoster& r) { EXPECT_FALSE(r.At(0)->northPirateOpen); }},
      {"ids that no longer match the places", [](Bytes& b) { SetU32(b, kAnneId, 7), SetU32(b, kBoId, 7); },
       [](const CCaptainRoster& r) { EXPECT_EQ(r.At(1)->id, 7u); }},
      {"an empty name", [](Bytes& b) { b[kBoName] = 0, b.erase(b.begin() + kBoName + 1, b.begin() + kBoName + 3); },
       [](const CCaptainRoster& r) { EXPECT_EQ(r.At(1)->name, ""); }},
      {"no captains", [](Bytes& b) { b = Bytes(8, 0); }, [](const CCaptainRoster& r) { EXPECT_EQ(r.Count(), 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = TwoCaptainsFile();
    c.edit(bytes);
    CCaptainRoster read;
    std::string error;
    ASSERT_TRUE(CCaptainRoster::Read(bytes, read, error)) << error;
    c.check(read);
    // What it reads, it writes so that it reads back the same.
    CCaptainRoster again;
    // The rewritten bytes may differ from the file that was read, as the selection 2 is written as
    // 0. What has to hold is that the corrected roster is stable from then on.
    ASSERT_TRUE(CCaptainRoster::Read(read.Write(), again, error)) << error;
    EXPECT_EQ(again, read);
  }
}

// Covers the order in which the answers are chosen as well as the answers: a full roster says so
// even for a name it already has. Refused calls leave nothing behind, which the final count
// confirms: Anne, anne and the longest name make three, and the loop from 3 to 9 adds seven more.
TEST(RosterEdits, AddingRefusesAFullRosterATakenNameAndUnfitNames) {
  CCaptainRoster r;
  EXPECT_EQ(r.Add("Anne"), CCaptainRoster::kAdded);
  EXPECT_EQ(r.Add("Anne"), CCaptainRoster::kNameTaken);
  EXPECT_EQ(r.Add("anne"), CCaptainRoster::kAdded) << "names are compared with their case";
  EXPECT_EQ(r.Add(""), CCaptainRoster::kBadName);
  // The length is given because a string built from the literal alone would end at the zero byte
  // and be the acceptable name "a".
  EXPECT_EQ(r.Add(std::string("a\0b", 3)), CCaptainRoster::kBadName);
  EXPECT_EQ(r.Add(std::string(CCaptainRoster::kMaxNameLength + 1, 'x')), CCaptainRoster::kBadName);
  EXPECT_EQ(r.Add(std::string(CCaptainRoster::kMaxNameLength, 'x')), CCaptainRoster::kAdded);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(r.Add("Captain " + std::to_string(i)), CCaptainRoster::kAdded);
  EXPECT_EQ(r.Count(), 10u);
  EXPECT_EQ(r.Add("Eleventh"), CCaptainRoster::kFull);
  EXPECT_EQ(r.Add("Anne"), CCaptainRoster::kFull) << "a full roster answers full first";
  for (uint32_t i = 0; i < 10; ++i) {
    // With no removals in between, the id equals the place. Later removals break that link, so
    // nothing should rely on it.
    EXPECT_EQ(r.At(i)->id, i);
    EXPECT_FALSE(r.At(i)->northPirateOpen || r.At(i)->southPirateOpen);
    EXPECT_EQ(r.At(i)->bestMission, (std::array<uint32_t, 4>{}));
  }
  // The largest roster we write reads back.
  CCaptainRoster read;
  // Holds the longest name allowed and the full count of ten, so the limits for adding and for
  // reading have to agree.
  std::string error;
  EXPECT_TRUE(CCaptainRoster::Read(r.Write(), read, error)) << error;
}

// The selection follows the captain and not the place. With D selected at 3 and B removed from 1,
// D moves to 2 and so does the selection; a captain before the removed one keeps its place. If the
// selected captain is the one removed, the selection falls back to 0.
TEST(RosterEdits, RemovingMovesLaterCaptainsDownWithTheirFieldsAndKeepsTheSelection) {
  CCaptainRoster r;
  for (const char* name : {"A", "B", "C", "D"}) r.Add(name);
  // C and D get values of their own, so a removal that moved the names but left the flags or
  // missions behind would be noticed.
  r.OpenSouthPirate(2);
  r.RaiseBestMission(3, 2, 9);
  struct Case {
    uint32_t selected, removed, selectedAfter;
  } cases[] = {{3, 1, 2}, {0, 1, 0}, {1, 1, 0}, {3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << " selected, " << c.removed << " removed");
    CCaptainRoster edited = r;
    ASSERT_TRUE(edited.SetCurrent(c.selected));
    ASSERT_TRUE(edited.Remove(c.removed));
    EXPECT_EQ(edited.Count(), 3u);
    EXPECT_EQ(edited.Current(), c.selectedAfter);
    // Compares the whole captain, id included. With place 1 removed, places 0, 1 and 2 must hold
    // the former 0, 2 and 3.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(*edited.At(i), *r.At(i < c.removed ? i : i + 1));
  }
  // Removing or selecting place 4 of four captains is one past the end and has to leave the roster
  // untouched.
  CCaptainRoster edited = r;
  EXPECT_FALSE(edited.Remove(4));
  EXPECT_FALSE(edited.SetCurrent(4));
  EXPECT_EQ(edited, r);
  EXPECT_EQ(edited.At(4), nullptr);
  EXPECT_EQ(edited.Find("E"), -1);
}

// True means that the stored value changed, which the application uses to decide whether to save.
// Equal and lower missions answer false, and so do a mission past the campaign's end (24 in
// campaign 0, 12 in campaign 2), a campaign outside 0 to 3 and a captain who is not there.
TEST(RosterEdits, BestMissionsRiseOnlyWithinTheirCampaign) {
  CCaptainRoster r;
  r.Add("A");
  EXPECT_TRUE(r.RaiseBestMission(0, 1, 6));
  EXPECT_FALSE(r.RaiseBestMission(0, 1, 4)) << "a lower mission keeps the best";
  EXPECT_FALSE(r.RaiseBestMission(0, 1, 6));
  EXPECT_TRUE(r.RaiseBestMission(0, 0, 24));
  EXPECT_FALSE(r.RaiseBestMission(0, 0, 25));
  EXPECT_FALSE(r.RaiseBestMission(0, 2, 13));
  EXPECT_FALSE(r.RaiseBestMission(0, 4, 1));
  EXPECT_FALSE(r.RaiseBestMission(0, -1, 1));
  EXPECT_FALSE(r.RaiseBestMission(1, 0, 1));
  EXPECT_EQ(r.At(0)->bestMission, (std::array<uint32_t, 4>{24, 6, 0, 0}));
}

// --- The application's roster in a save folder of its own ------------------------------------

class SaveFolderTest : public testing::Test {
 protected:
  // dataHome_ is built from root_, so root_ has to stay declared before it. The variable is set
  // before a test can make the application, because the save folder is derived from it.
  SaveFolderTest() : root_(harness::MakeTempFolder("roster")), dataHome_(root_ + "/data") {
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    system_.setDebugOutputToStderr(false);
    system_.captureDebugOutput(true);
  }
  ~SaveFolderTest() override {
    // Cleared first, because an ASSERT that left the test early may have left a fault armed, and
    // it would then strike in the application's end or in the next test.
    plat::clearFileFault();
    // The application goes before its folder is deleted, so that it cannot find the folder missing
    // or write into it afterwards.
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // The save folder as the system names it.
  std::string Save() const { return dataHome_ + "/Marrowgate/Saltreach/Save/"; }

  // A new application object that has read the roster, as start-up leaves it.
  CVeyraApp& Restart() {
    app_ = std::make_unique<CVeyraApp>(nullptr);
    app_->LoadPlayers();
    return *app_;
  }

  // Writes the file under exactly that name, beside any of another case.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(plat::readWholeFile(path), Text(text));
  }

  // Every file below a folder with its contents, by path below it.
  std::map<std::string, std::string> Contents(const std::string& folder) const {
    std::map<std::string, std::string> files;
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& dir, const std::string& prefix) {
      for (const std::string& name : plat::listFiles(dir)) {
        auto bytes = plat::readWholeFile(dir + "/" + name);
        files[prefix + name] = bytes ? std::string(bytes->begin(), bytes->end()) : "?";
      }
      // Looks into these three folder names and no others, so a test that uses another subfolder
      // has to add it here or its files go unnoticed.
      for (const std::string& sub : {std::string("Damaged roster 1"), std::string("Damaged roster 2"), std::string("sub")})
        if (plat::isDirectory(dir + "/" + sub)) walk(dir + "/" + sub, prefix + sub + "/");
    };
    walk(folder, "");
    return files;
  }

  // The list belongs to the backend, which outlives a restart, so the boxes of earlier runs in the
  // same test are still in it. Tests compare with the size from before or expect the running
  // total.
  const std::vector<plat::HeadlessBackend::Box>& Boxes() const { return backend_.messageBoxes(); }

  std::string root_;
  std::string dataHome_;
  plat::HeadlessBackend backend_;
  // Refers to backend_, so it has to be declared after it.
  plat::System system_{backend_};
  std::unique_ptr<CVeyraApp> app_;
};

// Asking for the folder creates it, but not the roster file in it. The second half prepares the
// same folders in another case and expects the game to settle in them.
TEST_F(SaveFolderTest, TheSaveFolderIsMadeBelowTheDataFolderAndFoundInAnyCase) {
  const std::string folder = GetSaveFolder();
  EXPECT_EQ(folder, SaveFolderLocation());
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(plat::isDirectory(Save()));
  EXPECT_EQ(plat::resolvePath(GetPlayersFilePath()), std::nullopt) << "finding the folder writes no roster";
  EXPECT_EQ(plat::resolvePathForWrite(GetPlayersFilePath()), Save() + "players.slt");

  // Folders of another case are the same folders.
  ::setenv("XDG_DATA_HOME", (root_ + "/other").c_str(), 1);
  ASSERT_TRUE(plat::createDirectories(root_ + "/other/marrowgate/SALTREACH/save"));
  ASSERT_FALSE(GetSaveFolder().empty());
  EXPECT_EQ(plat::resolvePathForWrite(GetPlayersFilePath()), root_ + "/other/marrowgate/SALTREACH/save/players.slt");
  // Counts the entries directly below the data folder: two would mean that a second folder tree
  // was made beside the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/other"), std::filesystem::directory_iterator()), 1)
      << "no second folder of another case";
}

// An ordinary file sits where the data folder should be, so no folder can be made below it. The
// player is told once at start-up, and adding a captain afterwards works in memory without another
// message.
TEST_F(SaveFolderTest, WithoutASaveFolderThePlayerIsToldAndNothingIsWrittenElsewhere) {
  Write(root_ + "/not-a-folder", "a file where the data folder should be");
  ::setenv("XDG_DATA_HOME", (root_ + "/not-a-folder").c_str(), 1);
  EXPECT_EQ(GetSaveFolder(), "");
  EXPECT_EQ(GetPlayersFilePath(), "");
  // The test may run in a folder that already has such a file, so the state before and after is
  // compared instead of expecting none.
  const bool strayBefore = plat::isRegularFile("players.slt");
  CVeyraApp& app = Restart();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("not-a-folder/Marrowgate/Saltreach/Save cannot be made"), std::string::npos) << Boxes()[0].text;
  EXPECT_EQ(app.AddPlayer("Anne"), 0);
  EXPECT_EQ(app.GetPlayerCount(), 1u) << "the captain plays on in this run";
  EXPECT_EQ(app.GetCampaignSaveName("Anne", 0, 1), "");
  EXPECT_EQ(plat::isRegularFile("players.slt"), strayBefore) << "nothing lands in the current folder";
  EXPECT_EQ(Boxes().size(), 1u);
}

// One long run of edits, each saved as it happens, then a restart that must find the same roster.
// AddPlayer() answers 0 for added and 2 for a name that is taken.
TEST_F(SaveFolderTest, TheRosterIsReadEditedAndWrittenBack) {
  CVeyraApp& first = Restart();
  EXPECT_EQ(first.GetPlayerCount(), 0u);
  EXPECT_TRUE(Boxes().empty()) << "no roster yet is no damage";
  EXPECT_FALSE(plat::resolvePath(Save() + "players.slt")) << "reading writes nothing";
  for (const char* name : {"Anne", "Bo", "Cy", "Di"}) EXPECT_EQ(first.AddPlayer(name), 0);
  EXPECT_EQ(first.AddPlayer("Bo"), 2);
  EXPECT_TRUE(first.SetCurrentPlayer(3));
  EXPECT_FALSE(first.SetCurrentPlayer(4));
  // The pirate flags are opened by name, and an unknown name such as Nobody changes nothing. Cy
  // and Di get different sides, which after Anne's removal have to turn up at places 1 and 2.
  first.OpenNorthPirate("Cy");
  first.OpenSouthPirate("Di");
  first.OpenNorthPirate("Nobody");
  first.GetCampaignSaveNameAndRecord("Bo", 1, 7);
  EXPECT_TRUE(first.DeletePlayer("Anne"));
  EXPECT_FALSE(first.DeletePlayer("Anne"));
  // A copy, because the restart destroys the application that owns the roster.
  const CCaptainRoster written = first.Roster();

  CVeyraApp& second = Restart();
  EXPECT_EQ(second.Roster(), written);
  EXPECT_EQ(second.GetPlayerCount(), 3u);
  EXPECT_EQ(second.GetPlayerName(0), "Bo");
  EXPECT_EQ(second.GetPlayerName(3), "");
  EXPECT_EQ(second.FindPlayer("Di"), 2);
  EXPECT_EQ(second.FindPlayer("di"), -1);
  EXPECT_EQ(second.GetCurrentPlayer(), 2u) << "Di stays selected";
  EXPECT_TRUE(second.IsNorthPirateOpen(1));
  EXPECT_FALSE(second.IsSouthPirateOpen(1));
  EXPECT_TRUE(second.IsSouthPirateOpen(2));
  EXPECT_FALSE(second.IsNorthPirateOpen(9));
  EXPECT_EQ(second.GetBestMission(0, 1), 7u);
  EXPECT_EQ(second.GetBestMission(0, 4), 0u);
  EXPECT_EQ(second.GetBestMission(5, 1), 0u);
  // Bo was added second and got id 1; the move to place 0 does not renumber him.
  EXPECT_EQ(second.Roster().At(0)->id, 1u) << "ids stay as they were given";
  // Every write went through a temporary file that is gone.
  EXPECT_EQ(plat::listFiles(Save()), std::vector<std::string>{"players.slt"});
  EXPECT_TRUE(Boxes().empty());
}

// A name is "m", the captain's place, three letters for the campaign, the mission and the ending:
// Cy at place 2 with campaign 2 and mission 12 gives m2prn12.slt. The place is used and not the
// id, which is why files have to be renamed when a captain is removed.
TEST_F(SaveFolderTest, CarryOverNamesFollowTheCaptainsPlaceAndTheCampaignsSide) {
  CVeyraApp& app = Restart();
  for (const char* name : {"Anne", "Bo", "Cy", "Di"}) app.AddPlayer(name);
  const std::string folder = GetSaveFolder();
  struct Case {
    const char* captain;
    int32_t campaign;
    uint32_t mission;
    std::string name;
  } cases[] = {
      {"Anne", 0, 5, "m0ang5.slt"},       {"Bo", 1, 4, "m1drn4.slt"},   {"Cy", 2, 12, "m2prn12.slt"},
      {"Di", 3, 1, "m3prs1.slt"},         {"Nobody", 1, 3, "m4294967295drn3.slt"},
      {"anne", 0, 2, "m4294967295ang2.slt"}, {"Anne", 4, 1, ""}, {"Anne", -1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A captain who is not found has the place -1, which as an unsigned number is 4294967295. That
    // gives a name no captain of the roster can own, whereas a campaign outside 0 to 3 gives an
    // empty string with no folder in front.
    EXPECT_EQ(app.GetCampaignSaveName(c.captain, c.campaign, c.mission), c.name.empty() ? "" : folder + c.name);
    EXPECT_EQ(savefiles::CarryOverFileName(static_cast<uint32_t>(app.FindPlayer(c.captain)), c.campaign, c.mission), c.name);
  }
  // The parser accepts just the names the game could have made, in either case. The mission may go
  // up to 4294967295 but not one further, and a leading zero as in "03" is refused because writing
  // the number again would not give the same name.
  struct Parse {
    const char* name;
    std::optional<savefiles::CarryOver> parts;
  } parses[] = {
      {"m0ang5.slt", savefiles::CarryOver{0, 0, 5}},
      {"M9PRS12.SLT", savefiles::CarryOver{9, 3, 12}},
      {"m1drn0.slt", savefiles::CarryOver{1, 1, 0}},
      {"m2prn4294967295.slt", savefiles::CarryOver{2, 2, 4294967295u}},
      {"m2prn4294967296.slt", std::nullopt},
      {"m4294967295ang2.slt", std::nullopt},
      {"m1ang03.slt", std::nullopt},
      {"m1ang.slt", std::nullopt},
      {"m1xyz3.slt", std::nullopt},
      {"m1ang3.sav", std::nullopt},
      {"m1ang3.slt.2", std::nullopt},
      {"a1b.slt", std::nullopt},
      {"players.slt", std::nullopt},
      {"m1ang+3.slt", std::nullopt},
  };
  for (const Parse& p : parses) EXPECT_EQ(savefiles::ParseCarryOverFileName(p.name), p.parts) << p.name;
  // A captain's own files also count the copies a damaged carry-over file was kept aside as.
  const Parse captains[] = {
      {"m0ang5.slt", savefiles::CarryOver{0, 0, 5}},
      {"m1drn3.slt.damaged", savefiles::CarryOver{1, 1, 3}},
      {"m1drn3.slt.damaged 2", savefiles::CarryOver{1, 1, 3}},
      {"m1drn3.slt.damaged 99", savefiles::CarryOver{1, 1, 3}},
      {"m1drn3.slt.damaged 1", std::nullopt},
      {"m1drn3.slt.damaged 02", std::nullopt},
      {"m1drn3.slt.damaged 100", std::nullopt},
      {"m1drn3.slt.damaged2", std::nullopt},
      {"m1drn3.slt.damaged x", std::nullopt},
      {"m1drn3.slt.old", std::nullopt},
      {"players.slt.damaged", std::nullopt},
      {"m1ang03.slt.damaged", std::nullopt},
  };
  // The first kept copy ends in ".damaged" and further ones in a space and a number from 2 to 99.
  // So 1, 02 and 100 are refused, as is a number without the space.
  for (const Parse& p : captains) EXPECT_EQ(savefiles::ParseCaptainFileName(p.name), p.parts) << p.name;
  EXPECT_EQ(savefiles::KeptAsideName("m1drn3.slt", 1), "m1drn3.slt.damaged");
  EXPECT_EQ(savefiles::KeptAsideName("m1drn3.slt", 2), "m1drn3.slt.damaged 2");
  EXPECT_EQ(savefiles::ParseCaptainFileName(savefiles::KeptAsideName("m1drn3.slt", 7)), (savefiles::CarryOver{1, 1, 3}));
}

// Covers both halves of the call: the file name comes back in any case, while the roster is
// written just when the best mission went up. Mission 4 after 6 still gets its name m1drn4.slt.
TEST_F(SaveFolderTest, RecordingAMissionRaisesTheBestAndSavesOnlyThen) {
  CVeyraApp& app = Restart();
  app.AddPlayer("Anne");
  app.AddPlayer("Bo");
  EXPECT_EQ(app.GetCampaignSaveNameAndRecord("Bo", 1, 6), GetSaveFolder() + "m1drn6.slt");
  // A marker in place of the file shows whether the roster is written again.
  Write(Save() + "players.slt", "marker");
  EXPECT_EQ(app.GetCampaignSaveNameAndRecord("Bo", 1, 4), GetSaveFolder() + "m1drn4.slt");
  EXPECT_EQ(app.GetBestMission(1, 1), 6u);
  EXPECT_EQ(app.GetCampaignSaveNameAndRecord("Nobody", 1, 9), GetSaveFolder() + "m4294967295drn9.slt");
  // Neither the lower mission nor the unknown captain has touched the file. The roster in memory
  // would have replaced the marker if it had been saved.
  EXPECT_EQ(plat::readWholeFile(Save() + "players.slt"), Text("marker"));
  EXPECT_EQ(app.GetCampaignSaveNameAndRecord("Bo", 1, 7), GetSaveFolder() + "m1drn7.slt");
  EXPECT_EQ(plat::readWholeFile(Save() + "players.slt"), app.Roster().Write());
  EXPECT_EQ(Restart().GetBestMission(1, 1), 7u);
}

// The plan is made from a list of names without touching the disk. The order matters: captain 2's
// m2ang1.slt has to become m1ang1.slt before captain 3's m3ang1.slt can take the name m2ang1.slt.
// Names that are not carry-over files, and those of captains before the removed one, do not appear
// in the plan, and the letters keep their case.
TEST(SaveFileMending, DeletesComeFirstThenEachLaterCaptainMovesDownFromTheLowest) {
  const std::vector<std::string> names = {"m3ang1.slt", "players.slt", "M2ANG1.SLT", "m2drn4.slt", "m1ang3.slt",
                                          "m2ang1.slt", "M1PRS2.SLT", "m0ang2.slt", "a2b.slt", "m9prn12.slt"};
  using savefiles::Step;
  const std::vector<Step> expected = {
      {Step::kDelete, "m1ang3.slt", ""},        {Step::kDelete, "M1PRS2.SLT", ""},
      {Step::kRename, "m2ang1.slt", "m1ang1.slt"}, {Step::kRename, "m2drn4.slt", "m1drn4.slt"},
      {Step::kRename, "M2ANG1.SLT", "M1ANG1.SLT"}, {Step::kRename, "m3ang1.slt", "m2ang1.slt"},
      {Step::kRename, "m9prn12.slt", "m8prn12.slt"},
  };
  EXPECT_EQ(savefiles::PlanCaptainRemoval(names, 1), expected);
  // With the last place removed there is nobody to move down, so the plan is a single deletion.
  EXPECT_EQ(savefiles::PlanCaptainRemoval(names, 9), (std::vector<Step>{{Step::kDelete, "m9prn12.slt", ""}}));
}

// The save folder is filled with files that belong to the captains and files that merely look
// similar, and the whole folder is compared after the removal. Bo's files have to go, including
// the copy kept aside and the one in capitals.
TEST_F(SaveFolderTest, DeletingACaptainMendsOnlyThatRostersOwnCarryOverFiles) {
  CVeyraApp& app = Restart();
  for (const char* name : {"Anne", "Bo", "Cy", "Di"}) app.AddPlayer(name);
  const std::map<std::string, std::string> own = {
      {"m0ang2.slt", "Anne ang 2"}, {"m1ang3.slt", "Bo ang 3"}, {"M1DRN2.SLT", "Bo drn 2"},
      {"m2drn4.slt", "Cy drn 4"},   {"m2ang1.slt", "Cy ang 1"}, {"m3prs2.slt", "Di prs 2"},
      {"m1ang3.slt.damaged", "Bo kept"}, {"m2ang1.slt.damaged 2", "Cy kept"},
  };
  // Names the original's rule (a digit second, none third) would have deleted or renamed.
  const std::map<std::string, std::string> others = {
      {"a1b.txt", "a"}, {"x2y.slt", "x"}, {"m2ang01.slt", "leading zero"}, {"m2xyz3.slt", "no side"},
      {"m2ang3.sav", "other ending"}, {"m4294967295ang1.slt", "no captain"}, {"m1ang3.slt.2", "kept aside"},
      {"sub/m1ang3.slt", "a subfolder's"}, {"Damaged roster 1/m2ang1.slt", "an older roster's"},
      {"Damaged roster 1/players.slt", "an older roster"},
  };
  for (const auto& [name, text] : own) Write(Save() + name, text);
  for (const auto& [name, text] : others) Write(Save() + name, text);
  // The same names in another user's save folder.
  const std::string elsewhere = root_ + "/elsewhere/Marrowgate/Saltreach/Save/";
  for (const auto& [name, text] : own) Write(elsewhere + name, text);
  const auto elsewhereBefore = Contents(elsewhere);

  ASSERT_TRUE(app.DeletePlayer("Bo"));
  std::map<std::string, std::string> expected = others;
  // The bytes are turned into a string to fit the map. Data and size come from two calls of
  // Write(), which give the same bytes as long as the roster does not change in between.
  expected["players.slt"] = std::string(reinterpret_cast<const char*>(app.Roster().Write().data()), app.Roster().Write().size());
  expected["m0ang2.slt"] = "Anne ang 2";
  // Cy moves from place 2 to 1 and Di from 3 to 2, so just the digit changes and the text shows
  // whose file it is. Anne comes before Bo and keeps her name.
  expected["m1drn4.slt"] = "Cy drn 4";
  expected["m1ang1.slt"] = "Cy ang 1";
  expected["m2prs2.slt"] = "Di prs 2";
  expected["m1ang1.slt.damaged 2"] = "Cy kept";  // a kept copy goes with its captain
  EXPECT_EQ(Contents(Save()), expected);
  EXPECT_EQ(Contents(elsewhere), elsewhereBefore);
  EXPECT_EQ(app.GetCampaignSaveName("Cy", 1, 4), GetSaveFolder() + "m1drn4.slt");
  EXPECT_EQ(app.GetPlayerName(1), "Cy");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SaveFolderTest, ARenameNeverReplacesAFile) {
  CVeyraApp& app = Restart();
  for (const char* name : {"Anne", "Bo"}) app.AddPlayer(name);
  // A copy in another case, which the game's lookups do not read while the lower-case name is there.
  Write(Save() + "m0ang1.slt", "Anne");
  Write(Save() + "m1ang1.slt", "Bo");
  Write(Save() + "M1ANG1.SLT", "Bo, another case");
  Write(Save() + "M0ANG1.SLT.2", "kept before");
  ASSERT_TRUE(app.DeletePlayer("Anne"));
  const auto files = Contents(Save());
  EXPECT_EQ(files.at("m0ang1.slt"), "Bo");
  EXPECT_EQ(files.at("M0ANG1.SLT.2"), "kept before");
  EXPECT_EQ(files.at("M0ANG1.SLT.3"), "Bo, another case");
  // Anne's file is deleted, so the roster, the two former files of Bo and the older copy remain.
  EXPECT_EQ(files.size(), 4u);
  EXPECT_EQ(plat::readWholeFile(plat::resolvePath(app.GetCampaignSaveName("Bo", 0, 1)).value()), Text("Bo"));
  EXPECT_NE(system_.capturedDebugOutput().find("M0ANG1.SLT is taken; M1ANG1.SLT is kept as M0ANG1.SLT.3"), std::string::npos);
}

// Each case has a data folder of its own, so the numbering starts again at "Damaged roster 1". The
// first file promises a name of four letters and ends after three; the second has a huge count and
// then nothing; the third is a folder with the roster's name, which cannot be opened as a file but
// still has to be moved.
TEST_F(SaveFolderTest, ADamagedRosterIsKeptAsideWithItsCaptainsSavesAndANewOneBegins) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* reason;
  } cases[] = {
      {"cut short", [this](const std::string& p) { Write(p, std::string("\x02\0\0\0\0\0\0\0\0\0\0\0\x04" "Ann", 16)); },
       "captain 1's name of 4 characters runs past the end"},
      {"a huge count", [this](const std::string& p) { Write(p, std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8)); },
       "cut short in captain 1"},
      {"a folder", [](const std::string& p) { ASSERT_TRUE(plat::createDirectories(p)); }, "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("XDG_DATA_HOME", (root_ + "/" + c.what).c_str(), 1);
    const std::string save = root_ + "/" + c.what + "/Marrowgate/Saltreach/Save/";
    ASSERT_TRUE(plat::createDirectories(save));
    c.damage(save + "players.slt");
    Write(save + "m0ang2.slt", "old Anne");
    Write(save + "m1drn3.slt", "old Bo");
    Write(save + "m1drn2.slt.damaged", "old Bo, kept aside");
    Write(save + "notes.txt", "the player's own");
    const size_t boxes = Boxes().size();
    // Has no value when a folder stands in the file's place. The check after the restart compares
    // it as it is, so "not readable" has to match too.
    const auto damagedBytes = plat::readWholeFile(save + "players.slt");

    CVeyraApp& app = Restart();
    EXPECT_EQ(app.GetPlayerCount(), 0u);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    // Refers into the backend's list of boxes, so it must be used before another box is added.
    const std::string& told = Boxes().back().text;
    EXPECT_NE(told.find(save + "players.slt cannot be read: "), std::string::npos) << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    EXPECT_NE(told.find(save + "Damaged roster 1, and a new roster begins"), std::string::npos) << told;
    const std::string kept = save + "Damaged roster 1/";
    EXPECT_EQ(plat::readWholeFile(kept + "players.slt"), damagedBytes);
    EXPECT_EQ(plat::isDirectory(kept + "players.slt"), !damagedBytes.has_value());
    EXPECT_EQ(plat::readWholeFile(kept + "m0ang2.slt"), Text("old Anne"));
    EXPECT_EQ(plat::readWholeFile(kept + "m1drn3.slt"), Text("old Bo"));
    EXPECT_EQ(plat::readWholeFile(kept + "m1drn2.slt.damaged"), Text("old Bo, kept aside"));
    // The captains' saves have gone with the old roster, as the new one gives out the same places
    // from 0 on. The player's own file is not a captain's and stays.
    EXPECT_EQ(plat::listFiles(save), std::vector<std::string>{"notes.txt"});

    // The new roster's first captain starts without the old one's saves, and never touches them.
    EXPECT_EQ(app.AddPlayer("New"), 0);
    // New gets place 0, as the old Anne had, so her m0ang2.slt would be taken for his if it had
    // been left behind.
    EXPECT_EQ(plat::resolvePath(app.GetCampaignSaveName("New", 0, 2)), std::nullopt);
    Write(save + "m0ang2.slt", "new");
    const auto keptBefore = Contents(kept);
    // Deletes the new m0ang2.slt, while the file of the same name in the folder set aside must
    // stay as it is.
    EXPECT_TRUE(app.DeletePlayer("New"));
    EXPECT_EQ(Contents(kept), keptBefore);
    EXPECT_EQ(plat::listFiles(save), (std::vector<std::string>{"notes.txt", "players.slt"}));

    // Damaged again, it goes beside the first.
    Write(save + "players.slt", "xx");
    // Two bytes are too few even for the count, so this roster counts as damaged as well and gets
    // the next number.
    Restart();
    EXPECT_TRUE(plat::isRegularFile(save + "Damaged roster 2/players.slt"));
    EXPECT_EQ(Contents(kept), keptBefore);
  }
}

// If the damaged file can be neither read nor moved, it has to stay as it is. The run then works
// in memory: a captain can be added, but nothing is saved, a deletion is refused and no save names
// are given out.
TEST_F(SaveFolderTest, ADamagedRosterThatCannotBeMovedIsNeverReplaced) {
  const std::string save = Save();
  Write(save + "players.slt", "damaged");
  Write(save + "m0ang2.slt", "old Anne");
  // Takes up the numbers 1 to 1000, written in another case, so the search for a free folder has
  // to compare names without regard to case and finally gives up.
  for (int n = 1; n <= 1000; ++n) ASSERT_TRUE(plat::createDirectories(save + "damaged ROSTER " + std::to_string(n)));
  CVeyraApp& app = Restart();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("could not be moved aside"), std::string::npos) << Boxes()[0].text;
  EXPECT_EQ(app.AddPlayer("New"), 0);
  EXPECT_FALSE(app.DeletePlayer("New")) << "the deletion could not be saved";
  ASSERT_EQ(Boxes().size(), 2u) << "a refused deletion is told";
  EXPECT_EQ(Boxes()[1].text, "New cannot be deleted: the captain roster is not being kept this time.");
  // New has place 0, to which the old Anne's m0ang2.slt still belongs. An empty name keeps the
  // game from loading or overwriting it.
  EXPECT_EQ(app.GetCampaignSaveName("New", 0, 2), "") << "the old captain's saves are not handed to the new one";
  EXPECT_EQ(plat::readWholeFile(save + "players.slt"), Text("damaged"));
  EXPECT_EQ(plat::readWholeFile(save + "m0ang2.slt"), Text("old Anne"));
  EXPECT_EQ(Boxes().size(), 2u);
}

// A failed save of the roster is mentioned once per run, as the game can go on without it. A
// refused deletion is an answer to something the player asked for, so it is told again at each
// attempt.
TEST_F(SaveFolderTest, AFailedSaveIsToldOnceARefusedDeletionEveryTime) {
  CVeyraApp& app = Restart();
  for (const char* name : {"Anne", "Bo"}) app.AddPlayer(name);
  Write(Save() + "m1ang1.slt", "Bo");
  const auto before = Contents(Save());
  // Every write fails from here on, as on a full disk.
  plat::setFileFault(1, plat::FileFault::kFailsFromThenOn);
  const CCaptainRoster roster = app.Roster();
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_FALSE(app.DeletePlayer("Anne"));
    EXPECT_EQ(app.Roster(), roster);
    EXPECT_EQ(Contents(Save()), before);
    ASSERT_EQ(Boxes().size(), attempt) << "told each time";
    // Searching backwards from position 0 finds the text just at the very start, so this checks
    // how the message begins. It also shows that the journal is the first file a deletion writes,
    // before the roster or a save is touched.
    EXPECT_EQ(Boxes().back().text.rfind("Anne cannot be deleted: cannot write players.journal: cannot create the temporary file", 0),
              0u)
        << Boxes().back().text;
  }
  EXPECT_EQ(app.AddPlayer("Cy"), 0);
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_NE(Boxes()[2].text.find("The captain roster cannot be saved: cannot create the temporary file"), std::string::npos)
      << Boxes()[2].text;
  EXPECT_EQ(app.AddPlayer("Di"), 0);
  EXPECT_EQ(Boxes().size(), 3u) << "a failed save is told once";
  plat::clearFileFault();
  // Cy and Di existed in memory alone, so the file still holds the two captains saved before the
  // fault.
  EXPECT_EQ(Restart().GetPlayerCount(), 2u);
}

// Deleting a captain and setting a damaged or over-full roster aside, with the file operations
// failing at every step in turn, or the program killed in or after each one: after a restart
// every captain's campaign saves still answer for that captain, and nothing is lost.
TEST_F(SaveFolderTest, AFaultAtAnyStepLosesNothingAndFilesNoSaveUnderAnotherCaptain) {
  const std::vector<std::string> names = {"Anne", "Bo", "Cy", "Di"};
  // Each carry-over file holds its captain's name and its own name past the index.
  const std::map<std::string, std::string> saves = {
      {"m0ang2.slt", "Anne"}, {"m1ang3.slt", "Bo"}, {"m1drn2.slt", "Bo"},
      {"m2ang1.slt", "Cy"},   {"m2drn4.slt", "Cy"}, {"m3prs2.slt", "Di"},
  };
  // Leaves out the "m" and the digit: Bo's m1ang3.slt holds "Bo ang3.slt". The text therefore
  // stays right when the file is renamed, and a save that landed under the wrong captain gives
  // itself away.
  auto content = [](const std::string& file, const std::string& captain) { return captain + " " + file.substr(2); };
  enum class Operation { kDeleteBo, kDamaged, kOverfull };
  struct Fault {
    plat::FileFault fault;
    const char* name;
  } faults[] = {{plat::FileFault::kFails, "fails"},
                {plat::FileFault::kFailsFromThenOn, "fails from then on"},
                {plat::FileFault::kKilledDuring, "killed during"},
                {plat::FileFault::kKilledAfter, "killed after"}};
  int folders = 0;
  for (Operation operation : {Operation::kDeleteBo, Operation::kDamaged, Operation::kOverfull}) {
    for (const Fault& f : faults) {
      // Has no upper bound, since the number of file operations is not known beforehand. The loop
      // ends with the first round whose fault was not reached, which also checks an undisturbed
      // run.
      for (uint64_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << ", operation " << nth << " "
                                        << f.name);
        ::setenv("XDG_DATA_HOME", (root_ + "/fault" + std::to_string(folders++)).c_str(), 1);
        const std::string save = plat::resolvePathForWrite(GetSaveFolder());
        CCaptainRoster roster;
        for (const std::string& name : names) ASSERT_EQ(roster.Add(name), CCaptainRoster::kAdded);
        Bytes file = roster.Write();
        // Takes the last byte of Di's last mission, which is enough to make the whole file
        // unreadable.
        if (operation == Operation::kDamaged) file.pop_back();
        if (operation == Operation::kOverfull) {
          // Eleven captains: the ten after the first four, then one more.
          for (int i = 4; i < 11; ++i) roster.Add("Extra " + std::to_string(i));
          // Extra 4 to Extra 9 fill the roster to ten, and Extra 10 is refused. The eleventh
          // therefore cannot come from the roster itself: the count is changed by hand and a
          // record put after the tenth.
          file = roster.Write();
          SetU32(file, kCount, 11);
          plat::ByteWriter eleventh;
          eleventh.u32(0);
          roster::WriteString(eleventh, "Eleventh");
          // The two pirate flags and four best missions, which follow the id and the name.
          for (int i = 0; i < 6; ++i) eleventh.u32(0);
          file.insert(file.end(), eleventh.data().begin(), eleventh.data().end());
        }
        Write(save + "/players.slt", std::string(file.begin(), file.end()));
        for (const auto& [name, captain] : saves) Write(save + "/" + name, content(name, captain));

        if (operation == Operation::kDeleteBo) {
          CVeyraApp& app = Restart();  // read before the fault counts
          plat::setFileFault(nth, f.fault);
          app.DeletePlayer("Bo");
        } else {
          // Here the work happens during start-up, so the fault has to be armed before the restart
          // and not after it, as for the deletion.
          plat::setFileFault(nth, f.fault);
          Restart();
        }
        // Asks whether the fault was reached, and has to do so before the fault is cleared and the
        // next restart does more file work.
        const bool faulted = plat::fileOperationsCounted() >= nth;
        plat::clearFileFault();
        const size_t boxes = Boxes().size();
        // The run after the fault. Whatever the first one left half done has to be finished here,
        // before the files are looked at.
        CVeyraApp& app = Restart();
        // A change the first run could not start, the restart makes, and says so.
        for (size_t i = boxes; i < Boxes().size(); ++i)
          EXPECT_EQ(Boxes()[i].text.find("will not be kept"), std::string::npos) << Boxes()[i].text;

        // What the restart holds.
        std::map<std::string, std::string> files;  // by name below the save folder
        // Takes the files directly in the save folder, while those in the folder set aside go into
        // kept, so that the two can be compared apart.
        for (const std::string& name : plat::listFiles(save)) files[name] = Contents(save).at(name);
        std::map<std::string, std::string> kept;
        if (plat::isDirectory(save + "/Damaged roster 1")) kept = Contents(save + "/Damaged roster 1");
        EXPECT_FALSE(plat::isDirectory(save + "/Damaged roster 2")) << "kept once";
        EXPECT_EQ(files.count(savejournal::kFileName), 0u) << "the journal is finished";
        files.erase("players.slt");
        if (operation == Operation::kDeleteBo) {
          // Both outcomes are allowed: a fault before the deletion was recorded leaves Bo in
          // place, a later one is completed at the restart. What is not allowed is a mixture, so
          // the expected files are worked out from the roster that was found.
          const bool deleted = app.FindPlayer("Bo") < 0;
          std::vector<std::string> expected = names;
          if (deleted) expected.erase(expected.begin() + 1);
          ASSERT_EQ(app.GetPlayerCount(), expected.size());
          std::map<std::string, std::string> expectedFiles;
          for (uint32_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(app.GetPlayerName(i), expected[i]);
            for (const auto& [name, captain] : saves) {
              if (captain != expected[i]) continue;
              std::string now = name;
              // Puts in the place the captain has now. Without Bo, Cy stands at 1 and m2drn4.slt
              // is expected as m1drn4.slt, with the same text.
              now[1] = static_cast<char>('0' + i);
              expectedFiles[now] = content(name, captain);
            }
          }
          EXPECT_EQ(files, expectedFiles);
          EXPECT_TRUE(kept.empty());
        } else {
          // The file as it was, kept aside; with every save of its captains when it is damaged.
          std::map<std::string, std::string> expectedKept = {{"players.slt", std::string(file.begin(), file.end())}};
          std::map<std::string, std::string> expectedFiles;
          for (const auto& [name, captain] : saves)
            (operation == Operation::kDamaged ? expectedKept : expectedFiles)[name] = content(name, captain);
          EXPECT_EQ(kept, expectedKept);
          EXPECT_EQ(files, expectedFiles);
          EXPECT_EQ(app.GetPlayerCount(), operation == Operation::kDamaged ? 0u : 10u);
          if (operation == Operation::kOverfull) {
            EXPECT_EQ(app.GetPlayerName(9), "Extra 9");
            EXPECT_EQ(plat::readWholeFile(save + "/players.slt"), app.Roster().Write());
          }
        }
        // Checked last, so that the round without a fault has been through the comparisons as
        // well.
        if (!faulted) break;
      }
    }
  }
}

// The sample journal has each kind of step, and a target inside a folder. The edited versions are
// encoded by the game's own writer, so they are well formed and it is the contents that must be
// refused.
TEST(SaveJournalFile, ReadsBackWhatItWritesAndRefusesWhatTheGameNeverWrites) {
  using savejournal::Step;
  savejournal::Journal journal;
  journal.steps = {{Step::kWrite, "players.slt", "", {1, 2, 3}},
                   {Step::kDelete, "m1ang3.slt", "", {}},
                   {Step::kMove, "m2ang1.slt", "m1ang1.slt", {}},
                   {Step::kMakeFolder, "Damaged roster 1", "", {}},
                   {Step::kMove, "players.slt", "Damaged roster 1\\players.slt", {}}};
  // Two of the five steps count as finished, so the progress has to survive the round trip too.
  journal.done = 2;
  const Bytes whole = savejournal::Encode(journal);
  savejournal::Journal read;
  std::string error;
  ASSERT_TRUE(savejournal::Decode(whole, read, error)) << error;
  EXPECT_EQ(read, journal);
  struct Case {
    const char* what;
    std::function<void(savejournal::Journal&)> edit;
    const char* error;
  } cases[] = {
      {"done past the steps", [](savejournal::Journal& j) { j.done = 6; }, "6 of 5 steps done"},
      {"a name up and out", [](savejournal::Journal& j) { j.steps[1].name = "..\\players.slt"; }, "step 2 leaves"},
      {"a name with a slash", [](savejournal::Journal& j) { j.steps[2].to = "/etc/passwd"; }, "step 3 leaves"},
      {"three parts", [](savejournal::Journal& j) { j.steps[4].to = "a\\b\\c"; }, "step 5 leaves"},
      {"an empty part", [](savejournal::Journal& j) { j.steps[3].name = "Damaged roster 1\\"; }, "step 4 leaves"},
      {"a new name on a deletion", [](savejournal::Journal& j) { j.steps[1].to = "x"; }, "step 2 leaves"},
      {"bytes on a move", [](savejournal::Journal& j) { j.steps[2].bytes = {1}; }, "bytes of step 3"},
      {"a step of no kind", [](savejournal::Journal& j) { j.steps[0].kind = static_cast<Step::Kind>(9); }, "step 1 is of no kind"},
  };
  // A name may have one part, or a folder and a file as in "Damaged roster 1\players.slt". Going
  // up, a slash, a third part or an empty one is refused, because the steps are carried out in the
  // save folder and must not reach outside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    savejournal::Journal edited = journal;
    c.edit(edited);
    // Filled with the good journal, so a decoder that changed its target before refusing would be
    // noticed.
    savejournal::Journal kept = journal;
    EXPECT_FALSE(savejournal::Decode(savejournal::Encode(edited), kept, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(kept, journal) << "left as it was";
  }
  // A byte too many, a different first byte and any shorter beginning of the file are refused, so
  // a journal cut off while being written is not acted on.
  Bytes longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(savejournal::Decode(longer, read, error));
  Bytes otherTag = whole;
  otherTag[0] = 'X';
  EXPECT_FALSE(savejournal::Decode(otherTag, read, error));
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(savejournal::Decode(std::span(whole.data(), size), read, error)) << size;
}

// An unfinished journal may mean that some files have been renamed and others not, so places and
// saves cannot be matched. The captains are shown, but for this run nothing is saved and no save
// names are given out.
TEST_F(SaveFolderTest, AJournalThatCannotBeFinishedIsToldAndNothingIsWritten) {
  CVeyraApp& first = Restart();
  for (const char* name : {"Anne", "Bo"}) first.AddPlayer(name);
  Write(Save() + "m1ang1.slt", "Bo");
  Write(Save() + savejournal::kFileName, "not a journal");
  // Includes the broken journal itself, so the comparison at the end also requires that it is left
  // lying there.
  const auto before = Contents(Save());
  CVeyraApp& app = Restart();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("players.journal cannot be finished: it is not a journal of this game"), std::string::npos)
      << Boxes()[0].text;
  EXPECT_EQ(app.GetPlayerCount(), 2u) << "the roster is read to be shown";
  EXPECT_EQ(app.GetCampaignSaveName("Bo", 0, 1), "") << "no save is read or written under a captain";
  EXPECT_EQ(app.AddPlayer("Cy"), 0);
  EXPECT_FALSE(app.DeletePlayer("Anne"));
  // One box from start-up and one for the refused deletion; adding Cy brought none.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Contents(Save()), before);
}

// The count says 12 but the bytes end shortly after the tenth captain. That is not treated as
// damage, because the reader stops at the tenth and what follows is preserved in the copy.
TEST_F(SaveFolderTest, ARosterOfMoreThanTenCaptainsPlaysItsFirstTenAndIsKeptAsItWas) {
  CCaptainRoster roster;
  for (int i = 0; i < 10; ++i) roster.Add("Captain " + std::to_string(i));
  Bytes file = roster.Write();
  SetU32(file, kCount, 12);
  file.insert(file.end(), {0xDE, 0xAD});  // what follows the tenth is not read
  Write(Save() + "players.slt", std::string(file.begin(), file.end()));
  Write(Save() + "m9ang2.slt", "Captain 9");
  CVeyraApp& app = Restart();
  EXPECT_EQ(app.Roster(), roster);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The captain roster " + Save() + "players.slt counts 12 captains, more than 10. Its first ten "
                             "captains play on, and the file as it was has been kept in " + Save() + "Damaged roster 1.");
  EXPECT_EQ(plat::readWholeFile(Save() + "Damaged roster 1/players.slt"), file);
  // The file is replaced by one with a count of ten. That is why the next restart finds an
  // ordinary roster and neither reports it nor sets it aside again.
  EXPECT_EQ(plat::readWholeFile(Save() + "players.slt"), roster.Write());
  EXPECT_EQ(plat::readWholeFile(Save() + "m9ang2.slt"), Text("Captain 9")) << "the captains keep their saves";
  EXPECT_EQ(Restart().Roster(), roster);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(plat::isDirectory(Save() + "Damaged roster 2"));
}

// A write goes to a temporary file first, so a run killed in the middle leaves that file behind
// and the real one untouched. Start-up has to clear such leftovers in both the save folder and the
// settings folder.
TEST(RosterAtStartUp, TheTemporaryFilesOfAKilledRunAreRemovedAtTheNextStart) {
  harness::GameHarness h;
  const std::string save = h.root() + "/data/Marrowgate/Saltreach/Save";
  const std::string settings = h.root() + "/config/Saltreach";
  for (const std::string& folder : {save, settings}) ASSERT_TRUE(plat::createDirectories(folder));
  ASSERT_TRUE(plat::writeFileAtomic(save + "/players.slt", TwoCaptainsFile()));
  ASSERT_TRUE(plat::writeFileAtomic(save + "/notes.tmp", std::string_view("the player's own")));
  // Two runs killed while writing, one the roster, one the settings.
  for (const std::string& file : {save + "/players.slt", settings + "/Saltreach.ini"}) {
    plat::setFileFault(1, plat::FileFault::kKilledDuring);
    EXPECT_FALSE(plat::writeFileAtomic(file, std::string_view("cut")));
    plat::clearFileFault();
  }
  // The roster, the player's notes.tmp and one leftover. The settings folder holds just its
  // leftover, since the settings file was not there before.
  ASSERT_EQ(plat::listFiles(save).size(), 3u);
  ASSERT_EQ(plat::listFiles(settings).size(), 1u);
  ASSERT_TRUE(h.Start());
  // The player's notes.tmp survives, so leftovers are recognised by the form of the whole name and
  // not by the ending.
  EXPECT_EQ(plat::listFiles(save), (std::vector<std::string>{"notes.tmp", "players.slt"}));
  const auto left = plat::listFiles(settings);
  // Start-up may write settings of its own here, so the test asks that no temporary file is left
  // and not for a fixed list.
  EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& n) { return plat::isTemporaryFileName(n); }))
      << testing::PrintToString(left);
  EXPECT_EQ(h.app().GetPlayerCount(), 2u);
  EXPECT_TRUE(h.backend().messageBoxes().empty());
}

// The second copy of the game on one save folder: in a process of its own, then in this one.
TEST(RosterAtStartUp, ASecondCopyOnTheSameSaveFolderIsToldItIsRunningAndEnds) {
  // A data folder of its own, which outlives each copy's folder.
  const std::string data = harness::MakeTempFolder("shared") + "/data";
  std::optional<harness::GameHarness> first;
  first.emplace();
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  // The harness is made first and the variable set after it, so that the shared folder is the one
  // in force when the game starts.
  ASSERT_TRUE(first->Start());
  ASSERT_EQ(first->app().AddPlayer("Anne"), 0);
  const std::string told = "Saltreach is already running with the save folder " + data + "/Marrowgate/Saltreach/Save. ";
  // The statement runs in a child process, which prints its message boxes to stderr for the
  // pattern to match. Exit code 1 means that the start was refused. _Exit skips the usual work at
  // the end of a program, so stderr is flushed by hand before it.
  EXPECT_EXIT(
      {
        bool started = true;
        {
          harness::GameHarness second;
          ::setenv("XDG_DATA_HOME", data.c_str(), 1);
          started = second.Start();
          for (const auto& box : second.backend().messageBoxes()) std::fprintf(stderr, "[%s]\n", box.text.c_str());
        }
        std::fflush(stderr);
        std::_Exit(started ? 0 : 1);
      },
      testing::ExitedWithCode(1), "\\[Saltreach is already running with the save folder .*/data/Marrowgate/Saltreach/Save\\. ");
  {
    // The same inside one process, where a lock that belongs to the process as a whole would let
    // the second copy in.
    harness::GameHarness second;
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_FALSE(second.Start());
    ASSERT_EQ(second.backend().messageBoxes().size(), 1u);
    // Compares the beginning alone, as the message goes on after the folder's name.
    EXPECT_EQ(second.backend().messageBoxes()[0].text.rfind(told, 0), 0u) << second.backend().messageBoxes()[0].text;
    EXPECT_EQ(second.app().GetPlayerCount(), 0u) << "it never read the roster";
  }
  EXPECT_EQ(first->app().GetPlayerCount(), 1u);
  // Ends the first copy and with it the hold on the folder. Anne is still there for the third,
  // since the data folder lies outside the harness's own.
  first.reset();
  // Once the first copy has ended, the next one plays.
  harness::GameHarness third;
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ASSERT_TRUE(third.Start());
  EXPECT_EQ(third.app().GetPlayerCount(), 1u);
  EXPECT_TRUE(third.backend().messageBoxes().empty());
}

// Takes the roster through the full start-up instead of LoadPlayers() alone. Dropping one byte is
// enough for the damaged case, which has to bring one box, set the file aside and leave no
// captains.
TEST(RosterAtStartUp, StartUpReadsTheRosterAndTellsOfADamagedOne) {
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "whole");
    harness::GameHarness h;
    const std::string save = h.root() + "/data/Marrowgate/Saltreach/Save";
    ASSERT_TRUE(plat::createDirectories(save));
    Bytes bytes = TwoCaptainsFile();
    if (damaged) bytes.pop_back();
    ASSERT_TRUE(plat::writeFileAtomic(save + "/players.slt", bytes));
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.app().GetPlayerCount(), damaged ? 0u : 2u);
    ASSERT_EQ(h.backend().messageBoxes().size(), damaged ? 1u : 0u);
    if (damaged) {
      EXPECT_EQ(h.backend().messageBoxes()[0].caption, "Saltreach");
      EXPECT_TRUE(plat::isRegularFile(save + "/Damaged roster 1/players.slt"));
    }
    // Lets the game run on for a while, so that a damaged roster is shown to be something it
    // reports and not something it stops at.
    h.Advance(5000);
    EXPECT_FALSE(h.Finished()) << "the game goes on to the front end";
  }
}

}  // namespace
