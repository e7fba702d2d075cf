// One tick of the game: the per-state pipeline and the state checksum peers compare.
#include "core/Game.h"

void CGame::ProcessTick(uint32_t /*tickNumber*/) {
  // The per-state tick pipeline arrives with the simulation; a tick marks the frame due.
  ++ticksProcessed_;
  tickDone = 1;
}
