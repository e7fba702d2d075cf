// The uninstall launcher on a save folder of its own: the question, the deletion, the start of
// the real uninstall command, and the launcher's own executable on a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/headless/HeadlessPrompt.h"
#include "uninstall/Uninstaller.h"

namespace fs = std::filesystem;
namespace mb = plat::mb;

namespace {

// A data home of the test's own, with the save folder's place in it.
class UninstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart, and the counter does so for
    // the tests within one of them.
    static std::atomic<int> counter{0};
    const char* base = std::getenv("SLT_TEST_TMP");
    root_ = fs::path(base != nullptr && *base != 0 ? base : testing::TempDir()) /
            ("uninstall-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    // Only the data home is made. The folders below it are left out so that a test can check that
    // the launcher does not create them.
    fs::create_directories(root_ / "data");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    // A fault set by a test that stopped early must not reach the next one.
    plat::clearFileFault();
    // With an error code the removal does not throw, so a failed clean-up cannot fail a test that
    // has passed.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path saveFolder() const { return root_ / "data" / "Marrowgate" / "Saltreach" / "Save"; }
  fs::path makeSaveFolder(const std::vector<std::string>& files) const {
    fs::create_directories(saveFolder());
    // Each file holds its own name. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before the launcher looks at it.
    for (const std::string& name : files) std::ofstream(saveFolder() / name) << name;
    return saveFolder();
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : prompt_.boxes()) texts.push_back(box.text);
    return texts;
  }
  // Uses the fixture's own prompt and starter, which keep what they record until the test ends.
  // Tests that loop over cases make new ones for each case instead, so that boxes and starts do
  // not add up.
  int run(const std::vector<std::string>& words) { return uninstall::Run(words, prompt_, starter_); }

  fs::path root_;
  plat::HeadlessPrompt prompt_;
  plat::RecordingProgramStarter starter_;
  // Never really run: the recording starter only notes the words it is given.
  const std::vector<std::string> command_{"/usr/bin/real-uninstall", "--all"};
};

TEST_F(UninstallerTest, WithoutArgumentsOnlyTheInvalidCommandLineMessageShows) {
  makeSaveFolder({"players.slt"});
  // No word at all and a single empty word are treated alike.
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {""}}) {
    SCOPED_TRACE(words.size());
    plat::HeadlessPrompt prompt;
    plat::RecordingProgramStarter starter;
    EXPECT_EQ(uninstall::Run(words, prompt, starter), 0);
    ASSERT_EQ(prompt.boxes().size(), 1u);
    EXPECT_EQ(prompt.boxes()[0].text, uninstall::kInvalidCommandLine);
    EXPECT_EQ(prompt.boxes()[0].caption, "Saltreach - Uninstall");
    EXPECT_EQ(prompt.boxes()[0].flags, mb::Ok | mb::IconStop);
    EXPECT_TRUE(starter.started().empty());
  }
  EXPECT_TRUE(fs::exists(saveFolder() / "players.slt"));
}

TEST_F(UninstallerTest, WithoutASaveFolderTheUninstallerStartsWithoutAsking) {
  // Not even the maker's folder: the launcher makes nothing either.
  EXPECT_EQ(uninstall::FindSaveFolder(), "");
  run(command_);
  EXPECT_TRUE(prompt_.boxes().empty());
  ASSERT_EQ(starter_.started().size(), 1u);
  EXPECT_EQ(starter_.started()[0], command_);
  EXPECT_FALSE(fs::exists(root_ / "data" / "Marrowgate"));
}

