// The running game's objects as the simulation reaches them: each may be absent.
#include "sim/SimContext.h"

#include "core/Game.h"
#include "core/Mission.h"

CGame* SimGame() {
  ProcessState* process = ProcOrNull();
  return process != nullptr ? process->game : nullptr;
}

CMobileContainer* SimContainer() {
  CGame* game = SimGame();
  return game != nullptr ? game->mobiles : nullptr;
}

CWorld* SimWorld() {
  CGame* game = SimGame();
  return game != nullptr ? game->world : nullptr;
}

CMobileObject* SimPlayerMobile() {
  CGame* game = SimGame();
  return game != nullptr ? game->PlayerMobile() : nullptr;
}

uint32_t SimMissionTick() {
  CGame* game = SimGame();
  return game != nullptr && game->mission != nullptr ? game->mission->tickCounter : 0;
}

bool SimNetworkGame() {
  CGame* game = SimGame();
  return game != nullptr && game->IsNetworkGame();
}

int32_t SimWorldWidth() {
  ProcessState* process = ProcOrNull();
  return process != nullptr ? process->world.width : 0;
}
