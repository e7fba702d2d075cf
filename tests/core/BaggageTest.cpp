// The data archives: writer layout, offsets, case-blind lookup, Bag2 length check, bad files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/ProcessState.h"
#include "base/Baggage.h"
#include "graphics/Dib.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/CoastMask.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleLand.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A failed build marks the running test as failed and yields empty bytes, so a helper that returns
// a value needs no fatal assertion. Tests that expect a refusal call buildArchive themselves,
// since coming through here would count the refusal as a failure.
Bytes Archive(const std::vector<sample::ArchiveMember>& members) {
  std::string error;
  std::optional<Bytes> bytes = sample::buildArchive(members, &error);
  EXPECT_TRUE(bytes.has_value()) << error;
  return bytes.value_or(Bytes{});
}

// Two one-letter members of 3 and 5 bytes: data start 18, offsets 18 and 21, 26 bytes in all.
Bytes TwoMemberArchive() { return Archive({{"a", {1, 2, 3}}, {"b", {4, 5, 6, 7, 8}}}); }

// Writes the low byte first, the byte order of the archive's numbers: 1000 becomes E8 03 00 00.
// The four bytes from `at` must already exist, because indexing does not grow the vector.
void PatchU32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads on from the file's current position, which FindBaggageFile has set to the member's first
// byte. The text is cut to the count really read, so a short read shows up as a shorter string and
// not as trailing zeros.
std::string ReadFrom(plat::File& file, size_t n) {
  std::string text(n, '\0');
  text.resize(file.read(text.data(), n));
  return text;
}

// A directory entry is a length byte, the name and a four-byte size, so the data start is 6 for
// the header plus 6 for each one-letter member, 18 here. No offsets are stored; a reader has to
// add up the sizes from the data start.
TEST(ArchiveWriterTest, DirectoryThenMembersInOrder) {
  const Bytes expected = {18, 0, 0, 0, 2, 0,             // data start, count
                          1, 'a', 3, 0, 0, 0,            // "a", 3 bytes
                          1, 'b', 5, 0, 0, 0,            // "b", 5 bytes
                          1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(TwoMemberArchive(), expected);
  // With no members the data starts right after the six-byte header.
  EXPECT_EQ(Archive({}), (Bytes{6, 0, 0, 0, 0, 0}));
}

// The directory keeps a name's length in one byte, so 255 characters is the longest it can hold
// and 256 must be refused, with the limit given in the error text.
TEST(ArchiveWriterTest, RefusesNamesTheFormatCannotHold) {
  std::string error;
  EXPECT_TRUE(sample::buildArchive(std::vector<sample::ArchiveMember>{{std::string(255, 'n'), {}}}, &error));
  EXPECT_FALSE(sample::buildArchive(std::vector<sample::ArchiveMember>{{std::string(256, 'n'), {}}}, &error));
  EXPECT_NE(error.find("255"), std::string::npos) << error;
}

TEST(ArchiveWriterTest, ImageRecordStoresRowsBottomUpPaddedToEvenWidth) {
  struct Case {
    const char* what;
    uint16_t width, height;
    std::vector<uint16_t> topDown;
    Bytes record;
  };
  // A record is width and height in two bytes each, then the pixels in two bytes each, low byte
  // first, with the bottom row leading. The 3 by 2 picture pads each row to four pixels, so it
  // takes 4 + 2 * 8 = 20 bytes, yet its stored width stays 3.
  const Case cases[] = {
      {"odd width gets a pad pixel", 3, 2, {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666},
       {3, 0, 2, 0, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0, 0, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0, 0}},
      {"even width is not padded", 2, 2, {0x0001, 0x0002, 0xF800, 0x07E0},
       {2, 0, 2, 0, 0x00, 0xF8, 0xE0, 0x07, 0x01, 0x00, 0x02, 0x00}},
      {"empty picture", 0, 0, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::optional<Bytes> record = sample::encodeImageRecord(c.width, c.height, c.topDown);
    ASSERT_TRUE(record.has_value()) << c.what;
    EXPECT_EQ(*record, c.record) << c.what;
  }
  // A 3 by 2 picture needs six pixels, and five must be refused.
  const std::vector<uint16_t> tooFew(5, 0);
  EXPECT_FALSE(sample::encodeImageRecord(3, 2, tooFew).has_value());
}

// Each test gets its own data folder under the test temporary folder, and its own game.
class BaggageTest : public testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("SLT_TEST_TMP");
    std::string root = base != nullptr && *base != '\0' ? base : testing::TempDir();
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    root_ = root + "/baggage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(root_ + "/Baggage");
    // The game's own form of the folder: native path with a backslash at the end.
    dataFolder = root_ + "/Baggage\\";
    // Debugger output goes to the capture buffer alone, where the tests compare its exact text.
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
  }
  void TearDown() override {
    // The overload with an error code does not throw for a file system error, so a folder that
    // cannot be removed does not fail a test that passed.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void WriteBag(const std::string& fileName, const Bytes& bytes) {
    ASSERT_TRUE(plat::writeFileAtomic(root_ + "/Baggage/" + fileName, bytes));
  }
  // Takes the text and clears it, so a call sees just what was reported since the one before. A
  // test that checks the report several times has to keep it in a variable.
  std::string DebugOutput() {
    std::string text = system.capturedDebugOutput();
    system.clearCapturedDebugOutput();
    return text;
  }

  // The order of these members matters: `current` refers to `state` and `system` to `backend`, so
  // each must be built after, and destroyed before, the one it uses.
  ProcessState state;
  ScopedProcessState current{state};
  plat::HeadlessBackend backend;
  plat::System system{backend};
  std::string dataFolder;

 private:
  std::string root_;
};

