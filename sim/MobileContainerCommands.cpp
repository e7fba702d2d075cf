// The mobile container's command map: the developer's commands that reach it become game
// messages, which their handlers carry out inside the tick on every peer alike.
#include <array>

#include "base/VeyraMessage.h"
#include "resources/Resources.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/SimContext.h"

namespace {

// The spawn commands and what each asks for.
struct SpawnCommand {
  uint32_t command;
  words::Spawn spawn;
};
constexpr std::array<SpawnCommand, 9> kSpawnCommands = {{
    {res::kCommandSpawnGhostShip[0], {true, 0}},
    {res::kCommandSpawnGhostShip[1], {true, 1}},
    {res::kCommandSpawnGhostShip[2], {true, 2}},
    {res::kCommandSpawnLargeWhale, {false, kClassWhaleLarge}},
    {res::kCommandSpawnSmallWhale, {false, kClassWhaleSmall}},
    {res::kCommandSpawnLargeIceberg, {false, kClassIcebergLarge}},
    {res::kCommandSpawnSmallIceberg, {false, kClassIcebergSmall}},
    {res::kCommandSpawnLargeMerchant, {false, kClassMerchantLarge}},
    {res::kCommandSpawnSmallMerchant, {false, kClassMerchantSmall}},
}};

CMobileShip* GunOrderShip() {
  const SimContext* sim = CurrentSim();
  return sim != nullptr ? sim->player.gunShip : nullptr;
}

}  // namespace

bool CMobileContainer::OnCommand(uint32_t id) {
  // Every command here is the developer's, which a network game refuses: the peer that sends
  // one would be the only one asking.
  for (const SpawnCommand& c : kSpawnCommands) {
    if (c.command != id) continue;
    if (!SimNetworkGame()) Host().PostGameMessage(CVM_DebugSpawn(kNoMobile, words::EncodeSpawn(c.spawn)));
    return true;
  }
  switch (id) {
    case res::kCommandReloadAllGuns: {
      const CMobileShip* ship = GunOrderShip();
      if (ship != nullptr && !SimNetworkGame() && (SimGameRules().cheatFlags & cheat::kInstantReload) != 0)
        Host().PostGameMessage(CVM_DebugReloadAllGuns(ship->GetId(), 0));
      return true;
    }
    case res::kCommandLandCollisionDamage:
      if (!SimNetworkGame()) Host().PostGameMessage(CVM_DebugLandCollisionDamage(kNoMobile, landCollisionDamage != 0 ? 0u : 1u));
      return true;
    default: return false;
  }
}

bool CMobileContainer::ApplySpawn(const words::Spawn& spawn) {
  if (SimNetworkGame()) return false;
  if (spawn.ghost) return SpawnGhostShip(spawn.which) != nullptr;
  return SpawnNearPlayer(spawn.which) != nullptr;
}

void CMobileContainer::SendRepairEmphasis(uint32_t value, CMobileObject* ship) {
  if (ship == nullptr) {
    CMobileObject* player = SimPlayerMobile();
    if (player == nullptr || Host().ViewedMobileId() != player->GetId()) return;
    ship = player;
  }
  Host().PostGameMessage(CVM_ChangeRepairCrewEmphasis(ship->GetId(), value == 0x80000000u ? 0 : value));
}
