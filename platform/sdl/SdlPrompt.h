// The desktop's message box for a program without a window, or the terminal's prompt when
// there is no display.
#pragma once

#include "platform/Prompt.h"

namespace plat {

class SdlPrompt final : public Prompt {
 public:
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
};

}  // namespace plat