TEST_F(BaggageTest, MemberOffsetsFollowTheDataStart) {
  WriteBag("Bag1.slt", TwoMemberArchive());
  ASSERT_TRUE(OpenBaggage(dataFolder)) << DebugOutput();

  const CBaggageArchive& bag1 = state.archives.bag1;
  EXPECT_EQ(bag1.DataStart(), 18u);
  ASSERT_EQ(bag1.Directory().entries.size(), 2u);
  // The first member lies at the data start, the second at 18 + 3 = 21.
  EXPECT_EQ(bag1.Directory().entries[0].offset, 18u);
  EXPECT_EQ(bag1.Directory().entries[1].offset, 21u);
  EXPECT_EQ(GetBaggageFileSize("a"), 3);
  EXPECT_EQ(GetBaggageFileSize("b"), 5);  // the last member too: its stored size

  plat::File* file = FindBaggageFile("b");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->tell(), 21u);
  // The escapes are octal, so the last one, \10, is the byte 8.
  EXPECT_EQ(ReadFrom(*file, 5), std::string("\4\5\6\7\10"));
  EXPECT_EQ(DebugOutput(), "");
}

// The first and third names are equal once case is folded. Their contents differ, so reading
// "wind" and not "late" proves that the first match wins.
TEST_F(BaggageTest, LookupIgnoresCaseAndTakesTheFirstMatch) {
  WriteBag("Bag1.slt", Archive({{"Data Files\\windmods_speed.txt", {'w', 'i', 'n', 'd'}},
                                {"Data Files\\Other.txt", {'o'}},
                                {"DATA FILES\\windmods_speed.TXT", {'l', 'a', 't', 'e'}}}));
  ASSERT_TRUE(OpenBaggage(dataFolder));

  plat::File* file = FindBaggageFile("DATA FILES\\WINDMODS_SPEED.TXT");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadFrom(*file, 4), "wind");
  EXPECT_EQ(GetBaggageFileSize("data files\\other.TXT"), 1);
  // Only ASCII letters fold; the separator must match.
  EXPECT_EQ(FindBaggageFile("Data Files/windmods_speed.txt"), nullptr);
}

TEST_F(BaggageTest, UnknownMemberIsReportedOnTheDebuggerOutput) {
  // Before any archive is open every lookup misses too.
  EXPECT_EQ(FindBaggageFile("Data Files\\nothing.txt"), nullptr);
  EXPECT_EQ(DebugOutput(), "Data Files\\nothing.txt file not found in slt baggage.\n");

  WriteBag("Bag1.slt", TwoMemberArchive());
  ASSERT_TRUE(OpenBaggage(dataFolder));
  EXPECT_EQ(FindBaggageFile("c"), nullptr);
  EXPECT_EQ(DebugOutput(), "c file not found in slt baggage.\n");
  // Asking for the size of an unknown member gives 0, and it goes on the debugger output just as a
  // failed find does.
  EXPECT_EQ(GetBaggageFileSize("c"), 0);
  EXPECT_EQ(DebugOutput(), "c file not found in slt baggage.\n");
}

