// The damage model every mobile shares: what a shot at a point strikes, how a hull section
// takes damage and spreads what it cannot hold, crew hits, rams, and the hull repair.
#include <array>
#include <cmath>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Grappling.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"
#include "sim/SimHost.h"

namespace {

constexpr int kShotKinds = 3;
constexpr int kDrawEntries = 20;

// What a shot does, by its kind (ball, grape, chain): twenty equally likely effects a row.
enum ShotEffect : uint8_t { kEffectHull = 0, kEffectCrew = 1, kEffectGuns = 2, kEffectSails = 3, kEffectHullHard = 4 };
constexpr std::array<std::array<uint8_t, kDrawEntries>, kShotKinds> kShotEffects = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 1, 1, 2, 2, 2, 2},
    {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 2},
}};

// Where a shot's casualty falls, by its kind: crew locations 0 guns, 1 sails, 2 repair,
// 3 marines, 4 idle.
constexpr std::array<std::array<uint8_t, kDrawEntries>, kShotKinds> kCasualtyLocations = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 4},
    {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4},
}};

// The sections that take the deficit of a destroyed one, in order.
constexpr std::array<std::array<int, 7>, 8> kSectionNeighbours = {{
    {1, 2, 3, 4, 5, 6, 7},
    {2, 0, 3, 4, 5, 6, 7},
    {1, 0, 4, 3, 6, 5, 7},
    {4, 1, 5, 2, 6, 0, 7},
    {3, 2, 6, 1, 5, 0, 7},
    {6, 3, 7, 4, 1, 2, 0},
    {5, 4, 7, 3, 2, 1, 0},
    {6, 5, 4, 3, 2, 1, 0},
}};

// A hull level takes 0.15 off the damage factor of 1.3: 1.3 at level 0, 0.7 at level 4.
constexpr double kDamageFactor = 1.3;
constexpr double kDamageFactorPerLevel = 0.15;

// A raking shot runs down sections 0 to 3, and section 4 decides.
constexpr int kRakeLastSection = 4;

constexpr uint32_t kShipHitEffect = 1;
constexpr uint32_t kHookKind = 3;
// A ship hooked hunts the thrower for this many ticks.
constexpr uint16_t kHookedHuntTicks = 4800;

// The hull repair's wood: a unit of the supplies' hull-repair kits for every 8.0 mended.
constexpr float kWoodPerUnit = 8.0f;
constexpr int kSuppliesList = 2;
constexpr uint32_t kWoodKind = 14;
constexpr const char* kOutOfWood = "Ran out of wood for hull repair";

// An entry of a kind's row drawn by one game random byte. Made safe: a kind without a row (a
// hook's 3) draws nothing and does nothing, where the table would be read past its end.
bool DrawFromRow(const std::array<std::array<uint8_t, kDrawEntries>, kShotKinds>& table, uint32_t kind,
                 uint8_t& entry) {
  if (kind >= static_cast<uint32_t>(kShotKinds)) return false;
  entry = table[kind][GameRandomByte() % kDrawEntries];
  return true;
}

}  // namespace

