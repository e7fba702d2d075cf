// What the program keeps process-wide, gathered in one object per running program so that
// several peers can run in one process (one thread each, as network tests do). Only what is
// truly the process's lives here, and what a platform callback must reach without an owner to
// ask (the timers' flags, the splash the frame's keys close, the movie flag the frame's
// activation reads): the game and the application are handed to whoever needs them.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/Baggage.h"

namespace plat {
class Window;
}

struct ProcessState {
  BaggageArchives archives;
  // Ticks run while set; frames are drawn while set. Written by the user-interface thread,
  // read by the timer callbacks without a lock.
  std::atomic<uint8_t> ticking{0};
  std::atomic<uint8_t> rendering{0};
  // The one open splash window, or null; it deletes itself when it closes.
  plat::Window* currentSplash = nullptr;
  // Set only while a movie is being played; the frame's activation then does nothing. Mended:
  // the flag started as if a movie played and was put right only when a movie window closed
  // after playing, so a run on which no movie played never handled its activation.
  uint8_t moviePlaying = 0;
  // Set by the first out-of-sync report of the run and never cleared: one report per run.
  uint8_t outOfSyncReported = 0;
};

// The calling thread's process state. Each program thread makes one current for its life.
ProcessState& Proc();
ProcessState* ProcOrNull();

// Makes a process state, and its archives, the calling thread's own.
class ScopedProcessState {
 public:
  explicit ScopedProcessState(ProcessState& state);
  ~ScopedProcessState();
  ScopedProcessState(const ScopedProcessState&) = delete;
  ScopedProcessState& operator=(const ScopedProcessState&) = delete;

 private:
  ProcessState* previous_;
  ScopedArchives archives_;
};