// Six bytes of header alone make a valid archive. Its data start of 6 equals its directory length,
// so it passes Bag2's stricter check as well.
TEST_F(BaggageTest, EmptyDirectoryOpensAndFindsNothing) {
  WriteBag("Bag1.slt", Archive({}));
  WriteBag("Bag2.slt", Archive({}));
  ASSERT_TRUE(OpenBaggage(dataFolder));
  ASSERT_TRUE(OpenBag2Archive(dataFolder));
  EXPECT_EQ(FindBaggageFile("a"), nullptr);
  Bytes out;
  EXPECT_FALSE(ReadBag2Member("a", out));
}

TEST_F(BaggageTest, Bag2ReadsAnImageRecordByNameIgnoringCase) {
  const std::vector<uint16_t> picture = {0x07E0, 0xF800, 0x001F};
  std::optional<Bytes> record = sample::encodeImageRecord(3, 1, picture);
  ASSERT_TRUE(record.has_value());
  WriteBag("BAG2.SLT", Archive({{"Sea\\calm.bmp", {9, 9}}, {"Sea\\wave01.bmp", *record}}));
  ASSERT_TRUE(OpenBag2Archive(dataFolder)) << DebugOutput();

  Bytes out;
  ASSERT_TRUE(ReadBag2Member("SEA\\WAVE01.BMP", out));
  EXPECT_EQ(out, *record);
  // A miss must leave the caller's buffer as it was, which the one byte put here beforehand shows.
  Bytes untouched = {1};
  EXPECT_FALSE(ReadBag2Member("Sea\\wave02.bmp", untouched));
  EXPECT_EQ(untouched, Bytes{1});
  EXPECT_EQ(DebugOutput(), "");  // the image loader reports misses with the full path
}

TEST_F(BaggageTest, Bag2DataStartMustEqualTheDirectoryLength) {
  struct Case {
    const char* what;
    int32_t dataStartShift;
  };
  for (const Case& c : {Case{"one short", -1}, Case{"one long", +1}}) {
    Bytes bytes = TwoMemberArchive();
    // The data start becomes 17 or 19 while the directory still takes 18 bytes. At 19 the last
    // member ends at 27, one past the original 26 bytes.
    PatchU32(bytes, 0, static_cast<uint32_t>(18 + c.dataStartShift));
    bytes.push_back(0);  // so the shifted members still lie inside the file
    WriteBag("Bag1.slt", bytes);
    WriteBag("Bag2.slt", bytes);

    EXPECT_FALSE(OpenBag2Archive(dataFolder)) << c.what;
    EXPECT_FALSE(state.archives.bag2.IsOpen()) << c.what;
    const std::string report = DebugOutput();
    EXPECT_NE(report.find("Bag2.slt"), std::string::npos) << report;
    EXPECT_NE(report.find("18 bytes"), std::string::npos) << report;
    // Bag1 has no such check.
    EXPECT_TRUE(OpenBaggage(dataFolder)) << c.what;
    // Bag1 takes the stored data start at its word, so the second member moves with it, to 20 or
    // 22.
    EXPECT_EQ(state.archives.bag1.Directory().entries[1].offset, static_cast<uint32_t>(21 + c.dataStartShift));
  }
}

