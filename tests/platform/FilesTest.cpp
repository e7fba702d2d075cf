// Files: case-insensitive backslash paths, bounded binary reads, atomic writes, settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/harness/GameHarness.h"

namespace {

// Lookups must give back the spelling stored on disk, whatever case and slashes the caller used,
// because Linux file names are case-sensitive.
TEST(Files, BackslashPathsResolveIgnoringCase) {
  std::string root = harness::MakeTempFolder("files");
  ASSERT_TRUE(plat::createDirectories(root + "/Baggage/GameMenus"));
  ASSERT_TRUE(plat::writeFileAtomic(root + "/Baggage/GameMenus/PAUSED.bmp", std::string_view("x")));
  auto found = plat::resolvePath(root + "\\baggage\\gamemenus\\paused.BMP");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root + "/Baggage/GameMenus/PAUSED.bmp");
  // A missing folder in the middle of the path gives no value, even though a file of that last
  // name exists in another folder.
  EXPECT_FALSE(plat::resolvePath(root + "\\Baggage\\Missing\\PAUSED.bmp").has_value());
  EXPECT_TRUE(plat::isDirectory(root + "\\BAGGAGE"));
  EXPECT_FALSE(plat::isDirectory(root + "\\Baggage\\GameMenus\\PAUSED.bmp"));
  // For a write, the part of the path that exists takes its stored case, so BAGGAGE becomes
  // Baggage, and the part still to be made keeps the caller's spelling.
  EXPECT_EQ(plat::resolvePathForWrite(root + "\\BAGGAGE\\new\\file.txt"), root + "/Baggage/new/file.txt");
}

TEST(Files, ShortReadsFailInsteadOfReadingGarbage) {
  // The values are little-endian: 34 12 reads as 0x1234 and 78 56 34 12 as 0x12345678, which
  // leaves the single byte 0xAA at offset 6.
  const uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAA};
  plat::ByteReader r(bytes);
  EXPECT_EQ(r.u16(), 0x1234);
  EXPECT_EQ(r.u32(), 0x12345678u);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.u16(), 0) << "only one byte left";
  EXPECT_TRUE(r.failed());
  // One byte is still there, so this read would succeed on a fresh reader. The earlier failure
  // makes it return 0, so a caller can read a whole record and check ok() once at the end.
  EXPECT_EQ(r.u8(), 0) << "a failed reader stays failed";
  // Neither failed read moved the position: it stays after the 2 + 4 bytes that were read in full.
  EXPECT_EQ(r.position(), 6u);
}

TEST(Files, WriterAndReaderAgreeOnEveryWidth) {
  plat::ByteWriter w;
  w.u8(0xFE);
  w.i16(-2);
  w.u32(0xDEADBEEF);
  // Neither 0.1 nor 1/3 has an exact binary form, so the exact comparisons below pass only if the
  // bits come through unchanged.
  w.f32(0.1f);
  w.f64(-1.0 / 3.0);
  w.string("abc");
  plat::ByteReader r(w.data());
  EXPECT_EQ(r.u8(), 0xFE);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.u32(), 0xDEADBEEFu);
  EXPECT_EQ(r.f32(), 0.1f);
  EXPECT_EQ(r.f64(), -1.0 / 3.0);
  // The writer stores no length and no terminator for a string: the reader must be told 3, and
  // nothing remains afterwards.
  EXPECT_EQ(r.string(3), "abc");
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_TRUE(r.ok());
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  std::string root = harness::MakeTempFolder("atomic");
  std::string path = root + "/players.slt";
  // The first text is longer on purpose. Writing in place without truncation would leave
  // "secondversion, long" after the second write.
  ASSERT_TRUE(plat::writeFileAtomic(path, std::string_view("first version, long")));
  ASSERT_TRUE(plat::writeFileAtomic(path, std::string_view("second")));
  auto bytes = plat::readWholeFile(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  EXPECT_EQ(plat::listFiles(root), (std::vector<std::string>{"players.slt"}));
  std::string error;
  // The write does not create missing parent folders. It returns false and puts a message in the
  // optional error string.
  EXPECT_FALSE(plat::writeFileAtomic(root + "/no/such/folder/file", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
}

// Two programs saving the roster at once: each write must install a whole file of its own, and a
// reader must never see a cut or mixed one.
TEST(Files, WritersOfOneFileAtOnceEachInstallAWholeFile) {
  const std::string root = harness::MakeTempFolder("atomic");
  const std::string path = root + "/players.slt";
  constexpr size_t kSize = 256 * 1024;
  constexpr int kWriters = 4, kWrites = 40;
  // The file exists before any thread starts, so the reading loop can count a missing file as a
  // bad read from its first pass.
  ASSERT_TRUE(plat::writeFileAtomic(path, std::string(kSize, 'a')));
  std::atomic<int> failedWrites{0}, badReads{0}, writersLeft{kWriters};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Each writer fills its text with its own letter, 'b' to 'e', so a file mixed from two
      // writers holds more than one letter and is noticed.
      const std::string text(kSize, static_cast<char>('b' + w));
      for (int i = 0; i < kWrites; ++i)
        if (!plat::writeFileAtomic(path, text)) ++failedWrites;
      // The count goes down even when writes failed, so the reading loop below still ends.
      --writersLeft;
    });
  }
  // This thread reads for as long as a writer is running, so the reads overlap the renames. Checks
  // that end the test early stay out of the loop, since leaving with unjoined threads would
  // terminate the program.
  while (writersLeft > 0) {
    auto bytes = plat::readWholeFile(path);
    // The order of the tests matters: front() is reached only when there is a value of kSize
    // bytes, so it is never called on an empty buffer. Counting the first letter over the whole
    // buffer proves that one writer made it.
    if (!bytes || bytes->size() != kSize || std::count(bytes->begin(), bytes->end(), bytes->front()) != static_cast<long>(kSize))
      ++badReads;
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(badReads, 0);
  EXPECT_EQ(plat::listFiles(root), (std::vector<std::string>{"players.slt"})) << "no temporary file is left";
}

