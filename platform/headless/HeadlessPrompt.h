// The prompt and the program starter of tests: answers given beforehand, and a record of every
// box shown and every program started.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Prompt.h"

namespace plat {

class HeadlessPrompt final : public Prompt {
 public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t flags = 0;
  };
  // The answers the next questions get, in order; a question beyond them gets Cancel.
  void answer(int answer) { answers_.push_back(answer); }
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
    boxes_.push_back({text, caption, flags});
    if ((flags & 0x0F) != mb::YesNoCancel) return mb::AnswerOk;
    if (answers_.empty()) return mb::AnswerCancel;
    const int next = answers_.front();
    answers_.pop_front();
    return next;
  }
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  std::deque<int> answers_;
  std::vector<Box> boxes_;
};

class RecordingProgramStarter final : public ProgramStarter {
 public:
  bool start(const std::vector<std::string>& words, std::string* error) override {
    started_.push_back(words);
    if (fails_ && error != nullptr) *error = "refused by the test";
    return !fails_;
  }
  void setFails(bool fails) { fails_ = fails; }
  const std::vector<std::vector<std::string>>& started() const { return started_; }

 private:
  bool fails_ = false;
  std::vector<std::vector<std::string>> started_;
};

}  // namespace plat
