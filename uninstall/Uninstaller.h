// The uninstall launcher: asks whether the saved games go too, deletes them when told, then
// starts the real uninstall command. It shares nothing with the game beyond the platform layer.
#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Prompt.h"

namespace uninstall {

inline constexpr const char* kCaption = "Saltreach - Uninstall";
inline constexpr const char* kInvalidCommandLine =
    "Invalid command line argument.\n\nThe uninstall process will not continue.";
inline constexpr const char* kDeleteQuestion = "Do you want to delete the saved games as well?";
inline constexpr const char* kDeleteFailed =
    "There was an error deleting saved games.\n\nThe uninstall process will not continue.\nTry running the uninstall "
    "program again.";
inline constexpr const char* kStartFailed =
    "There was an error starting the uninstall program.\n\nThe uninstall process will not continue.";

// The game's save folder as the game finds it, ending in a backslash, or empty when it is not
// there; makes nothing.
std::string FindSaveFolder();

// The real uninstall command's words from the launcher's arguments: one argument is a whole
// command line, split into its words; several are its words already.
std::vector<std::string> CommandWords(int argc, const char* const* argv);

// Runs the launcher on the real uninstall command's words; always 0, the launcher's exit code.
int Run(const std::vector<std::string>& words, plat::Prompt& prompt, plat::ProgramStarter& starter);

}  // namespace uninstall