TEST(Files, TheTemporaryFilesAKilledRunLeftAreRemovedAndNothingElse) {
  const std::string root = harness::MakeTempFolder("left");
  // A leftover is a non-empty name, then ".~", eight hex digits and ".tmp". Two of these nine
  // names fit. The near misses have a 'g' among the digits, seven digits, nothing before the mark,
  // or no mark at all.
  for (const char* name : {"players.slt", "players.slt.~0123abcd.tmp", "Saltreach.ini.~ffffffff.tmp", "notes.tmp",
                           "players.slt.tmp", "a.~0123abcg.tmp", "a.~0123abc.tmp", ".~01234567.tmp", "m1ang3.slt.2"})
    ASSERT_TRUE(plat::writeFileAtomic(root + "/" + name, std::string_view("x"))) << name;
  EXPECT_EQ(plat::removeLeftTemporaryFiles(root), 2u);
  EXPECT_EQ(plat::listFiles(root), (std::vector<std::string>{".~01234567.tmp", "a.~0123abc.tmp", "a.~0123abcg.tmp", "m1ang3.slt.2", "notes.tmp",
                                                             "players.slt", "players.slt.tmp"}));
  // A write killed before its rename leaves such a file, and the old file whole.
  plat::setFileFault(1, plat::FileFault::kKilledDuring);
  // The fault hits the first operation after it was set, which is this write. The caller sees a
  // failure, and players.slt must still hold its old 'x'.
  EXPECT_FALSE(plat::writeFileAtomic(root + "/players.slt", std::string_view("new")));
  // The fault goes on refusing later operations once it has struck, so it is cleared before the
  // clean-up is tried.
  plat::clearFileFault();
  EXPECT_EQ(plat::readWholeFile(root + "/players.slt"), (std::vector<uint8_t>{'x'}));
  // The one file removed is the temporary of the killed write, which brings the folder back to its
  // seven files. A folder name ending in a slash works too.
  EXPECT_EQ(plat::removeLeftTemporaryFiles(root + "/"), 1u);
  EXPECT_EQ(plat::listFiles(root).size(), 7u);
}