bool CMobileObject::HitTestPoint(CProjectile* projectile, const IntPoint& point) {
  if (projectile == nullptr || !HasComponents() || committedOutline_ == nullptr) return false;
  if (!committedOutline_->GetBounds().contains({point.x, point.y})) return false;
  // Ships' shots report no nation and may hit anything; a battery's shot only its port's enemies.
  const int32_t firing = projectile->GetFiringNation();
  if (firing != -1) {
    const CWorld* world = SimWorld();
    if (world == nullptr || world->GetRelation(firing, nation_) != CWorld::kHostile) return false;
  }
  const DoublePoint at{static_cast<double>(point.x), static_cast<double>(point.y)};
  if (!committedOutline_->GetHullPolygon().ContainsPoint(at)) return false;
  const uint16_t owner = projectile->GetOwnerId();
  // Mended: the local player's ship differs from peer to peer, so only a single-player game lets
  // the AI know that it was shot at by it.
  const CMobileObject* player = SimNetworkGame() ? nullptr : SimPlayerMobile();
  if (IsAiControlled() && behaviour_ != nullptr && player != nullptr && owner != kNoMobile && owner == player->GetId())
    behaviour_->OnAttacked(owner, projectile->GetDamage(), nation_);
  if (!OnProjectileHit(projectile, point)) return false;
  const CMobileContainer* container = SimContainer();
  uint32_t slot = 0;
  // Mended: a hook's strike is no shot that hit; the tally of shots fired counts guns only.
  if (projectile->GetKind() == kHookKind) return true;
  if (container != nullptr && container->GetMobile(owner) != nullptr && CreditedPlayerSlot(owner, slot))
    Host().AddToPlayerTally(slot, PlayerTally::kShotsHit);
  return true;
}

bool CMobileObject::OnProjectileHit(CProjectile* projectile, const IntPoint& point) {
  if (projectile == nullptr || committedOutline_ == nullptr) return false;
  const DoublePoint at{static_cast<double>(point.x), static_cast<double>(point.y)};
  const int section = committedOutline_->FindSectionContaining(at);
  if (section < 0) return false;
  const uint16_t ownerId = projectile->GetOwnerId();
  if (projectile->GetKind() == kHookKind) {
    auto* hook = dynamic_cast<CGrapplingHook*>(projectile);
    if (hook == nullptr) return false;
    // A neutral ship hooked turns on the ship that threw it.
    const CMobileContainer* container = SimContainer();
    const CMobileObject* owner = container != nullptr ? container->GetMobile(ownerId) : nullptr;
    const CWorld* world = SimWorld();
    if (owner != nullptr && behaviour_ != nullptr && world != nullptr &&
        world->GetRelation(nation_, owner->GetNation()) == CWorld::kNeutral) {
      behaviour_->SetTarget(ownerId, false, kHookedHuntTicks);
      behaviour_->SetModeAndAction(Hunt, Target);
    }
    hook->Attach(*this, point, section);
    ShotToSection(section, projectile, at);
    // Mended: the strike spends the hook whether or not its line holds; the hook's kind has no
    // row of shot effects, and the answer of one read past the table let it fly on and strike
    // again.
    return true;
  }
  const CMobileObject* player = SimNetworkGame() ? nullptr : SimPlayerMobile();
  const bool rakeCheat = player != nullptr && ownerId != kNoMobile && player->GetId() == ownerId &&
                         (SimGameRules().cheatFlags & cheat::kRakeShots) != 0;
  bool struck = false;
  if (rakeCheat || section == 0 || section == HullRecord::kSections - 1) {
    // A raking shot runs along the hull from the bow; only the last section's answer counts.
    for (int s = 0; s < kRakeLastSection; ++s) ShotToSection(s, projectile, at);
    struck = ShotToSection(kRakeLastSection, projectile, at);
  } else {
    struck = ShotToSection(section, projectile, at);
  }
  if (!struck || hull_ == nullptr) return false;
  ++hull_->hits;
  hull_->lastHitter = ownerId;
  return true;
}

bool CMobileObject::ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  uint8_t effect = 0;
  if (projectile == nullptr || !DrawFromRow(kShotEffects, projectile->GetKind(), effect)) return false;
  switch (effect) {
    case kEffectHull:
    case kEffectHullHard: return DamageSection(section, projectile->GetDamage(), point);
    case kEffectCrew: return HitCrew(section, projectile, point);
    default: return false;  // no guns nor sails on a plain mobile
  }
}

