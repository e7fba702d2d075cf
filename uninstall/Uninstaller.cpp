// The uninstall launcher: asks whether the saved games go too, deletes them when told, then
// starts the real uninstall command.
#include "uninstall/Uninstaller.h"

#include "platform/Files.h"

namespace mb = plat::mb;

namespace uninstall {

std::string FindSaveFolder() {
  // The desktop's scan of the drives for "Program Files" has no counterpart here: the folder
  // stands where the game puts it, found ignoring case as the game finds it.
  const std::string folder = plat::saveFolderLocation();
  return plat::resolvePath(folder) ? folder : std::string{};
}

std::vector<std::string> CommandWords(int argc, const char* const* argv) {
  if (argc == 2) return plat::splitCommandLine(argv[1]);
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

int Run(const std::vector<std::string>& words, plat::Prompt& prompt, plat::ProgramStarter& starter) {
  if (words.empty() || words.front().empty()) {
    prompt.messageBox(kInvalidCommandLine, kCaption, mb::Ok | mb::IconStop);
    return 0;
  }
  const std::string folder = FindSaveFolder();
  if (!folder.empty()) {
    const int answer = prompt.messageBox(kDeleteQuestion, kCaption, mb::YesNoCancel | mb::IconQuestion | mb::DefaultButton3);
    if (answer != mb::AnswerYes && answer != mb::AnswerNo) return 0;
    // Nothing starts after a failed deletion, so the player can run the launcher again.
    if (answer == mb::AnswerYes && !plat::removeFolderOfFiles(folder)) {
      prompt.messageBox(kDeleteFailed, kCaption, mb::Ok | mb::IconStop);
      return 0;
    }
  }
  std::string error;
  if (!starter.start(words, &error)) prompt.messageBox(kStartFailed, kCaption, mb::Ok | mb::IconStop);
  return 0;
}

}  // namespace uninstall