TEST_F(UninstallerTest, TheQuestionAndItsAnswers) {
  struct Case {
    const char* name;
    int answer;
    bool filesStay;
    bool starts;
  };
  const Case cases[] = {
      {"No keeps the saved games and starts", mb::AnswerNo, true, true},
      {"Cancel ends, starting nothing", mb::AnswerCancel, true, false},
      {"Yes deletes them and starts", mb::AnswerYes, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made again for each case, since the answer Yes deletes it.
    makeSaveFolder({"players.slt", "m0Ang1.slt", "players.journal"});
    plat::HeadlessPrompt prompt;
    plat::RecordingProgramStarter starter;
    prompt.answer(c.answer);
    uninstall::Run(command_, prompt, starter);
    ASSERT_GE(prompt.boxes().size(), 1u);
    EXPECT_EQ(prompt.boxes()[0].text, uninstall::kDeleteQuestion);
    // The third button of a Yes, No, Cancel box is Cancel, so pressing Enter without reading
    // deletes nothing and starts nothing.
    EXPECT_EQ(prompt.boxes()[0].flags, mb::YesNoCancel | mb::IconQuestion | mb::DefaultButton3);
    EXPECT_EQ(prompt.boxes().size(), 1u) << "no other message";
    EXPECT_EQ(fs::exists(saveFolder() / "players.slt"), c.filesStay);
    EXPECT_EQ(fs::exists(saveFolder()), c.filesStay);
    EXPECT_TRUE(fs::exists(saveFolder().parent_path())) << "only the save folder goes";
    EXPECT_EQ(starter.started().size(), c.starts ? 1u : 0u);
  }
}

TEST_F(UninstallerTest, YesOnAnEmptyFolderRemovesItAndStarts) {
  makeSaveFolder({});
  prompt_.answer(mb::AnswerYes);
  run(command_);
  EXPECT_FALSE(fs::exists(saveFolder()));
  EXPECT_EQ(starter_.started().size(), 1u);
  // An empty folder is still asked about: the question depends on the folder and not on what is in
  // it.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{uninstall::kDeleteQuestion});
}

TEST_F(UninstallerTest, TheSaveFolderIsFoundIgnoringCaseAsTheGameFindsIt) {
  // The same three names as in saveFolder, but in other letter case, which on a case-sensitive
  // file system is a different path.
  fs::create_directories(root_ / "data" / "MARROWGATE" / "saltreach" / "save");
  EXPECT_EQ(uninstall::FindSaveFolder(), plat::saveFolderLocation());
  prompt_.answer(mb::AnswerYes);
  run(command_);
  EXPECT_FALSE(fs::exists(root_ / "data" / "MARROWGATE" / "saltreach" / "save"));
  EXPECT_EQ(starter_.started().size(), 1u);
}

// Every failure to delete keeps the folder, tells the player and starts nothing, so that the
// launcher can be run again.
TEST_F(UninstallerTest, AFailedDeletionStopsBeforeTheUninstallerStarts) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they get both
    // folders as arguments.
    void (*prepare)(const fs::path& save, const fs::path& outside);
  };
  const Case cases[] = {
      {"a file that cannot be deleted",
       [](const fs::path&, const fs::path&) { plat::setFileFault(1, plat::FileFault::kFails); }},
      {"a sub-folder", [](const fs::path& save, const fs::path&) { fs::create_directory(save / "Damaged roster 1"); }},
      {"a link to a file outside",
       [](const fs::path& save, const fs::path& outside) { fs::create_symlink(outside / "keep.txt", save / "keep.slt"); }},
      {"a link to a folder outside",
       [](const fs::path& save, const fs::path& outside) { fs::create_directory_symlink(outside, save / "elsewhere"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path outside = root_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    const fs::path save = makeSaveFolder({"players.slt", "m0Ang1.slt"});
    c.prepare(save, outside);
    plat::HeadlessPrompt prompt;
    plat::RecordingProgramStarter starter;
    prompt.answer(mb::AnswerYes);
    uninstall::Run(command_, prompt, starter);
    // Cleared before the checks, so that the fault stays with the launcher's run and does not
    // reach the next case.
    plat::clearFileFault();
    ASSERT_EQ(prompt.boxes().size(), 2u);
    EXPECT_EQ(prompt.boxes()[1].text, uninstall::kDeleteFailed);
    EXPECT_EQ(prompt.boxes()[1].flags, mb::Ok | mb::IconStop);
    EXPECT_TRUE(starter.started().empty());
    // The status is taken without following links, so this holds only if the save folder is still
    // a real folder.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(save))) << "the folder stays";
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "nothing outside is touched";
    // Removes the links themselves and not what they point to, and lets the next case start with
    // fresh folders.
    fs::remove_all(save);
    fs::remove_all(outside);
  }
}

TEST_F(UninstallerTest, ASaveFolderThatIsALinkIsNeverEntered) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "players.slt") << "someone else's";
  // Only the parent is made, because the save folder's own name is taken by the link on the next
  // line.
  fs::create_directories(saveFolder().parent_path());
  fs::create_directory_symlink(outside, saveFolder());
  prompt_.answer(mb::AnswerYes);
  run(command_);
  EXPECT_TRUE(fs::exists(outside / "players.slt"));
  EXPECT_TRUE(starter_.started().empty());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{uninstall::kDeleteQuestion, uninstall::kDeleteFailed}));
}

TEST_F(UninstallerTest, AnUninstallerThatCannotStartIsTold) {
  starter_.setFails(true);
  // There is no save folder in this test, so no question comes first and the failed start gives
  // the only box.
  run(command_);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{uninstall::kStartFailed});
}

TEST(UninstallerCommandLine, OneArgumentIsSplitIntoWordsSeveralAreWordsAlready) {
  // A quoted part stays one word without its quotes, and two spaces make no empty word. Characters
  // that mean something to a shell are ordinary text here, so $(rm comes out as a word like the
  // others.
  const char* one[] = {"slt-uninstall", "\"/opt/Salt Reach/remove\" --purge  $(rm -rf ~);x"};
  EXPECT_EQ(uninstall::CommandWords(2, one),
            (std::vector<std::string>{"/opt/Salt Reach/remove", "--purge", "$(rm", "-rf", "~);x"}));
  // Several arguments are passed on as they are: the space in the path splits nothing, although
  // there are no quotes. The program's own name is left out in both forms.
  const char* several[] = {"slt-uninstall", "/opt/Salt Reach/remove", "a b"};
  EXPECT_EQ(uninstall::CommandWords(3, several), (std::vector<std::string>{"/opt/Salt Reach/remove", "a b"}));
  const char* none[] = {"slt-uninstall"};
  EXPECT_TRUE(uninstall::CommandWords(1, none).empty());
  const char* blank[] = {"slt-uninstall", "  \t "};
  EXPECT_TRUE(uninstall::CommandWords(2, blank).empty());
}

