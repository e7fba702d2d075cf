// The native war canoe: it rams, paddles hardest at a target ahead, and sinks at any shot.
#include "sim/Canoe.h"

#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/SimContext.h"

namespace {

// The behaviour's engage range: no target ever lies this near, so it never engages.
constexpr uint32_t kNeverEngage = 1;
constexpr double kProbeFactor = 2.0;
// The outline's bow and stern points.
constexpr int kBowPoint = 0;
constexpr int kSternPoint = 5;
constexpr uint32_t kSinkingEffect = 19;

}  // namespace

CCanoe::CCanoe(uint16_t id, uint32_t reach, uint8_t aiLevel, int32_t nation)
    : CMobileObject(id, kClassCanoe, reach, aiLevel, true) {
  SetNation(nation);
}

bool CCanoe::CreateComponents(int32_t mode) {
  const bool made = CMobileObject::CreateComponents(mode);
  if (CBehavior* behaviour = GetBehavior()) {
    behaviour->SetEngageRange(kNeverEngage);
    behaviour->SetTactic(this, Ram);
  }
  return made;
}

double CCanoe::PaddlingFactorToward(const CMobileObject& target) const {
  const DoublePoint bow = GetHullPointExact(kBowPoint);
  const DoublePoint stern = GetHullPointExact(kSternPoint);
  const DoublePoint at = target.GetPrecisePosition();
  // Mended: the way to the target was taken straight, so a canoe by the east-west seam
  // reckoned a target just across it as lying the other way round the world.
  const C2dVector toTarget = GetWrappedDelta(at.x - stern.x, at.y - stern.y);
  const double angle = AngleBetweenVectors(toTarget, C2dVector(bow.x - stern.x, bow.y - stern.y));
  const double f = 1.0 - angle * (180.0 / kPi) / 180.0;
  // Mended: a target on the stern point itself gave no angle (not a number), which would have
  // gone into the canoe's position; it counts as astern.
  return f >= kLeastPaddling ? f : kLeastPaddling;
}

bool CCanoe::Update(int32_t flag) {
  if (!HasComponents()) return false;
  ComputeTurnRate();
  CBehavior* behaviour = GetBehavior();
  CMobileObject* target = nullptr;
  if (behaviour != nullptr) {
    behaviour->UpdateGoal(GetPosition(), true);
    const int32_t state = GetEngagementState();
    if (state == 3 || state == 4) behaviour->Tick(this);
    if (!behaviour->GetTargetMobile(target)) target = nullptr;
  }
  DriveAlongHeading(target != nullptr ? PaddlingFactorToward(*target) : 1.0, kProbeFactor);
  return CMobileObject::Update(flag);
}

bool CCanoe::OnProjectileHit(CProjectile* /*projectile*/, const IntPoint& /*point*/) {
  SetFlags(mobileflag::kPendingRemoval);
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kSinkingEffect, GetPrecisePosition());
  return true;
}
