// A port of the land map: its creation, its nation's neighbourhood and its tick.
#include "sim/Port.h"

#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

// A port is near a human-controlled mobile within 128 units of its dock, an AI one within 320.
constexpr uint32_t kHumanNearRange = 128;
constexpr uint32_t kAiNearRange = 320;
// One man returns to every building on the ticks that are a multiple of this.
constexpr uint32_t kRegrowthTicks = 3840;
// Shot damage costs a garrison damage / (tech level + this) men.
constexpr int32_t kDamagePerManBase = 3;

}  // namespace

CPort::CPort(const std::string& name, int32_t goodsProfile, int32_t /*unused*/, int32_t techLevel, int32_t dockX,
             int32_t dockY, uint16_t buildingCount, int32_t nation, int32_t foundingNation)
    : name_(name),
      dockX_(dockX),
      dockY_(dockY),
      buildingCount_(buildingCount),
      damage_(buildingCount, 0),
      lastShooter_(buildingCount, CProjectile::kNoOwner),
      foundingNation_(foundingNation == -1 ? nation : foundingNation),
      nation_(nation),
      techLevel_(techLevel),
      goodsProfile_(goodsProfile),
      cargo_(std::make_unique<CCargo>(0)) {
  cargo_->AddGold(kStartingGold, nullptr);
  StockAndPrice();
}

CPort::~CPort() {
  batteries_.clear();
  // From the last entry to the first, as the port always freed them.
  while (!buildings_.empty()) buildings_.pop_back();
}

uint32_t CPort::CountedBuildings() const {
  return buildingCount_ < buildings_.size() ? buildingCount_ : static_cast<uint32_t>(buildings_.size());
}

bool CPort::IsHostileTo(int32_t nation) const {
  const CWorld* world = SimWorld();
  return world != nullptr && world->GetRelation(nation_, nation) == CWorld::kHostile;
}

bool CPort::IsMobileNear(const CMobileObject& mobile) const {
  return IsWithinRange(mobile.GetPosition(), GetDockPoint(), mobile.IsAiControlled() ? kAiNearRange : kHumanNearRange);
}

void CPort::Tick() {
  if (launchCountdown_ != 0 && --launchCountdown_ == 0) {
    if (CLaunch* launch = DockedLaunch()) launch->ReturnToShip();
    dockedLaunchId_ = 0xFFFF;
  }
  for (CPortLandBattery* battery : batteries_) battery->Tick(*this);

  const bool regrowth = SimMissionTick() % kRegrowthTicks == 0;
  for (uint32_t i = 0; i < CountedBuildings(); ++i) {
    CPortBuilding& building = *buildings_[i];
    auto amount = static_cast<int16_t>(-(damage_[i] / (techLevel_ + kDamagePerManBase)));
    if (regrowth) ++amount;
    const bool hadMen = building.garrison > 0;
    // Mended: only a garrison that falls to 0 counts as emptied, not every tick of one that
    // already was (the adjustment reports both as empty).
    if (building.AdjustGarrison(amount) && hadMen) CreditEmptiedGarrison(lastShooter_[i]);
    damage_[i] = 0;
    lastShooter_[i] = CProjectile::kNoOwner;
  }
  if (!parties_.empty()) ResolveAssault();
}

void CPort::CreditEmptiedGarrison(uint16_t shooter) const {
  if (SimWorld() == nullptr) return;
  if (SimNetworkGame()) {
    // Mended: every peer credited its own local player, when the port was hostile to that
    // player's nation, so the slots' records differed from peer to peer. As for hits and
    // sinkings, the ship whose shot took the last man is credited, for its own slot when it is
    // a player's ship, when the port is hostile to its nation.
    const CMobileContainer* container = SimContainer();
    const CMobileObject* ship = container != nullptr ? container->GetMobile(shooter) : nullptr;
    uint32_t slot = 0;
    if (ship != nullptr && CreditedPlayerSlot(shooter, slot) && IsHostileTo(ship->GetNation()))
      Host().AddToPlayerTally(slot, PlayerTally::kGarrisonsEmptied);
    return;
  }
  // A single-player game has one peer: the player counts every building of a port hostile to
  // its nation that falls empty, whoever shot.
  const CMobileObject* player = SimPlayerMobile();
  if (player != nullptr && IsHostileTo(player->GetNation())) Host().AddToPlayerTally(0, PlayerTally::kGarrisonsEmptied);
}
