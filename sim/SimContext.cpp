// The running game's simulation as its objects reach it.
#include "sim/SimContext.h"

#include "sim/MobileObject.h"

namespace {
// Each thread has its own pointer, so a context made current on one thread is not seen by another.
thread_local SimContext* tSim = nullptr;
NullSimHost gNullHost;
const SimRules kNoRules;
}  // namespace

SimContext* CurrentSim() { return tSim; }

// Saves the outer context before replacing it, so scopes can nest. They must end in reverse order
// on the same thread, and the context must outlive its scope.
ScopedSimContext::ScopedSimContext(SimContext& context) : previous_(tSim) { tSim = &context; }
ScopedSimContext::~ScopedSimContext() { tSim = previous_; }

SimHost& Host() { return tSim != nullptr ? *tSim->host : gNullHost; }
CMobileContainer* SimContainer() { return tSim != nullptr ? tSim->container : nullptr; }
CWorld* SimWorld() { return tSim != nullptr ? tSim->world : nullptr; }
CLand* SimLand() { return tSim != nullptr ? tSim->land : nullptr; }
CProjectileList* SimProjectiles() { return tSim != nullptr ? tSim->projectiles : nullptr; }
CMobileObject* SimPlayerMobile() { return tSim != nullptr ? tSim->player.mobile : nullptr; }
uint32_t SimMissionTick() { return Host().MissionTick(); }
bool SimNetworkGame() { return tSim != nullptr && tSim->rules.networkGame; }

// In a network game slot is written even when the result is false (id 8 gives slot 8), so check
// the result before using it.
bool CreditedPlayerSlot(uint16_t mobileId, uint32_t& slot) {
  if (SimNetworkGame()) {
    slot = mobileId;
    return mobileId < kPlayerSlots;
  }
  const CMobileObject* player = SimPlayerMobile();
  slot = 0;
  // 0xFFFF is refused outright, even if the player's ship had that id.
  return player != nullptr && mobileId != 0xFFFF && player->GetId() == mobileId;
}
// Returns a reference, so the fallback has to be a lasting object rather than a temporary.
const SimRules& SimGameRules() { return tSim != nullptr ? tSim->rules : kNoRules; }
WorldSize SimWorldSize() { return tSim != nullptr ? tSim->worldSize : WorldSize{}; }
int32_t SimWorldWidth() { return tSim != nullptr ? tSim->worldSize.width : 0; }

uint8_t GameRandomByte() { return tSim != nullptr ? tSim->random->Byte() : 0; }
uint16_t GameRandomWord() { return tSim != nullptr ? tSim->random->Word() : 0; }
