// A port's buildings with their garrisons, shots striking them, and the land batteries' fire.
#include <cmath>
#include <iterator>
#include <memory>

#include "base/Trig.h"
#include "sim/GunShot.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

constexpr uint8_t kDestroyed = 100;
// The container's effects: a shot striking a building, a battery firing.
constexpr uint32_t kBuildingHitEffect = 7;
constexpr uint32_t kBatteryFireEffect = 11;
// A battery's gun: a cannon at upgrade 3, loaded with ball from slot 0, its powder upgraded.
constexpr int32_t kBatteryUpgrade = 3;
constexpr int32_t kBatteryShotType = 0;
// A full garrison reloads a battery's gun at this share of the gun's rate.
constexpr double kReloadShare = 0.02734375;
// A gun fires once its readiness passes this.
constexpr double kLoaded = 0.995;
constexpr int32_t kFullCircle = 360;
// A battery's shot carries three times its gun's roll.
constexpr int32_t kBatteryDamageFactor = 3;

// Men as a garrison's 16 signed bits hold them.
int16_t ToMen(int32_t men) {
  constexpr int32_t most = CPort::CPortBuilding::kMostMen;
  return static_cast<int16_t>(men < -most ? -most : men > most ? most : men);
}

}  // namespace

// --- Buildings -----------------------------------------------------------------------------------

bool CPort::CPortBuilding::AdjustGarrison(int16_t& amount) {
  // Mended: the sum is taken in 32 bits; in 16 it wrapped, so filling a manned building with
  // 32767 men (as a mission does) emptied it.
  const int32_t g = int32_t{garrison} + amount;
  if (g > 0) {
    if (g <= fullGarrison) {
      garrison = static_cast<int16_t>(g);
      amount = 0;
    } else {
      garrison = ToMen(fullGarrison);
      amount = ToMen(g - fullGarrison);
    }
    return false;
  }
  garrison = 0;
  amount = ToMen(-g);
  destroyed = 0;
  return true;
}

uint32_t CPort::AddBuilding(int32_t kind, uint16_t garrison) {
  buildings_.push_back(std::make_unique<CPortBuilding>(garrison, kind));
  return static_cast<uint32_t>(buildings_.size() - 1);
}

uint32_t CPort::AddBattery(uint16_t garrison, const IntPoint& position, int32_t facing) {
  auto battery = std::make_unique<CPortLandBattery>(garrison, GunSizeForTechLevel(techLevel_), facing, position);
  batteries_.push_back(battery.get());
  buildings_.push_back(std::move(battery));
  return static_cast<uint32_t>(buildings_.size() - 1);
}

int32_t CPort::GunSizeForTechLevel(int32_t techLevel) {
  if (techLevel <= 0) return 0;
  if (techLevel <= 2) return 1;
  return techLevel == 3 ? 2 : 3;
}

CPort::CPortBuilding* CPort::GetBuilding(uint32_t index) const {
  return index < buildings_.size() ? buildings_[index].get() : nullptr;
}

uint8_t CPort::GetBuildingDamage(uint32_t index) const {
  const CPortBuilding* b = GetBuilding(index);
  if (b == nullptr || b->destroyed != 0) return kDestroyed;
  const double share = b->garrison / (b->fullGarrison + kSimTolerance) * 100.0;
  const int32_t damage = 100 - static_cast<int32_t>(std::floor(share + 0.5));
  return static_cast<uint8_t>(damage < 0 ? 0 : damage > kDestroyed ? kDestroyed : damage);
}

