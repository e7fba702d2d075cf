// One cannon ball, chain shot or grape shot in flight, of a ship's gun or a shore battery.
#include "sim/GunShot.h"

#include <cmath>

#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

uint32_t CGunShot::Fire(uint16_t damage, uint32_t shotType, const DoublePoint& origin, double heading,
                        double elevation, bool carronade) {
  damage_ = damage;
  if (ownerId_ == kNoOwner && shotType == 0)
    type_ = kBatteryBallType;
  else if (ownerId_ != kNoOwner && carronade)
    type_ = kCarronadeType;
  else
    type_ = static_cast<int32_t>(shotType);
  const uint32_t launched = Launch(shotType, origin, heading, elevation);
  halfSteps_ = static_cast<uint16_t>(stepsLeft_ / 2);
  return launched;
}

bool CGunShot::Step() {
  if (hit_ != 0) return true;
  if (!CProjectile::Step()) return false;
  if (hit_ != 0) return true;
  // The flight ran out without a hit: a splash at sea, a mark on land.
  if (CWorld* world = SimWorld())
    world->ProjectileEnds(this, {static_cast<int32_t>(std::floor(position_.x + 0.5)),
                                 static_cast<int32_t>(std::floor(position_.y + 0.5))});
  hit_ = 1;
  return true;
}
