// The desktop's message box for a program without a window, or the terminal's prompt when
// there is no display.
#include "platform/sdl/SdlPrompt.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace plat {

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int SdlPrompt::messageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  const bool question = (flags & 0x0F) == mb::YesNoCancel;
  if (HasDisplay()) {
    static const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::AnswerOk, "OK"}};
    // Cancel is the default of Return as of Escape.
    static const SDL_MessageBoxButtonData yesNoCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::AnswerCancel, "Cancel"},
        {0, mb::AnswerNo, "No"},
        {0, mb::AnswerYes, "Yes"}};
    const std::string wrapped = mb::wrapText(text);
    SDL_MessageBoxData data{};
    const uint32_t icon = flags & 0xF0;
    data.flags = icon == mb::IconStop ? SDL_MESSAGEBOX_ERROR
                 : icon == mb::IconExclamation ? SDL_MESSAGEBOX_WARNING
                                               : SDL_MESSAGEBOX_INFORMATION;
    data.window = nullptr;
    data.title = caption.c_str();
    data.message = wrapped.c_str();
    data.buttons = question ? yesNoCancel : okButton;
    data.numbuttons = question ? 3 : 1;
    int answer = question ? mb::AnswerCancel : mb::AnswerOk;
    if (SDL_ShowMessageBox(&data, &answer) == 0) return answer < 0 ? mb::escapeAnswer(flags) : answer;
    // No box could be shown after all: the terminal asks instead.
  }
  TerminalPrompt terminal(std::cin, question ? std::cout : std::cerr);
  return terminal.messageBox(text, caption, flags);
}

}  // namespace plat