#ifdef SLT_UNINSTALL_EXECUTABLE
// The launcher itself, with no display: it asks on the terminal and starts the command without
// a shell, so that the text of its words is never run.
TEST_F(UninstallerTest, TheExecutableAsksOnTheTerminalWithoutADisplay) {
  struct Case {
    const char* input;
    bool deleted;
    bool started;
  };
  // An empty line and the end of the input both count as Cancel, so a launcher run without anyone
  // to answer does nothing. An unknown word such as maybe leads to another line being read.
  const Case cases[] = {
      {"n\n", false, true}, {"YES\n", true, true}, {"\n", false, false}, {"", false, false}, {"maybe\nc\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    makeSaveFolder({"players.slt"});
    const fs::path marker = root_ / "started";
    // Through a shell, the words after ";" would delete the victim; run as words they are
    // only more files for touch.
    const fs::path victim = root_ / "victim";
    std::ofstream(victim) << "stays";
    // A marker left by an earlier case would look like a start in this one.
    fs::remove(marker);
    std::ofstream(root_ / "answer") << c.input;
    // The single quotes are for the shell of this test: they hand the whole command to the
    // launcher as one argument, with the double quotes still in it for the launcher to split. The
    // cd matters because touch also makes a file named ;rm, which then lands in the test's own
    // folder.
    const std::string command = "cd " + root_.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " SLT_UNINSTALL_EXECUTABLE
                                " '/usr/bin/touch \"" + marker.string() + "\" ;rm -f " + victim.string() + "' < answer > out 2>&1";
    // The launcher ends with 0 in every case, including those where the answer is Cancel.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The launcher does not wait for the command it starts.
    for (int i = 0; i < 500 && c.started && !fs::exists(marker); ++i) ::usleep(10000);
    // For a case that starts the command, the wait above lasts at most 500 x 10 ms, or 5 seconds.
    EXPECT_EQ(fs::exists(marker), c.started);
    EXPECT_EQ(fs::exists(saveFolder()), !c.deleted);
    EXPECT_TRUE(fs::exists(victim)) << "no shell ran the command line";
    std::ifstream out(root_ / "out");
    std::stringstream text;
    text << out.rdbuf();
    EXPECT_NE(text.str().find(uninstall::kDeleteQuestion), std::string::npos) << text.str();
  }
}
#endif

TEST(ProgramStart, AProgramStartsByItsWordsAndAMissingOneFails) {
  const int id = plat::startProgram({"sh", "-c", "exit 7"});
  // A start that succeeds gives an id of 0 or more, which waitForProgram turns into the program's
  // exit code. A negative number means that nothing was started.
  ASSERT_GE(id, 0);
  EXPECT_EQ(plat::waitForProgram(id), 7);
  std::string error;
  EXPECT_LT(plat::startProgram({"/no/such/program"}, &error), 0);
  EXPECT_FALSE(error.empty());
  // An empty list of words is refused like a missing program, and the error text may be left out.
  EXPECT_LT(plat::startProgram({}), 0);
}

TEST(TerminalPrompt, AnswersByLetterOrWordAndCancelsByDefault) {
  struct Case {
    const char* input;
    int answer;
  };
  // Blanks, letter case and a carriage return do not matter, but the word has to match: nope is
  // not taken for No. After an unknown line the next one is read, so what and then Y gives Yes,
  // while nope with nothing after it ends as Cancel.
  const Case cases[] = {{"y\n", mb::AnswerYes},        {" No \n", mb::AnswerNo},     {"cancel\n", mb::AnswerCancel},
                        {"\n", mb::AnswerCancel},      {"", mb::AnswerCancel},       {"what\nY\n", mb::AnswerYes},
                        {"nope\n", mb::AnswerCancel},  {"c\r\n", mb::AnswerCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    std::ostringstream out;
    plat::TerminalPrompt prompt(in, out);
    EXPECT_EQ(prompt.messageBox("Delete?", "Caption", mb::YesNoCancel), c.answer);
    EXPECT_NE(out.str().find("Caption: Delete?"), std::string::npos);
  }
  // A box with only an Ok button returns at once, so input meant for a later question is not used
  // up.
  std::istringstream in("y\n");
  std::ostringstream out;
  plat::TerminalPrompt prompt(in, out);
  EXPECT_EQ(prompt.messageBox("Done.", "Caption", mb::Ok), mb::AnswerOk);
  EXPECT_EQ(in.peek(), 'y') << "a message reads nothing";
}

}  // namespace
