// The state the original program keeps process-wide, one object per running game.
#include "core/ProcessState.h"

namespace {
thread_local ProcessState* tState = nullptr;
}

ProcessState& Proc() { return *tState; }
ProcessState* ProcOrNull() { return tState; }

ScopedProcessState::ScopedProcessState(ProcessState& state) : previous_(tState) { tState = &state; }
ScopedProcessState::~ScopedProcessState() { tState = previous_; }
