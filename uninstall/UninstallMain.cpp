// The uninstall launcher's executable: the desktop's prompt and the system's program start.
#include "platform/sdl/SdlPrompt.h"
#include "uninstall/Uninstaller.h"

int main(int argc, char** argv) {
  plat::SdlPrompt prompt;
  plat::SystemProgramStarter starter;
  return uninstall::Run(uninstall::CommandWords(argc, argv), prompt, starter);
}
