// The message box's text as it lays it out: lines kept within the box's width, nothing lost.
#include <gtest/gtest.h>

#include <string>

#include "platform/Backend.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// A break at a space replaces the space, while a separator stays at the end of its line. A word
// too long for the rest of the line starts a new one before it is cut: "see /home/" would fill ten
// columns exactly, yet the path begins below "see".
TEST(MessageBoxText, LongLinesBreakAtSpacesThenAtPathSeparatorsThenAtTheWidth) {
  struct Case {
    const char* what;
    const char* text;
    size_t columns;
    const char* shown;
  };
  const Case cases[] = {
      {"a short text stands", "Name already in use", 60, "Name already in use"},
      {"its own breaks and blank lines stay", "one\n\ntwo\n", 60, "one\n\ntwo\n"},
      {"at spaces", "the quick brown fox jumps", 10, "the quick\nbrown fox\njumps"},
      {"a word of the width fits", "abc defghij", 7, "abc\ndefghij"},
      {"a path after its separators", "see /home/user/folder/x now", 10, "see\n/home/\nuser/\nfolder/x\nnow"},
      {"backslashes too", "C:\\Games\\Saltreach\\Save", 12, "C:\\Games\\\nSaltreach\\\nSave"},
      {"a word without a separator at the width", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"a leading separator is no place to break", "/abcdefgh", 4, "/abc\ndefg\nh"},
      {"characters of UTF-8 are counted and kept whole", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3,
       "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9"},
      {"runs of spaces fold", "a   b", 60, "a b"},
      {"empty", "", 60, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plat::mb::wrapText(c.text, c.columns), c.shown);
  }
}

// The damaged-roster message names a deep folder; every line of it stays within the box, and
// what it says is all there.
TEST(MessageBoxText, TheHeadlessBoxShowsEveryLineWithinTheWidth) {
  // The headless backend keeps each box in a list, so the test can read back both the text given
  // and the lines laid out.
  plat::HeadlessBackend backend;
  plat::System system(backend);
  const std::string text =
      "The roster of captains /home/a-player-with-a-long-name/.local/share/Marrowgate/Saltreach/Save/players.slt "
      "cannot be read: it is cut short in its third captain. It is kept with its captains' saves in "
      "/home/a-player-with-a-long-name/.local/share/Marrowgate/Saltreach/Save/Damaged roster 1, and a new roster begins.";
  system.messageBox(text, "Saltreach", plat::mb::Ok);
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  const plat::HeadlessBackend::Box& box = backend.messageBoxes()[0];
  EXPECT_EQ(box.text, text);
  std::string line;
  std::string shownLetters, letters;
  // The added line break ends the last line too, so that it is measured like the others.
  for (char ch : box.shown + "\n") {
    if (ch != '\n') {
      line += ch;
      continue;
    }
    // The size is in bytes, which equals columns here because the message is plain ASCII.
    EXPECT_LE(line.size(), plat::mb::kBoxColumns) << line;
    line.clear();
  }
  // Wrapping may swap a space for a line break or split a long word, so both are left out and only
  // the remaining characters are compared, in order. The message has no line breaks of its own.
  for (char ch : box.shown)
    if (ch != ' ' && ch != '\n') shownLetters += ch;
  for (char ch : text)
    if (ch != ' ') letters += ch;
  EXPECT_EQ(shownLetters, letters) << box.shown;
}

}  // namespace