bool CMobileObject::DamageSection(int32_t section, uint16_t damage, const DoublePoint& /*point*/) {
  if (hull_ == nullptr || section < 0 || section >= HullRecord::kSections) return false;
  auto& s = hull_->sections;
  const size_t hit = static_cast<size_t>(section);
  // Mended: the strength was read as its low byte, so a Darn or Vandal boat (255 + 5 or + 10)
  // counted 4 or 9 and broke up at a touch; it is read whole.
  int32_t strength = CMobileContainer::GetHullStrength(classCode_, nation_);
  if (strength <= 0) strength = 1;  // no class record holds 0; a division by it must not happen
  s[hit] -= (kDamageFactor - kDamageFactorPerLevel * hull_->hullLevel) * damage / strength;
  if (s[hit] >= kSimTolerance) return true;
  // The deficit runs along the row: sections already gone at its head are passed over (the last
  // is taken whatever it holds); each takes what it can, and what it cannot goes on.
  const auto& row = kSectionNeighbours[hit];
  size_t k = 0;
  while (k < row.size() - 1 && s[static_cast<size_t>(row[k])] <= 0.0) ++k;
  for (; k < row.size(); ++k) {
    double& next = s[static_cast<size_t>(row[k])];
    next += s[hit];
    if (next >= kSimTolerance) {
      s[hit] = 0.0;
      return true;
    }
    s[hit] = next;
    next = 0.0;
  }
  s[hit] = 0.0;
  return false;
}

bool CMobileObject::HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  uint8_t location = 0;
  if (projectile == nullptr || !DrawFromRow(kCasualtyLocations, projectile->GetKind(), location)) return false;
  // Odd sections lie to port (side 0), even ones to starboard (side 1).
  const int32_t side = section % 2 == 0 ? 1 : 0;
  if (crew_ == nullptr || !crew_->CasualtyHit(side, location, projectile)) return false;
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kShipHitEffect, point);
  return true;
}

void CMobileObject::ApplyCollision(uint16_t otherId, double turn, const C2dVector& velocity, uint16_t damage,
                                   int32_t section) {
  // The player's hook out when its ship is rammed: the sea view shows the line as holding.
  if (this == SimPlayerMobile()) {
    const CMobileWithSails* ship = AsSailingShip();
    const CGrapplingTurret* turret = ship != nullptr ? ship->GetGrapplingTurret() : nullptr;
    if (turret != nullptr && !turret->IsSupplied()) Host().ShowPlayersReelState(grappling::kHolds);
  }
  if (damage != 0 && hull_ != nullptr) {
    hull_->lastHitter = otherId;
    DamageSection(section, damage, GetPrecisePosition());
  }
  TurnWithinStep(turn);
  if (kinematics_ == nullptr) return;
  kinematics_->velocity = velocity;
  kinematics_->step = velocity;
  const double length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
  if (length > 1.0) {
    kinematics_->velocity.NormalizeAndScale(1.0);
    kinematics_->step.NormalizeAndScale(1.0);
  }
}

bool CMobileObject::RepairHullWithWood(double amount) {
  if (hull_ == nullptr || !(amount > 0.0)) return true;
  for (double& section : hull_->sections) {
    // A section climbs one band a repair at most: to 0.25, 0.75, 0.95, then whole.
    const double cap = section < 0.25 ? 0.25 : (section < 0.5 ? 0.75 : (section < 0.9 ? 0.95 : 1.0));
    if (!(section < cap)) continue;
    double used = amount;
    section += amount;
    if (section > cap) {
      used -= section - cap;
      section = cap;
    }
    if (IsAiControlled() || supplyUsage_ == nullptr) continue;
    float& wood = supplyUsage_->values[SupplyUsage::kWood];
    wood += static_cast<float>(used);
    if (wood <= kWoodPerUnit) continue;
    wood -= kWoodPerUnit;
    if (cargo_ == nullptr || !cargo_->UseOne(kSuppliesList, kWoodKind)) continue;
    // The warning comes once, with the last unit.
    if (!cargo_->HasKind(kWoodKind) && SimPlayerMobile() == this)
      Host().ShowStatusMessageWhenIdle(kOutOfWood, kStatusTextBase);
  }
  return true;
}