TEST(Files, TheFaultHookFailsTheNthOperationOrKillsAroundIt) {
  // Every row faults the second operation. kFails refuses that one alone, kFailsFromThenOn and
  // kKilledDuring also refuse what follows, and kKilledAfter lets it finish and refuses the rest.
  struct Case {
    plat::FileFault fault;
    std::vector<bool> done;  // of four writes, the second one faulted
  } cases[] = {
      {plat::FileFault::kFails, {true, false, true, true}},
      {plat::FileFault::kFailsFromThenOn, {true, false, false, false}},
      {plat::FileFault::kKilledDuring, {true, false, false, false}},
      {plat::FileFault::kKilledAfter, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    const std::string root = harness::MakeTempFolder("fault");
    // The fault is set after the temporary folder is made, so operation 1 is the write of "a" and
    // operation 2 is createDirectories, which counts once although it makes two levels.
    plat::setFileFault(2, c.fault);
    std::vector<bool> done;
    done.push_back(plat::writeFileAtomic(root + "/a", std::string_view("a")));
    done.push_back(plat::createDirectories(root + "/sub/folder"));
    done.push_back(plat::renameWithoutReplacing(root + "/a", root + "/b"));
    // The file is called "b" only if the rename went through. Removing the name that exists makes
    // the result depend on the fault and not on a missing file.
    done.push_back(plat::removeFile(root + "/" + (done[2] ? "b" : "a")));
    // Refused operations count as well, so the total is 4 in every row.
    EXPECT_EQ(plat::fileOperationsCounted(), 4u);
    plat::clearFileFault();
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(plat::isDirectory(root + "/sub/folder"), c.done[1]);
    // With kFails the last removal succeeds and no file is left. In the other three rows it is
    // refused and one file stays.
    EXPECT_EQ(plat::listFiles(root).size(), c.done[3] ? 0u : 1u);
  }
}

// The lock is taken in a second process, which is then killed: the system lets the lock go.
TEST(FolderLock, OneLockPerFolderReleasedWhenItsProgramDiesHoweverItDies) {
  const std::string root = harness::MakeTempFolder("lock");
  // The pipe carries one byte from the child once it has tried the lock, so the parent cannot test
  // the lock too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must never return into the test runner, or the remaining tests would run twice. It
  // leaves through _exit or by being killed.
  if (child == 0) {
    plat::FolderLock lock;
    const char answer = lock.lock(root) == plat::FolderLock::Result::kLocked ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    // Waiting here keeps the lock object alive, so its destructor never runs. The loop is needed
    // because pause() returns after a handled signal.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  // Kills the child and waits for it on destruction, so a failed ASSERT that leaves the test early
  // does not leave a process sleeping forever.
  struct Reap {
    explicit Reap(pid_t p) : pid(p) {}
    pid_t pid;
    ~Reap() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  };
  // The optional lets the test choose the moment of the kill with reset(), while early exits are
  // still covered.
  std::optional<Reap> reap;
  reap.emplace(child);
  char answer = 0;
  // This blocks until the child answers. The parent has closed its own writing end, so a child
  // that dies first gives 0 bytes here and not an endless wait.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(answer, 'y');
  plat::FolderLock mine;
  std::string error;
  // The trailing slash names the same folder and must meet the same lock.
  EXPECT_EQ(mine.lock(root + "/", &error), plat::FolderLock::Result::kHeldElsewhere);
  EXPECT_FALSE(mine.held());
  EXPECT_FALSE(error.empty());
  // Because the destructor waits for the child's end, the lock is already free when the next line
  // asks for it.
  reap.reset();  // killed: no chance to unlock
  EXPECT_EQ(mine.lock(root), plat::FolderLock::Result::kLocked);
  EXPECT_TRUE(mine.held());
  plat::FolderLock second;
  EXPECT_EQ(second.lock(root), plat::FolderLock::Result::kHeldElsewhere) << "a second lock in the same program";
  mine.unlock();
  EXPECT_EQ(second.lock(root), plat::FolderLock::Result::kLocked);
  // The move takes the lock along without letting it go, so the attempt through mine below is
  // still refused.
  plat::FolderLock moved = std::move(second);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(mine.lock(root), plat::FolderLock::Result::kHeldElsewhere);
  // A folder that does not exist gives its own result, so a caller can tell it from a folder in
  // use.
  EXPECT_EQ(plat::FolderLock().lock(root + "/missing"), plat::FolderLock::Result::kUnavailable);
}

TEST(Files, RenamingNeverReplacesAnEntryOfAnyCase) {
  std::string root = harness::MakeTempFolder("rename");
  ASSERT_TRUE(plat::writeFileAtomic(root + "/a.txt", std::string_view("a")));
  ASSERT_TRUE(plat::writeFileAtomic(root + "/B.TXT", std::string_view("b")));
  ASSERT_TRUE(plat::createDirectories(root + "/Sub"));
  std::string error;
  // The source is found as a.txt and the target is taken by B.TXT. A plain case-sensitive rename
  // would succeed here and leave two names that differ only in case.
  EXPECT_FALSE(plat::renameWithoutReplacing(root + "\\A.TXT", root + "\\b.txt", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_FALSE(plat::renameWithoutReplacing(root + "\\missing.txt", root + "\\c.txt"));
  // The list is in byte order, so capitals come before small letters.
  EXPECT_EQ(plat::listFiles(root), (std::vector<std::string>{"B.TXT", "a.txt"}));
  // Into a folder named in another case; and a folder itself.
  EXPECT_TRUE(plat::renameWithoutReplacing(root + "\\A.TXT", root + "\\SUB\\c.txt"));
  EXPECT_EQ(plat::readWholeFile(root + "/Sub/c.txt"), (std::vector<uint8_t>{'a'}));
  EXPECT_TRUE(plat::renameWithoutReplacing(root + "/sub", root + "/Moved"));
  EXPECT_TRUE(plat::isRegularFile(root + "/Moved/c.txt"));
  // The folder Moved is not in the list, because listFiles gives files and not folders.
  EXPECT_EQ(plat::listFiles(root), (std::vector<std::string>{"B.TXT"}));
}

TEST(Files, TextLinesLoseTheirLineEnds) {
  std::string root = harness::MakeTempFolder("text");
  // The text mixes CR LF and LF, and its last line has no end at all; that line must still be
  // returned.
  ASSERT_TRUE(plat::writeFileAtomic(root + "/a.txt", std::string_view("one\r\ntwo\nthree")));
  plat::TextFile file;
  ASSERT_TRUE(file.open(root + "\\A.TXT"));
  std::string line;
  std::vector<std::string> lines;
  while (file.readLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Settings, AbsentIsNotEmptyAndValuesSurviveAReload) {
  std::string root = harness::MakeTempFolder("settings");
  std::string path = root + "/Saltreach/Saltreach.ini";
  {
    plat::SettingsStore store(path);
    EXPECT_FALSE(store.get("Defaults", "Full Screen Mode").has_value());
    // Nothing has made the Saltreach folder yet, so a successful set also shows that the store
    // creates the folder for its file.
    EXPECT_TRUE(store.set("Defaults", "Full Screen Mode", "TRUE"));
    EXPECT_TRUE(store.set("Defaults", "Captain", ""));
    // Blanks at both ends, a line break and a backslash would all be lost or misread in a plain
    // key=value line, so this value needs escaping on the way out and back.
    EXPECT_TRUE(store.set("Defaults", "Odd", " two\nlines \\ "));
  }
  // The first store is gone by now, so what this one knows comes from the file.
  plat::SettingsStore reloaded(path);
  EXPECT_EQ(reloaded.get("defaults", "full screen mode"), std::optional<std::string>("TRUE"));
  EXPECT_EQ(reloaded.get("Defaults", "Captain"), std::optional<std::string>(""));
  EXPECT_EQ(reloaded.get("Defaults", "Odd"), std::optional<std::string>(" two\nlines \\ "));
  EXPECT_FALSE(reloaded.get("Other", "Captain").has_value());
}

// A hand-edited line whose key opens with "[" and whose value ends in "]" and a blank: written
// back, it must not read as a section header that takes the lines after it along.
TEST(Settings, AValueEndingInABracketAndABlankStaysAValueWhenWrittenBack) {
  plat::SettingsStore store;
  // The backslash protects the blank after it, which would otherwise be trimmed from the end of
  // the line.
  store.parse("[Defaults]\n[Note=see]\\ \nFull Screen Mode=TRUE\n");
  ASSERT_EQ(store.get("Defaults", "[Note"), std::optional<std::string>("see] "));
  plat::SettingsStore reread;
  reread.parse(store.serialise());
  EXPECT_EQ(reread.get("Defaults", "[Note"), std::optional<std::string>("see] "));
  // Had the line been taken as a header, this key would belong to another section and Defaults
  // would not have it.
  EXPECT_EQ(reread.get("Defaults", "Full Screen Mode"), std::optional<std::string>("TRUE"));
  // Writing, reading and writing again must give the same text, so repeated saves do not pile up
  // escapes.
  EXPECT_EQ(reread.serialise(), store.serialise());
}

// A pipe stands for a settings file this user cannot read: it is there, and reading it fails.
// Writing the store back over it would lose every value the file holds.
TEST(Settings, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
  std::string root = harness::MakeTempFolder("settings");
  std::string path = root + "/Saltreach.ini";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  plat::SettingsStore store(path);
  EXPECT_TRUE(store.keepsUnreadableFile());
  EXPECT_FALSE(store.set("Defaults", "Show Clouds", "FALSE")) << "the write is refused";
  // The false result above is about the file alone: the new value still holds for this store while
  // the program runs.
  EXPECT_EQ(store.get("Defaults", "Show Clouds"), std::optional<std::string>("FALSE")) << "kept in memory";
  EXPECT_FALSE(store.remove("Defaults", "Show Clouds"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // An atomic write ends in a rename, which would have put a regular file in the pipe's place.
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the file is as it was";
  EXPECT_TRUE(plat::listFiles(root).empty()) << "no temporary file";
  plat::SettingsStore absent(root + "/Other.ini");
  EXPECT_FALSE(absent.keepsUnreadableFile()) << "a file that is not there is made";
  EXPECT_TRUE(absent.set("Defaults", "Show Clouds", "FALSE"));
}

TEST(Settings, UserFoldersFollowTheXdgVariables) {
  std::string root = harness::MakeTempFolder("xdg");
  ::setenv("XDG_CONFIG_HOME", (root + "/cfg").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  EXPECT_EQ(plat::configHome(), root + "/cfg");
  EXPECT_EQ(plat::dataHome(), root + "/data");
  // The folder standing in for program files is the data folder itself, with nothing added.
  EXPECT_EQ(plat::programFilesFolder(), root + "/data");
  EXPECT_EQ(plat::SettingsStore::pathFor("Saltreach", "Saltreach"), root + "/cfg/Saltreach/Saltreach.ini");
}

}  // namespace
