// A sailing ship's side of grappling: throwing the hook and the state of its line.
#include <memory>

#include "sim/Grappling.h"
#include "sim/GrapplingTurret.h"
#include "sim/MobileContainer.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"

bool CMobileWithSails::FireGrapplingHook(int32_t side) {
  CGrapplingTurret* turret = grapplingTurret_.get();
  if (turret == nullptr || side < 0 || side >= static_cast<int32_t>(grappling::kDirections) || !HasComponents())
    return false;
  if (!turret->TryFire()) return false;
  const auto direction = static_cast<uint32_t>(side);
  auto hook = std::make_unique<CGrapplingHook>(*this, direction, *turret);
  const AttitudeRecord* a = GetAttitude();
  const double heading = (a != nullptr ? a->heading : 0.0) + 90.0 * direction;
  DoublePoint from{};
  const double fraction = turret->GetAimPoint(*this, direction, from);
  hook->Fire(from, fraction, heading * kDegreesToRadians, 0.0);
  CProjectileList* projectiles = SimProjectiles();
  // Without a list the hook goes at once, and the turret is supplied again.
  if (projectiles == nullptr) return false;
  projectiles->Append(std::move(hook));
  if (CMobileContainer* container = SimContainer()) {
    if (this == SimPlayerMobile()) container->PlayEffectUnplaced(grappling::kThrowEffect);
    else container->PlayEffect(grappling::kThrowEffect, GetPrecisePosition());
  }
  // Made safe: the answer is whether the hook flew; it was whether its sound played, which a
  // game without sound reports otherwise.
  return true;
}

bool CMobileWithSails::SetGrapplingLineState(uint32_t state) {
  if (grapplingLineState_ == kNoGrapplingLine || state > grappling::kReelingIn) return false;
  if (grapplingLineState_ == grappling::kReelingIn && state != grappling::kReelingIn)
    Host().StopSound(grappling::kReelSound);
  if (state == grappling::kReelingIn && grapplingLineState_ != grappling::kReelingIn)
    Host().PlaySound({grappling::kReelSound, nullptr, grappling::kReelVolume, true});
  grapplingLineState_ = static_cast<uint16_t>(state);
  return true;
}