TEST_F(BaggageTest, TruncatedOrCorruptArchivesAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Bytes&);
    const char* reason;
  };
  // Offsets in the two-member file: data start at 0, count at 4, the size of "a" at 8. With a
  // count of 3, the data bytes 1 to 6 are read as a third entry of size 0x06050403, far past the
  // end. The size 0xFFFFFFFF added to 18 would wrap to 17 in 32 bits and seem to fit, so the end
  // check must not wrap.
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, "too short for an archive header"},
      {"header cut short", [](Bytes& b) { b.resize(5); }, "too short for an archive header"},
      {"directory cut short", [](Bytes& b) { b.resize(13); }, "data starts at 18, past its end at 13"},
      {"directory entry cut short before a data start of 0",
       [](Bytes& b) {
         // The data start is set to 0 so that the check of it against the file's length passes and
         // the directory itself is read. The second entry covers bytes 12 to 17, and 16 bytes cut
         // it inside its size.
         PatchU32(b, 0, 0);
         b.resize(16);
       },
       "ends inside directory entry 2 of 2"},
      {"last member cut short", [](Bytes& b) { b.pop_back(); }, "member \"b\" (5 bytes at 21) runs past the end"},
      {"count one more than the entries", [](Bytes& b) { b[4] = 3; }, "runs past the end of the file at 26"},
      {"count far beyond the file", [](Bytes& b) { b[4] = b[5] = 0xFF; }, "lists 65535 members"},
      {"member size past the end", [](Bytes& b) { PatchU32(b, 8, 0xFFFFFFFFu); }, "member \"a\" (4294967295 bytes"},
      {"data start past the end", [](Bytes& b) { PatchU32(b, 0, 1000); }, "data starts at 1000"},
  };
  for (const Case& c : cases) {
    Bytes bytes = TwoMemberArchive();
    c.spoil(bytes);
    WriteBag("Bag1.slt", bytes);
    WriteBag("Bag2.slt", bytes);

    EXPECT_FALSE(OpenBaggage(dataFolder)) << c.what;
    EXPECT_FALSE(OpenBag2Archive(dataFolder)) << c.what;
    EXPECT_FALSE(state.archives.bag1.IsOpen()) << c.what;
    // Nothing was open before, so after a refusal no entries may remain from the part that was
    // read; the reason stays in Error().
    EXPECT_TRUE(state.archives.bag1.Directory().entries.empty()) << c.what;
    EXPECT_TRUE(state.archives.bag2.Directory().entries.empty()) << c.what;
    EXPECT_NE(state.archives.bag1.Error().find(c.reason), std::string::npos) << c.what << ": " << state.archives.bag1.Error();
    EXPECT_NE(state.archives.bag2.Error().find(c.reason), std::string::npos) << c.what << ": " << state.archives.bag2.Error();
    const std::string report = DebugOutput();
    EXPECT_NE(report.find("Bag1.slt"), std::string::npos) << c.what << ": " << report;
    EXPECT_NE(report.find("Bag2.slt"), std::string::npos) << c.what << ": " << report;
  }
}

TEST_F(BaggageTest, RefusedReopenKeepsTheOpenArchive) {
  WriteBag("Bag1.slt", TwoMemberArchive());
  ASSERT_TRUE(OpenBaggage(dataFolder));
  Bytes corrupt = TwoMemberArchive();
  // Sixteen bytes end before the data start of 18, so the second open is refused.
  corrupt.resize(16);
  WriteBag("Bag1.slt", corrupt);

  EXPECT_FALSE(OpenBaggage(dataFolder));
  // A reopen may replace the open archive only once the new file has passed its checks. Both the
  // old directory and the old contents must still serve lookups.
  EXPECT_TRUE(state.archives.bag1.IsOpen());
  EXPECT_EQ(GetBaggageFileSize("b"), 5);
  plat::File* file = FindBaggageFile("a");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadFrom(*file, 3), std::string("\1\2\3"));
}

TEST_F(BaggageTest, MissingArchiveFilesAreRefused) {
  EXPECT_FALSE(OpenBag2Archive(dataFolder));
  EXPECT_FALSE(OpenBaggage(dataFolder));
  const std::string report = DebugOutput();
  EXPECT_NE(report.find("Bag2.slt cannot be opened"), std::string::npos) << report;
  EXPECT_NE(report.find("Bag1.slt cannot be opened"), std::string::npos) << report;
}

// A game installed below another folder named Baggage (".../Baggage/game/bin/Baggage/") finds
// every picture it asks for: the splash, the pause picture and the coast pictures of the land.
TEST(BaggageBelowAFolderNamedBaggage, TheGameFindsItsPictures) {
  // The member name is what follows the data folder in a full path. Cutting at the first "Baggage"
  // would leave "game\bin\Baggage\..." in front of it, a name that is not in the archives.
  harness::GameHarness h({.exeSubfolder = "Baggage/game/bin"});
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  const std::string folder = h.game().DataFolder();
  ASSERT_NE(folder.find("\\Baggage\\game\\bin\\Baggage\\"), std::string::npos) << folder;
  // Each failed lookup during start-up leaves a line here, so the absence of that phrase covers
  // all the pictures asked for so far.
  const std::string output = h.system().capturedDebugOutput();
  EXPECT_EQ(output.find("not found in slt baggage"), std::string::npos) << output;
  EXPECT_NE(h.game().FrontEnd(), nullptr) << "past the splash, into the front end";

  CDib paused;
  EXPECT_TRUE(paused.LoadFromBaggage(folder + "GameMenus\\PAUSED.bmp", false));
  EXPECT_GT(paused.width(), 0u);
  for (uint32_t region : sample::SampleCoastRegions()) {
    CCoastMask mask;
    EXPECT_EQ(mask.Load(region), 60u) << "region " << region;
  }
}

}  // namespace
