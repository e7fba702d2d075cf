// A question or message for a program without a window of its own: a desktop message box when
// there is a display, a prompt on the terminal when there is none.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace plat {

class Prompt {
 public:
  virtual ~Prompt() = default;
  // The answer (mb::Answer...) to a box of mb:: flags: Ok, or YesNoCancel.
  virtual int messageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
};

// The answer a terminal line gives to a Yes/No/Cancel question: y, n or c, or the words, in any
// case and with spaces around; an empty line is the default, Cancel. 0 for anything else.
int yesNoCancelAnswer(std::string_view line);

// Writes the text to `out` and, for a question, reads lines from `in` until one answers it; the
// end of the input answers Cancel.
class TerminalPrompt final : public Prompt {
 public:
  TerminalPrompt(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

}  // namespace plat
