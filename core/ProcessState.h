// The state the original program keeps process-wide, gathered in one object per running game
// so that several peers can run in one process (one thread each, as network tests do).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/Baggage.h"
#include "core/RandomTable.h"

class CVeyraApp;
class CGame;
class CVeyraSplashWnd;

// The world's size in world units, copied from the land when the world is set up; every
// wrapped distance uses the width.
struct WorldSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct ProcessState {
  CRandomTable random;
  WorldSize world;
  BaggageArchives archives;
  // Ticks run while set; frames are drawn while set. Written by the user-interface thread,
  // read by the timer callbacks without a lock.
  std::atomic<uint8_t> ticking{0};
  std::atomic<uint8_t> rendering{0};
  CVeyraApp* app = nullptr;
  CGame* game = nullptr;
  // The one open splash window, or null.
  CVeyraSplashWnd* currentSplash = nullptr;
};

// The calling thread's process state. Each game thread makes one current for its life.
ProcessState& Proc();
ProcessState* ProcOrNull();

class ScopedProcessState {
 public:
  explicit ScopedProcessState(ProcessState& state);
  ~ScopedProcessState();
  ScopedProcessState(const ScopedProcessState&) = delete;
  ScopedProcessState& operator=(const ScopedProcessState&) = delete;

 private:
  ProcessState* previous_;
};
