// What the program keeps process-wide, one object per running program.
#include "core/ProcessState.h"

namespace {
thread_local ProcessState* tState = nullptr;
}

ProcessState& Proc() { return *tState; }
ProcessState* ProcOrNull() { return tState; }

ScopedProcessState::ScopedProcessState(ProcessState& state) : previous_(tState), archives_(state.archives) {
  tState = &state;
}
ScopedProcessState::~ScopedProcessState() { tState = previous_; }
