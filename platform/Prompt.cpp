// The terminal's form of a message box.
#include "platform/Prompt.h"

#include <istream>
#include <ostream>

namespace plat {

// Puts a message box on a pair of streams: messageBox writes the text and, for a question, hands
// each line it reads to yesNoCancelAnswer until one gives an answer.
int yesNoCancelAnswer(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  std::string word;
  for (char c : line) word.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  if (word == "y" || word == "yes") return mb::AnswerYes;
  if (word == "n" || word == "no") return mb::AnswerNo;
  if (word.empty() || word == "c" || word == "cancel") return mb::AnswerCancel;
  return 0;
}

int TerminalPrompt::messageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  out_ << caption << ": " << text << "\n";
  // The low four bits alone pick the kind of box; every kind but YesNoCancel answers Ok without
  // reading any input.
  if ((flags & 0x0F) != mb::YesNoCancel) {
    out_.flush();
    return mb::AnswerOk;
  }
  std::string line;
  for (;;) {
    out_ << "[y]es, [n]o or [C]ancel? " << std::flush;
    if (!std::getline(in_, line)) {
      out_ << "\n";
      return mb::AnswerCancel;
    }
    // 0 means the line was no answer, so the question is put again.
    if (int answer = yesNoCancelAnswer(line)) return answer;
  }
}

}  // namespace plat