uint32_t CPort::HitBuilding(uint32_t index, CProjectile* shot) {
  // Made safe: a building past the counted ones has no damage to take, so it is not struck.
  if (shot == nullptr || index >= damage_.size() || index >= buildings_.size()) return 0;
  // A battery's shot harms only the buildings of a port hostile to its nation.
  const int32_t firing = shot->GetFiringNation();
  if (firing >= 0 && !IsHostileTo(firing)) return 0;
  if (GetBuildingDamage(index) >= kDestroyed) return 0;
  if (CMobileContainer* container = SimContainer())
    container->PlayEffect(kBuildingHitEffect, {static_cast<double>(dockX_), static_cast<double>(dockY_)});
  uint32_t slot = 0;
  if (CreditedPlayerSlot(shot->GetOwnerId(), slot)) Host().AddToPlayerTally(slot, PlayerTally::kShotsHit);
  const uint32_t taken = uint32_t{damage_[index]} + shot->GetDamage();
  // Mended: the damage of a tick stops at what its 16 bits hold instead of wrapping to little.
  damage_[index] = static_cast<uint16_t>(taken > 0xFFFF ? 0xFFFF : taken);
  lastShooter_[index] = shot->GetOwnerId();
  shot->SetHit();
  return 1;
}

// --- Land batteries ------------------------------------------------------------------------------

CPort::CPortLandBattery::CPortLandBattery(uint16_t garrisonValue, int32_t gunSize, int32_t facingDegrees,
                                          const IntPoint& at)
    : CPortBuilding(garrisonValue, kKind),
      facing(facingDegrees),
      x(at.x),
      y(at.y),
      gun(kBatteryUpgrade, gunSize, gun::kCannon, 1.0) {
  gun.Init(kBatteryShotType, 0, 0);
  gun.SetPowder(true);
}

void CPort::CPortLandBattery::Tick(const CPort& port) {
  // An unmanned battery does not reload.
  gun.Reload(garrison / (fullGarrison + kSimTolerance) * kReloadShare);
  if (!(gun.GetReadiness() > kLoaded && gun.GetCondition() > kSimTolerance)) return;
  if (FindTarget(port) != nullptr) Fire(port);
}

const CMobileObject* CPort::CPortLandBattery::FindTarget(const CPort& port) const {
  const CMobileContainer* container = SimContainer();
  if (container == nullptr) return nullptr;
  // The slots are in order of distance to the player's ship, which is considered first; the
  // battery does not aim, so the first hostile mobile in reach in any direction makes it fire.
  const IntPoint at = GetPosition();
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    const CMobileObject* mobile = container->GetActiveMobile(slot);
    if (mobile == nullptr || !port.IsHostileTo(mobile->GetNation())) continue;
    if (IsWithinRangeOfPoint(at, mobile->GetPrecisePosition(), reach)) return mobile;
  }
  return nullptr;
}

void CPort::CPortLandBattery::Fire(const CPort& port) {
  if (!gun.TryFire()) return;
  // The fan: along the facing from the battery, then 20 degrees either side from 8 units out.
  const int32_t headings[] = {facing, facing - kFanDegrees, facing + kFanDegrees};
  int32_t bearings[std::size(headings)];
  DoublePoint origins[std::size(headings)];
  CProjectileList* projectiles = SimProjectiles();
  for (size_t i = 0; i < std::size(headings); ++i) {
    bearings[i] = ((headings[i] % kFullCircle) + kFullCircle) % kFullCircle;
    const double heading = bearings[i] * kDegreesToRadians;
    const double out = i == 0 ? 0.0 : kFanOffset;
    origins[i] = {x + trig::Sin(heading) * out, y - trig::Cos(heading) * out};
    auto shot = std::make_unique<CGunShot>(CGunShot::BatteryNation{port.GetNation()});
    const auto damage = static_cast<uint16_t>(gun.RollDamage() * kBatteryDamageFactor);
    shot->Fire(damage, static_cast<uint32_t>(gun.GetCurrentShotType()), origins[i], heading, kElevation, false);
    if (projectiles != nullptr) projectiles->Append(std::move(shot));
  }
  if (CMobileContainer* container = SimContainer())
    container->PlayEffect(kBatteryFireEffect, {static_cast<double>(x), static_cast<double>(y)});
  for (size_t i = 0; i < std::size(headings); ++i) Host().AddMuzzleSmoke(origins[i], bearings[i]);
}
