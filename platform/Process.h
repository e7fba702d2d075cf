// Facts about the running process and machine, from the operating system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The full path of the running executable (not found by searching process names).
std::string currentExecutablePath();
uint64_t physicalMemoryTotal();
// The machine's and the user's names, at most maxLength characters; empty when they cannot be
// read.
std::string computerName(size_t maxLength);
std::string userName(size_t maxLength);
uint64_t physicalMemoryAvailable();

// A command line's words: split at spaces and tabs, a double-quoted stretch kept whole (its
// quotes dropped), as a desktop's command line is written. No shell rule applies: nothing in
// the text is expanded or run.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Starts a program by its words, without a shell, and does not wait for it: the first word is
// the program, found along PATH when it names no folder. The process's id, or -1 with the
// reason in `error` when it cannot start.
int startProgram(const std::vector<std::string>& words, std::string* error = nullptr);
// Waits for a started program to end: its exit status, or -1.
int waitForProgram(int id);

// What starts a program: the system's, or a recorder in tests.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // True when the program started.
  virtual bool start(const std::vector<std::string>& words, std::string* error) = 0;
};

class SystemProgramStarter final : public ProgramStarter {
 public:
  bool start(const std::vector<std::string>& words, std::string* error) override {
    return startProgram(words, error) >= 0;
  }
};

}  // namespace plat
