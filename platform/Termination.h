// Ending the program on SIGTERM and SIGINT: a request every wait honours, never a kill mid-write.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

// Installs the handlers of SIGTERM and SIGINT for its lifetime; one instance at a time (a
// second one installs nothing). The handler only records the signal and writes to a pipe. A
// watcher thread then wakes every waiting System, whose loops end by the quit message, and
// message boxes return. A program still running after the grace period (busy, or stuck in a
// wait we cannot reach) is ended by the watcher once no atomic file write is in progress;
// a zero grace never forces.
class TerminationHandlers {
 public:
  static constexpr std::chrono::milliseconds kDefaultGrace{750};

  explicit TerminationHandlers(std::chrono::milliseconds grace = kDefaultGrace);
  // Restores the previous handlers and forgets the request.
  ~TerminationHandlers();
  TerminationHandlers(const TerminationHandlers&) = delete;
  TerminationHandlers& operator=(const TerminationHandlers&) = delete;

  bool installed() const { return installed_; }

 private:
  void watch();

  bool installed_ = false;
  std::chrono::milliseconds grace_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::thread watcher_;
};

// Whether SIGTERM or SIGINT arrived while the handlers were installed.
bool terminationRequested();
// The first such signal's number; 0 when none.
int terminationSignal();
// The exit code of a program ended by that signal, as the shells report it: 128 + its number.
int terminationExitCode();

// Registers a wake-up for the watcher to call, from its own thread, when a signal arrives; a
// System registers its backend's wake() so that a sleeping loop looks at the request.
class TerminationWake {
 public:
  explicit TerminationWake(std::function<void()> wake);
  ~TerminationWake();
  TerminationWake(const TerminationWake&) = delete;
  TerminationWake& operator=(const TerminationWake&) = delete;

 private:
  uint64_t id_;
};

// Held while a file the user keeps is written. A forced end waits until none is held, and a
// write that would start after the forced end began never starts.
class FileWriteInProgress {
 public:
  FileWriteInProgress();
  ~FileWriteInProgress();
  FileWriteInProgress(const FileWriteInProgress&) = delete;
  FileWriteInProgress& operator=(const FileWriteInProgress&) = delete;
};

}  // namespace plat
