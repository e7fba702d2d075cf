// Facts about the running process and machine, from the operating system.
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

// Wraps operating system calls so that failure comes back as an empty string, 0 or -1. The words
// from splitCommandLine can go straight to startProgram, whose id waitForProgram then takes to
// collect the exit status. environ is handed to the started program as its environment.
extern char** environ;

namespace plat {

std::string computerName(size_t maxLength) {
  char name[256] = {};
  // The size leaves the last zeroed byte untouched, so the name stays terminated even when cut
  // short.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return std::string(name).substr(0, maxLength);
}

std::string userName(size_t maxLength) {
  std::string name;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr) name = entry->pw_name;
  return name.substr(0, maxLength);
}

std::string currentExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so the length comes from its result.
  return std::string(buffer, static_cast<size_t>(n));
}

uint64_t physicalMemoryTotal() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

uint64_t physicalMemoryAvailable() {
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so "" yields an empty word, and a "b c"d yields a and b cd.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // The last word has no separator after it; an unclosed quote also ends here.
  if (inWord) words.push_back(std::move(word));
  return words;
}

int startProgram(const std::vector<std::string>& words, std::string* error) {
  if (words.empty() || words.front().empty()) {
    if (error != nullptr) *error = "no program named";
    return -1;
  }
  std::vector<char*> argv;
  // The pointers refer into words, which must stay unchanged until the spawn call returns.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t id = -1;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  const int failed = ::posix_spawnp(&id, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    if (error != nullptr) *error = std::strerror(failed);
    return -1;
  }
  return static_cast<int>(id);
}

int waitForProgram(int id) {
  int status = 0;
  // A signal can interrupt the wait, which then starts again.
  while (::waitpid(static_cast<pid_t>(id), &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A program ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plat
