// The ghost ship: a warship that hunts the player's ship, in three kinds.
#include "sim/GhostShip.h"

#include <algorithm>
#include <cmath>

#include "base/Trig.h"
#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimHost.h"

namespace {

constexpr uint32_t kHookType = 3;
// Sails worn below this condition give a ghost no drive.
constexpr double kLeastSailCondition = 0.05;
constexpr double kDriveBySetting = 2.0;
// The special item a ghost takes from its victim: the victim's gold.
constexpr int kSpecialItemsList = 4;
constexpr uint32_t kGhostGold = 39;
constexpr double kKindZeroKills = 0.75;
constexpr int32_t kBoardedSide = 1;

}  // namespace

CGhostShip::CGhostShip(uint32_t kind, const std::string& captainName, const std::string& shipName, uint16_t id,
                       int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled, int32_t nation)
    : CMobileShip(captainName, shipName, id, classCode, reach, aiLevel, aiControlled, nation),
      kind_(kind < kKinds ? kind : kPlain) {
  // Settled: every kind stays hittable, so that a hook can catch even a kind-0 ghost; the shot it
  // should let through it lets through in its own hit test.
  ClearFlags(mobileflag::kCollides);
}

CMobileObject* CGhostShip::Target() const {
  const CBehavior* behaviour = GetBehavior();
  const CMobileContainer* container = SimContainer();
  if (behaviour == nullptr || container == nullptr || behaviour->GetTargetId() == kNoMobile) return nullptr;
  return container->GetMobile(behaviour->GetTargetId());
}

bool CGhostShip::HitTestPoint(CProjectile* projectile, const IntPoint& point) {
  if (projectile == nullptr) return false;
  if (kind_ != kPlain && projectile->GetType() != static_cast<int32_t>(kHookType)) return false;
  return CMobileShip::HitTestPoint(projectile, point);
}

bool CGhostShip::Update(int32_t flag) {
  if (!HasComponents()) return false;
  int32_t step = flag;
  CMobileObject* target = Target();
  if (hasBoarded_ == 0) {
    if (kind_ == kBoards && target != nullptr && target->HasComponents() &&
        IsWithinRangeOfPoint(target->GetPosition(), GetPrecisePosition(), boardingRange_)) {
      Board(*target);
    } else if (kind_ == kTurnsTheTables) {
      const KinematicsRecord* k = GetKinematics();
      if (k != nullptr && k->grappleCount > 0) {
        // Hooked: it heaves to and lets its AI be.
        step = 0;
        if (SimMissionTick() % 2 == 1)
          if (auto* crew = dynamic_cast<CCrewWithSails*>(GetCrew())) crew->SetFurlTarget(0.0);
      }
    }
  } else if (target == nullptr || !IsWithinRangeOfPoint(target->GetPosition(), GetPrecisePosition(), kVanishRange)) {
    SetFlags(mobileflag::kPendingRemoval);
  }
  return CMobileShip::Update(step);
}

bool CGhostShip::CreateComponents(int32_t mode) {
  const bool made = CMobileShip::CreateComponents(mode);
  // Mended: the grape is loaded here, on every peer alike, where a shot-type order was posted.
  if (kind_ == kTurnsTheTables)
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
      if (CProjectileLauncher* g = GetGuns().GetGun(slot)) g->SetShotType(gun::kGrape);
  // The player's ship differs from peer to peer; ghosts hunt only in single player.
  const CMobileObject* player = SimNetworkGame() ? nullptr : SimPlayerMobile();
  if (player != nullptr && GetBehavior() != nullptr) GetBehavior()->SetTarget(player->GetId(), true, 0);
  return made;
}

void CGhostShip::Integrate(double step) {
  KinematicsRecord* k = GetKinematics();
  const AttitudeRecord* a = GetAttitude();
  if (k != nullptr && a != nullptr) {
    const double c = GetSails().GetMeanCondition();
    if (!IsSteady() && c > kLeastSailCondition) {
      const double e = std::min(kDriveBySetting * GetSails().GetSailSetting() * c, 1.0);
      const double h = a->stepStartHeading * kDegreesToRadians;
      const double f = e * GetAccelFactor();
      k->drive = C2dVector(trig::Sin(h) * f, -trig::Cos(h) * f);
    } else {
      k->drive = C2dVector(0.0, 0.0);
    }
  }
  CMobileObject::Integrate(step);
}

bool CGhostShip::ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  if (projectile == nullptr) return false;
  projectile->SetDamage(static_cast<uint16_t>(projectile->GetDamage() / 2));
  return CMobileShip::ShotToSection(section, projectile, point);
}

void CGhostShip::Board(CMobileObject& victim) {
  if (CBehavior* behaviour = GetBehavior()) behaviour->SetModeAndAction(Evade, Flee);
  if (CCargo* cargo = victim.GetCargo()) cargo->UseOne(kSpecialItemsList, kGhostGold);
  hasBoarded_ = 1;
  // A ghost that has boarded and falls asleep goes too.
  SetFlags(mobileflag::kRemoveWhenAsleep);
  CCrewMobileObject* crew = victim.GetCrew();
  if (crew != nullptr) {
    const uint32_t men = crew->GetMen();
    const uint32_t n = kind_ == kBoards ? static_cast<uint32_t>(std::floor(men * kKindZeroKills + 0.5)) : men / 2;
    const CProjectile cause(GetId());
    for (uint32_t i = 0; i < n; ++i)
      if (!crew->CasualtyHit(kBoardedSide, kAtMarines, &cause)) break;
  }
  if (&victim == SimPlayerMobile()) Host().ShowStatusMessage(kBoardedText, kStatusTextBase);
}

void CGhostShip::RemoveIfBoarded() {
  if (hasBoarded_ != 0) SetFlags(mobileflag::kPendingRemoval);
}
